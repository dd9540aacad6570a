#include "app/qt/lanwake_main.h"

#include "app/qt/teardown_deadline.h"
#include "ui/qt/form1.h"

#include <QApplication>

#include <cstdio>
#include <optional>

namespace app {
namespace {

// Qt names the display it connects to in these; without any of them it aborts with
// advice to reinstall, which does not help someone who started us outside a desktop.
bool DisplayIsNamed() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int LanwakeMain([[maybe_unused]] int argc, char* argv[]) {
    if (!DisplayIsNamed()) {
        std::fputs("lanwake: a graphical desktop (X11 or Wayland) is needed to show its window\n",
                   stderr);
        return 1;
    }
    // Qt's own options (-qwindowtitle, -reverse, -platform, ...) would change the window.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    std::optional<app::TTeardownDeadline> teardownDeadline; // outlives the application
    QApplication application(qtArgc, qtArgv);
    ui::TForm1 form1;
    form1.show();
    const int status = QApplication::exec();
    teardownDeadline.emplace(status);
    return status;
}

} // namespace app
