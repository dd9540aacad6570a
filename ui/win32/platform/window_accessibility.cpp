#include "ui/win32/platform/window_accessibility.h"

#include <initguid.h> // defines the property GUIDs that oleacc.h declares

#include <oleacc.h>
#include <oleauto.h>

#include <algorithm>
#include <string>

namespace ui {
namespace {

using CoInitializeExFunction = HRESULT(WINAPI*)(void*, DWORD);
using CoCreateInstanceFunction = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);
using CoUninitializeFunction = void(WINAPI*)();

} // namespace

TAccessibleAnnotations::TAccessibleAnnotations()
    : com_(L"ole32.dll") {
    const auto initialize = com_.Lookup<CoInitializeExFunction>("CoInitializeEx");
    const auto createInstance = com_.Lookup<CoCreateInstanceFunction>("CoCreateInstance");
    if (initialize == nullptr || createInstance == nullptr) {
        return;
    }
    comStarted_ = SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED));
    IAccPropServices* services = nullptr;
    if (SUCCEEDED(createInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
        services_.reset(services);
    }
}

TAccessibleAnnotations::~TAccessibleAnnotations() {
    if (services_ != nullptr) {
        // Annotations outlive their windows unless cleared.
        MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
        for (const HWND control : annotated_) {
            services_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                      properties, 2);
        }
        services_.reset();
    }
    if (comStarted_) {
        com_.Lookup<CoUninitializeFunction>("CoUninitialize")();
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

// UI Automation's notifications, from UIAutomationCore.dll, and the strings they take,
// from OLEAUT32.dll, looked up as the program runs: Windows 10 before version 1709 has
// none.
class TUiaNotifications {
public:
    void Raise(HWND control, std::wstring_view text) const {
        IUnknown* provider = nullptr;
        if (hostProvider_ == nullptr || raise_ == nullptr || allocString_ == nullptr ||
            freeString_ == nullptr || FAILED(hostProvider_(control, &provider)) ||
            provider == nullptr) {
            return;
        }
        const BSTR displayString = allocString_(text.data(), static_cast<UINT>(text.size()));
        const BSTR activityId = allocString_(L"lanwake", 7);
        raise_(provider, kNotificationKindOther, kNotificationProcessingMostRecent, displayString,
               activityId);
        freeString_(activityId);
        freeString_(displayString);
        provider->Release();
    }

private:
    // The provider is an IRawElementProviderSimple, which is an IUnknown to a caller that
    // only hands it on.
    using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IUnknown**);
    using RaiseNotificationEvent = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);
    using SysAllocStringLenFunction = BSTR(WINAPI*)(const OLECHAR*, UINT);
    using SysFreeStringFunction = void(WINAPI*)(BSTR);
    static constexpr int kNotificationKindOther = 4;
    // A newer notification of the same activity replaces one not yet spoken.
    static constexpr int kNotificationProcessingMostRecent = 3;

    const TSystemLibrary uia_{L"UIAutomationCore.dll"};
    const TSystemLibrary strings_{L"OLEAUT32.dll"};
    const HostProviderFromHwnd hostProvider_ =
        uia_.Lookup<HostProviderFromHwnd>("UiaHostProviderFromHwnd");
    const RaiseNotificationEvent raise_ =
        uia_.Lookup<RaiseNotificationEvent>("UiaRaiseNotificationEvent");
    const SysAllocStringLenFunction allocString_ =
        strings_.Lookup<SysAllocStringLenFunction>("SysAllocStringLen");
    const SysFreeStringFunction freeString_ =
        strings_.Lookup<SysFreeStringFunction>("SysFreeString");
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
