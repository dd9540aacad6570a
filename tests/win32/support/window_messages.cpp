#include "tests/win32/support/window_messages.h"

#include "ui/win32/platform/message_loop.h"

#include <thread>

namespace testing_support {
namespace {

void ProcessWaitingMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message != WM_QUIT) {
            ui::DispatchWindowMessage(message);
        }
    }
}

} // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        ProcessWaitingMessages();
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

void ProcessMessagesFor(std::chrono::milliseconds duration) {
    WaitUntil([] { return false; }, duration);
}

void PressKey(UINT virtualKey, bool extended) {
    const HWND focus = ::GetFocus();
    const UINT scanCode = ::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    const LPARAM down = 1 | static_cast<LPARAM>(scanCode) << 16 | (extended ? 1 << 24 : 0);
    const LPARAM up = down | 1 << 30 | static_cast<LPARAM>(1u << 31);
    ::PostMessageW(focus, WM_KEYDOWN, virtualKey, down);
    ::PostMessageW(focus, WM_KEYUP, virtualKey, up);
    ProcessWaitingMessages();
}

void Click(HWND button) {
    ::SendMessageW(button, BM_CLICK, 0, 0);
}

} // namespace testing_support
