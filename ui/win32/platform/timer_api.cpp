#include "ui/win32/platform/timer_api.h"

namespace ui {
namespace {

class TSystemTimers final : public TTimerApi {
public:
    bool SetCoalescableTimer(HWND window, UINT_PTR id, UINT elapse, ULONG tolerance) override {
        return ::SetCoalescableTimer(window, id, elapse, nullptr, tolerance) != 0;
    }
    void KillTimer(HWND window, UINT_PTR id) override { ::KillTimer(window, id); }
};

} // namespace

TTimerApi& SystemTimers() {
    static TSystemTimers timers;
    return timers;
}

} // namespace ui
