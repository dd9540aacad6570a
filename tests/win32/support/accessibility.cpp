#include "tests/win32/support/accessibility.h"

#include <oleacc.h>

#include <map>
#include <stdexcept>

namespace testing_support {
namespace {

std::wstring Take(BSTR text) {
    if (text == nullptr) {
        return {};
    }
    std::wstring taken(text, ::SysStringLen(text));
    ::SysFreeString(text);
    return taken;
}

std::map<HWINEVENTHOOK, TWinEventRecorder*>& Recorders() {
    static std::map<HWINEVENTHOOK, TWinEventRecorder*> recorders;
    return recorders;
}

} // namespace

AccessibleControl ReadAccessible(HWND control) {
    IAccessible* accessible = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                            IID_IAccessible,
                                            reinterpret_cast<void**>(&accessible)))) {
        throw std::runtime_error("no accessible object");
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    BSTR value = nullptr;
    BSTR description = nullptr;
    VARIANT role{};
    VARIANT state{};
    accessible->get_accName(self, &name);
    accessible->get_accRole(self, &role);
    accessible->get_accState(self, &state);
    accessible->get_accValue(self, &value);
    accessible->get_accDescription(self, &description);
    accessible->Release();
    return {Take(name), role.vt == VT_I4 ? role.lVal : -1, state.vt == VT_I4 ? state.lVal : -1,
            Take(value), Take(description)};
}

TWinEventRecorder::TWinEventRecorder(DWORD event)
    : hook_(::SetWinEventHook(event, event, nullptr, Record, ::GetCurrentProcessId(), 0,
                              WINEVENT_OUTOFCONTEXT)) {
    Recorders()[hook_] = this;
}

TWinEventRecorder::~TWinEventRecorder() {
    ::UnhookWinEvent(hook_);
    Recorders().erase(hook_);
}

void CALLBACK TWinEventRecorder::Record(HWINEVENTHOOK hook, DWORD, HWND window, LONG, LONG, DWORD,
                                        DWORD) {
    if (const auto recorder = Recorders().find(hook); recorder != Recorders().end()) {
        recorder->second->sources_.push_back(window);
    }
}

} // namespace testing_support
