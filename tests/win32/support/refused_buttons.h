#pragma once

#include <windows.h>

#include <string_view>

namespace testing_support {

// While it lives, Windows refuses to make the buttons and check boxes of a TForm1 window on
// this thread, as it does when it runs out of window handles; other windows' buttons, a
// message box's among them, it makes.
class TForm1ButtonsRefused {
public:
    TForm1ButtonsRefused()
        : hook_(::SetWindowsHookExW(WH_CBT, Refuse, nullptr, ::GetCurrentThreadId())) {}
    ~TForm1ButtonsRefused() { ::UnhookWindowsHookEx(hook_); }
    TForm1ButtonsRefused(const TForm1ButtonsRefused&) = delete;
    TForm1ButtonsRefused& operator=(const TForm1ButtonsRefused&) = delete;

private:
    static bool HasClass(HWND window, std::wstring_view name) {
        wchar_t className[32] = {};
        ::GetClassNameW(window, className, 32);
        return className == name;
    }

    static LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND) {
            const HWND parent = reinterpret_cast<const CBT_CREATEWNDW*>(lParam)->lpcs->hwndParent;
            if (HasClass(reinterpret_cast<HWND>(wParam), L"Button") &&
                HasClass(parent, L"TForm1")) {
                return 1;
            }
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    HHOOK hook_;
};

} // namespace testing_support
