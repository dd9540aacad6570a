#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace ui {

// Windows' UTF-16 text from the program's UTF-8, and back.
std::wstring WideText(std::string_view utf8);
std::string Utf8Text(std::wstring_view wide);

// The same text, as the portable code takes UTF-16: wchar_t is UTF-16 on Windows.
inline std::u16string_view Utf16View(std::wstring_view wide) {
    return {reinterpret_cast<const char16_t*>(wide.data()), wide.size()};
}

// The whole text of a window or control.
std::wstring WindowText(HWND window);

} // namespace ui
