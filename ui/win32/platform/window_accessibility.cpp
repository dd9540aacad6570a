#include "ui/win32/platform/window_accessibility.h"

#include <initguid.h> // defines the property GUIDs that oleacc.h declares

#include <oleacc.h>
#include <oleauto.h>

#include <algorithm>
#include <string>

namespace ui {

TAccessibleAnnotations::TAccessibleAnnotations() {
    IAccPropServices* services = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
        services_.reset(services);
    }
}

TAccessibleAnnotations::~TAccessibleAnnotations() {
    if (services_ == nullptr) {
        return;
    }
    // Annotations outlive their windows unless cleared.
    MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
    for (const HWND control : annotated_) {
        services_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                  properties, 2);
    }
}

void TAccessibleAnnotations::TRelease::operator()(IAccPropServices* services) const {
    services->Release();
}

void TAccessibleAnnotations::SetName(HWND control, std::wstring_view name) {
    Set(control, PROPID_ACC_NAME, name);
}

void TAccessibleAnnotations::SetDescription(HWND control, std::wstring_view description) {
    Set(control, PROPID_ACC_DESCRIPTION, description);
    ::NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

void TAccessibleAnnotations::Set(HWND control, const GUID& property, std::wstring_view text) {
    if (services_ == nullptr) {
        return;
    }
    std::wstring value(text);
    services_->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property,
                              value.data());
    if (std::find(annotated_.begin(), annotated_.end(), control) == annotated_.end()) {
        annotated_.push_back(control);
    }
}

namespace {

// UI Automation's notifications, from UIAutomationCore.dll, looked up as the program runs:
// Windows 10 before version 1709 has none.
class TUiaNotifications {
public:
    TUiaNotifications()
        : library_(
              ::LoadLibraryExW(L"UIAutomationCore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        if (library_ != nullptr) {
            hostProvider_ = Lookup<HostProviderFromHwnd>("UiaHostProviderFromHwnd");
            raise_ = Lookup<RaiseNotificationEvent>("UiaRaiseNotificationEvent");
        }
    }
    ~TUiaNotifications() {
        if (library_ != nullptr) {
            ::FreeLibrary(library_);
        }
    }

    TUiaNotifications(const TUiaNotifications&) = delete;
    TUiaNotifications& operator=(const TUiaNotifications&) = delete;

    void Raise(HWND control, std::wstring_view text) const {
        IUnknown* provider = nullptr;
        if (hostProvider_ == nullptr || raise_ == nullptr ||
            FAILED(hostProvider_(control, &provider)) || provider == nullptr) {
            return;
        }
        const BSTR displayString = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        const BSTR activityId = ::SysAllocString(L"lanwake");
        raise_(provider, kNotificationKindOther, kNotificationProcessingMostRecent, displayString,
               activityId);
        ::SysFreeString(activityId);
        ::SysFreeString(displayString);
        provider->Release();
    }

private:
    // The provider is an IRawElementProviderSimple, which is an IUnknown to a caller that
    // only hands it on.
    using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IUnknown**);
    using RaiseNotificationEvent = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);
    static constexpr int kNotificationKindOther = 4;
    // A newer notification of the same activity replaces one not yet spoken.
    static constexpr int kNotificationProcessingMostRecent = 3;

    template <typename Function> Function Lookup(const char* name) const {
        return reinterpret_cast<Function>(
            reinterpret_cast<void (*)()>(::GetProcAddress(library_, name)));
    }

    HMODULE library_;
    HostProviderFromHwnd hostProvider_ = nullptr;
    RaiseNotificationEvent raise_ = nullptr;
};

} // namespace

void SpeakChangeOfFocusedControl(HWND control, std::wstring_view text) {
    if (::GetFocus() != control) {
        return;
    }
    static const TUiaNotifications notifications;
    notifications.Raise(control, text);
}

} // namespace ui
