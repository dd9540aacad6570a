#pragma once

namespace app {

// The whole program: shows Form1 and runs the event loop until the window is closed.
// Only argv[0] is used; the program has no options and passes Qt none of its own.
// Returns 0 when the window was closed, 1 when there is no display to show it on. Should
// Qt's teardown stall after the close, it ends the process with 0 instead of returning.
int LanwakeMain(int argc, char* argv[]);

} // namespace app
