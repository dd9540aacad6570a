#pragma once

#include "ui/win32/platform/system_library.h"

#include <windows.h>

#include <memory>
#include <string_view>
#include <vector>

struct IAccPropServices;

namespace ui {

// What a standard control cannot tell screen readers of itself: a name other than its
// text, and a description said after its name, given through Windows' dynamic annotation
// of its accessible object (IAccPropServices), for Microsoft Active Accessibility and
// UI Automation alike. COM is loaded and started on the thread for as long as the object
// lives. Where the service is missing, as under Wine, whose methods of it do nothing, the
// controls say what they say of themselves: their text, or the label just before them.
class TAccessibleAnnotations {
public:
    TAccessibleAnnotations();
    ~TAccessibleAnnotations();

    TAccessibleAnnotations(const TAccessibleAnnotations&) = delete;
    TAccessibleAnnotations& operator=(const TAccessibleAnnotations&) = delete;

    void SetName(HWND control, std::wstring_view name);
    // Tells screen readers of the change, which they read out for the focused control.
    void SetDescription(HWND control, std::wstring_view description);

private:
    struct TRelease {
        void operator()(IAccPropServices* services) const;
    };

    void Set(HWND control, const GUID& property, std::wstring_view text);

    const TSystemLibrary com_;
    bool comStarted_ = false;
    std::unique_ptr<IAccPropServices, TRelease> services_;
    std::vector<HWND> annotated_;
};

// Makes a screen reader say text at once when control has the keyboard focus, as a
// sighted user sees a change there: a UI Automation notification of the control, which
// Narrator and NVDA speak (Windows 10 version 1709 and later; none before, nor under
// Wine).
void SpeakChangeOfFocusedControl(HWND control, std::wstring_view text);

} // namespace ui
