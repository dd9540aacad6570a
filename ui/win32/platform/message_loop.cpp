#include "ui/win32/platform/message_loop.h"

namespace ui {

void DispatchWindowMessage(MSG& message) {
    const HWND window = message.hwnd != nullptr ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (window != nullptr && ::IsDialogMessageW(window, &message)) {
        return;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

void RunMessageLoop(HWND window) {
    MSG message;
    while (::IsWindow(window) && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchWindowMessage(message);
    }
}

} // namespace ui
