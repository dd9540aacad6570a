// The program as a whole: it ends when its window closes, nothing follows the close, it
// takes no options, and only without a display does it say so and end.
#include "app/lanwake_main.h"
#include "tests/support/gui_observers.h"
#include "tests/support/qt_test_environment.h"
#include "tests/support/test_network.h"
#include "tests/support/udp_receiver.h"
#include "ui/form1.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::function<void(ui::TForm1&)> g_whileRunning;

// Called from the constructor of every QApplication (main registers it); hands the
// window to the test once the event loop runs.
void HandOverTheWindow() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* form1 = qobject_cast<ui::TForm1*>(window)) {
                    std::exchange(g_whileRunning, {})(*form1);
                    return;
                }
            }
            ADD_FAILURE() << "no Form1 among the top-level windows";
            QCoreApplication::exit(2);
        },
        Qt::QueuedConnection);
}

// Runs the program with arguments; whileRunning gets its window once it is up. A program
// that has not ended 10 s later is made to end with 2.
int RunLanwake(std::vector<std::string> arguments, std::function<void(ui::TForm1&)> whileRunning) {
    g_whileRunning = [whileRunning = std::move(whileRunning)](ui::TForm1& form1) {
        auto* deadline = new QTimer(&form1);
        deadline->setSingleShot(true);
        QObject::connect(deadline, &QTimer::timeout, [] { QCoreApplication::exit(2); });
        deadline->start(10s);
        whileRunning(form1);
    };
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    return app::LanwakeMain(static_cast<int>(argv.size() - 1), argv.data());
}

TEST(LanwakeMainTest, ClosingTheWindowEndsTheProgramWithZero) {
    const int status = RunLanwake({"lanwake"}, [](ui::TForm1& form1) { form1.close(); });
    EXPECT_EQ(status, 0);
}

TEST(LanwakeMainTest, NoTickFollowsTheCloseEvenOneAlreadyQueued) {
    if (testing_support::SkipUnlessPrivateNetwork()) {
        return;
    }
    testing_support::TUdpReceiver receiver;
    std::size_t boxesSeen = 0;
    bool closedWithATickQueued = false;

    const int status = RunLanwake({"lanwake"}, [&](ui::TForm1& form1) {
        auto* boxes = new testing_support::TModalBoxWatcher(&form1);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit,
                         [&, boxes] { boxesSeen = boxes->Boxes().size(); });
        // Connected after the repeat timer's own slot, so the tick is queued when this runs.
        auto* timer = form1.findChild<QObject*>("Timer1")->findChild<QTimer*>();
        ASSERT_NE(timer, nullptr);
        QObject::connect(timer, &QTimer::timeout, &form1, [&] {
            if (!closedWithATickQueued) {
                closedWithATickQueued = true;
                form1.close();
            }
        });
        testing_support::StartRepeating(form1);
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(closedWithATickQueued);
    EXPECT_EQ(boxesSeen, 0u);
    EXPECT_TRUE(receiver.Drain().empty()) << "a packet went out after the close";
}

TEST(LanwakeMainTest, QtOptionsOnTheCommandLineDoNotReachTheWindow) {
    QString title;
    QSize size;
    Qt::LayoutDirection direction = Qt::RightToLeft;
    QStringList arguments;

    const int status = RunLanwake({"lanwake", "-qwindowtitle", "Hello", "-qwindowgeometry",
                                   "200x50+0+0", "-reverse", "-platform", "nonexistent"},
                                  [&](ui::TForm1& form1) {
                                      title = form1.windowHandle()->title();
                                      size = form1.size();
                                      direction = QGuiApplication::layoutDirection();
                                      arguments = QCoreApplication::arguments();
                                      form1.close();
                                  });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(title, "Form1");
    EXPECT_EQ(size, QSize(366, 92));
    EXPECT_EQ(direction, Qt::LeftToRight);
    EXPECT_EQ(arguments, QStringList{"lanwake"});
}

// The variables that name a display to Qt, and the one that picks Qt's platform by the
// kind of session.
constexpr std::array kDisplayVariables{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                       "XDG_SESSION_TYPE"};

// Runs the program, in this process of its own, with only the given display variables
// set, closes its window once it is up and drawn, and ends the process with the program's
// status.
[[noreturn]] void RunWithOnly(const std::vector<std::pair<std::string, std::string>>& variables) {
    for (const char* name : kDisplayVariables) {
        ::unsetenv(name);
    }
    for (const auto& [name, value] : variables) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    // Qt's own warnings go to the standard error, where the test reads them.
    qInstallMessageHandler(nullptr);
    std::exit(RunLanwake({"lanwake"}, [](ui::TForm1& form1) {
        testing_support::OnNextUpdateRequest(form1, [&form1] { form1.close(); });
    }));
}

struct DisplayCase {
    const char* name;
    friend void PrintTo(const DisplayCase& row, std::ostream* out) { *out << row.name; }
    std::vector<const char*> variables; // taken with their values from the suite's environment
    int status;
    std::string printed; // all of the standard error
};

class LanwakeMainDisplayTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(LanwakeMainDisplayTest, SaysInOneLineAndEndsWithOneOnlyWhenNoDisplayIsNamed) {
    std::vector<std::pair<std::string, std::string>> variables;
    for (const char* name : GetParam().variables) {
        if (qEnvironmentVariableIsEmpty(name)) {
            GTEST_SKIP() << name << " is not set: ctest runs these tests with an X server and "
                         << "a Wayland compositor of their own";
        }
        variables.emplace_back(name, qEnvironmentVariable(name).toStdString());
    }
    // The whole standard error, compared as it is, not as a pattern.
    EXPECT_EXIT(RunWithOnly(variables), testing::ExitedWithCode(GetParam().status),
                testing::Matcher<const std::string&>(GetParam().printed));
}

INSTANTIATE_TEST_SUITE_P(
    Environments, LanwakeMainDisplayTest,
    testing::Values(
        DisplayCase{"None",
                    {},
                    1,
                    "lanwake: a graphical desktop (X11 or Wayland) is needed to show its window\n"},
        DisplayCase{"X11Only", {"DISPLAY"}, 0, ""},
        DisplayCase{"WaylandOnly", {"WAYLAND_DISPLAY"}, 0, ""},
        DisplayCase{"QtPlatformOnly", {"QT_QPA_PLATFORM"}, 0, ""}),
    [](const testing::TestParamInfo<DisplayCase>& info) { return info.param.name; });

} // namespace

int main(int argc, char* argv[]) {
    testing_support::PrepareQtTestProcess();
    qAddPreRoutine(HandOverTheWindow);
    testing::InitGoogleTest(&argc, argv);
    // A death test's child starts afresh, from this main, rather than from a fork of a
    // process that has run Qt's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
