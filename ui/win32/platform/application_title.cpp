#include "ui/win32/platform/application_title.h"

#include <windows.h>

namespace ui {

std::wstring ApplicationTitle(std::wstring_view executablePath) {
    const std::size_t folderEnd = executablePath.find_last_of(L"\\/");
    std::wstring_view fileName = folderEnd == std::wstring_view::npos
                                     ? executablePath
                                     : executablePath.substr(folderEnd + 1);
    std::wstring title(fileName.substr(0, fileName.find(L'.')));
    if (title.size() > 1) {
        ::CharLowerBuffW(title.data() + 1, static_cast<DWORD>(title.size() - 1));
    }
    return title;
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
