// lanwake on Windows.
#include "app/win32/lanwake_main.h"

#include <windows.h>

// The program has no options: whatever it is given is ignored.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    return app::LanwakeMain(showCommand);
}
