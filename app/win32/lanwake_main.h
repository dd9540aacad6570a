#pragma once

namespace app {

// The whole program on Windows: shows Form1 as showCommand says and runs its messages
// until it is closed, then returns 0. When the window cannot be made, shows why in the
// standard error box and returns 1.
int LanwakeMain(int showCommand);

} // namespace app
