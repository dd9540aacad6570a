#pragma once

#include <windows.h>

#include <chrono>
#include <functional>

namespace testing_support {

// Runs the thread's messages as the program does (ui::DispatchWindowMessage) until
// condition holds or timeout passes; returns the condition.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// Runs the thread's messages for the whole of duration.
void ProcessMessagesFor(std::chrono::milliseconds duration);

// A key pressed and released as the keyboard delivers it: to the control that has the
// focus, and through the thread's messages.
void PressKey(UINT virtualKey, bool extended = false);

// A click on a button as the mouse makes it: pressed and released over it.
void Click(HWND button);

} // namespace testing_support
