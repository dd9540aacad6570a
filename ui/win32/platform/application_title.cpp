#include "ui/win32/platform/application_title.h"

#include "ui/message_box_rules.h"

#include <windows.h>

namespace ui {

std::wstring ApplicationTitle(std::wstring_view executablePath) {
    const std::size_t folderEnd = executablePath.find_last_of(L"\\/");
    const std::wstring_view fileName = folderEnd == std::wstring_view::npos
                                           ? executablePath
                                           : executablePath.substr(folderEnd + 1);
    return ApplicationTitle(fileName, [](std::wstring_view text) {
        std::wstring lower(text);
        ::CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
        return lower;
    });
}

std::wstring ApplicationTitle() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return ApplicationTitle(path);
        }
        path.resize(path.size() * 2); // a long path, cut short
    }
}

} // namespace ui
