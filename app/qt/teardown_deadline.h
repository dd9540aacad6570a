#pragma once

#include <chrono>
#include <thread>

namespace app {

// Bounds the toolkit's teardown once the program's work is done: the process ends with the
// program's status if the teardown, from construction to destruction, takes longer than
// the limit.
//
// Qt 6.4's Wayland client can deadlock in QApplication's destructor. Its main event thread
// may stop with a read of the display prepared on its behalf and never cancelled; its
// frame-callback thread then waits forever in wl_display_read_events, and the destructor
// waits forever for that thread. The window is gone by then, so to the user the program
// has ended, yet the process stays.
class TTeardownDeadline {
public:
    // A teardown takes milliseconds; the default is far beyond what a busy machine or the
    // sanitizers add to that.
    explicit TTeardownDeadline(int status,
                               std::chrono::milliseconds limit = std::chrono::seconds(3));

private:
    std::jthread watch_; // stopped and joined on destruction: the teardown is over in time
};

} // namespace app
