#pragma once

#include <windows.h>

namespace ui {

// Hands a message of the thread's queue to its window, with the keys of a dialog box for
// a window of controls: Tab and Shift+Tab move the focus from control to control, and
// Enter goes to the window as its default button's command (DM_GETDEFID).
void DispatchWindowMessage(MSG& message);

// Runs the thread's messages until window is destroyed.
void RunMessageLoop(HWND window);

} // namespace ui
