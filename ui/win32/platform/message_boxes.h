#pragma once

#include <windows.h>

#include <string_view>

namespace ui {

// Every box belongs to a window: to the window or, when a box is open over the window
// already, to that box, so that it stays above them both. Each takes the keyboard from
// the window it belongs to until it is closed, and returns then. A box without a window
// (nullptr) stands alone. Screen readers read each as a dialog with its text.

// The standard error box: the error icon, one "OK" button.
void ShowErrorBox(HWND window, std::wstring_view text);

// The plain message box: no icon, one "OK" button that Enter and Escape both press,
// centred on the screen.
void ShowMessage(HWND window, std::wstring_view text);

} // namespace ui
