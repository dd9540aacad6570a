#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

// What a screen reader reads of a control through Microsoft Active Accessibility: the
// accessible object that Windows (or Wine) gives for it, asked from inside the program.
struct AccessibleControl {
    std::wstring name;
    long role;
    long state;
    std::wstring value;
    std::wstring description;
};
AccessibleControl ReadAccessible(HWND control);

// Records the windows that raise a WinEvent (EVENT_OBJECT_DESCRIPTIONCHANGE, ...) while it
// lives, as a screen reader hears of them: out of context, through the thread's messages.
class TWinEventRecorder {
public:
    explicit TWinEventRecorder(DWORD event);
    ~TWinEventRecorder();

    TWinEventRecorder(const TWinEventRecorder&) = delete;
    TWinEventRecorder& operator=(const TWinEventRecorder&) = delete;

    const std::vector<HWND>& Sources() const { return sources_; }

private:
    static void CALLBACK Record(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                LONG child, DWORD thread, DWORD time);

    HWINEVENTHOOK hook_;
    std::vector<HWND> sources_;
};

} // namespace testing_support
