#include "ui/win32/platform/message_boxes.h"

#include "ui/message_box_rules.h"
#include "ui/win32/platform/application_title.h"

#include <string>
#include <vector>

namespace ui {
namespace {

// The boxes open now, the last above the others.
std::vector<HWND>& OpenBoxes() {
    static std::vector<HWND> boxes;
    return boxes;
}

void CentreOnScreen(HWND box) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!::GetMonitorInfoW(::MonitorFromWindow(box, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        return;
    }
    RECT frame{};
    ::GetWindowRect(box, &frame);
    const RECT& screen = monitor.rcWork;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    ::SetWindowPos(box, nullptr, screen.left + (screen.right - screen.left - width) / 2,
                   screen.top + (screen.bottom - screen.top - height) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Takes note of the box that MessageBoxW opens, as it first becomes active: the one
// moment between its making and the user's first look at it. The hook lives until then,
// or until the box has closed without ever becoming active.
class TOpeningBox {
public:
    explicit TOpeningBox(bool centred)
        : centred_(centred)
        , hook_(::SetWindowsHookExW(WH_CBT, Notice, nullptr, ::GetCurrentThreadId())) {
        opening_ = this;
    }
    ~TOpeningBox() {
        opening_ = nullptr;
        Unhook();
    }

    TOpeningBox(const TOpeningBox&) = delete;
    TOpeningBox& operator=(const TOpeningBox&) = delete;

private:
    static bool IsMessageBox(HWND window) {
        wchar_t className[16] = {};
        ::GetClassNameW(window, className, 16);
        return std::wstring_view(className) == L"#32770";
    }

    static LRESULT CALLBACK Notice(int code, WPARAM wParam, LPARAM lParam) {
        TOpeningBox* opening = opening_;
        if (opening != nullptr && code == HCBT_ACTIVATE &&
            IsMessageBox(reinterpret_cast<HWND>(wParam))) {
            const auto box = reinterpret_cast<HWND>(wParam);
            OpenBoxes().push_back(box);
            if (opening->centred_) {
                CentreOnScreen(box);
            }
            opening_ = nullptr;
            opening->Unhook();
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    void Unhook() {
        if (hook_ != nullptr) {
            ::UnhookWindowsHookEx(hook_);
            hook_ = nullptr;
        }
    }

    static inline TOpeningBox* opening_ = nullptr;
    const bool centred_;
    HHOOK hook_;
};

void ExecOkBox(HWND window, UINT icon, std::wstring_view text, bool centred) {
    const HWND owner =
        OwnerOfABox<HWND>(window, OpenBoxes().empty() ? nullptr : OpenBoxes().back());
    const std::size_t openBefore = OpenBoxes().size();
    {
        const TOpeningBox opening(centred);
        ::MessageBoxW(owner, std::wstring(text).c_str(), ApplicationTitle().c_str(),
                      MB_OK | icon | (owner == nullptr ? MB_TASKMODAL : 0));
    }
    OpenBoxes().resize(openBefore);
}

} // namespace

void ShowErrorBox(HWND window, std::wstring_view text) {
    ExecOkBox(window, MB_ICONERROR, text, false);
}

void ShowMessage(HWND window, std::wstring_view text) {
    ExecOkBox(window, 0, text, true);
}

} // namespace ui
