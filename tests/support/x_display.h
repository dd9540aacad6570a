#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace testing_support {

// A client of the X server in DISPLAY that sees top-level windows come up and asks them
// to close, as a window manager does for its user. Sees only the windows mapped after it
// was made.
class TXDisplay {
public:
    using Window = std::uint32_t;

    // Throws when no X server answers.
    TXDisplay();
    ~TXDisplay();

    TXDisplay(const TXDisplay&) = delete;
    TXDisplay& operator=(const TXDisplay&) = delete;

    // The next top-level window to be mapped, or nothing after timeout.
    std::optional<Window> AwaitMappedWindow(std::chrono::milliseconds timeout);

    // Asks window to close (WM_DELETE_WINDOW), as a window's close button does.
    void AskToClose(Window window);

private:
    std::uint32_t Atom(const char* name);

    xcb_connection_t* connection_;
    Window root_;
};

} // namespace testing_support
