#include "app/win32/lanwake_main.h"

#include "ui/win32/form1.h"
#include "ui/win32/platform/message_boxes.h"
#include "ui/win32/platform/message_loop.h"
#include "ui/win32/platform/wide_text.h"

#include <windows.h>

#include <commctrl.h>

#include <exception>

namespace app {

int LanwakeMain(int showCommand) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    try {
        ui::TForm1 form1;
        ::ShowWindow(form1.Handle(), showCommand);
        ui::RunMessageLoop(form1.Handle());
    } catch (const std::exception& error) {
        ui::ShowErrorBox(nullptr, ui::WideText(error.what()));
        return 1;
    }
    return 0;
}

} // namespace app
