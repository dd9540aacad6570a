#pragma once

#include <windows.h>

namespace ui {

// The calls of a window's repeat timer, shaped like Win32's own. Tests put a recording one
// in its place: how Windows may shift a timer's ticks, only Windows shows.
class TTimerApi {
public:
    virtual ~TTimerApi() = default;

    // Returns false when Windows gives no timer.
    virtual bool SetCoalescableTimer(HWND window, UINT_PTR id, UINT elapse, ULONG tolerance) = 0;
    virtual void KillTimer(HWND window, UINT_PTR id) = 0;
};

// Windows' own timers.
TTimerApi& SystemTimers();

} // namespace ui
