// The program as a whole: it ends when its window closes, even when the toolkit's teardown
// stalls, nothing follows the close, it repeats every second, it takes no options, and
// only without a display does it say so and end; the built program ends with the same
// statuses.
#include "app/qt/lanwake_main.h"
#include "tests/support/gui_observers.h"
#include "tests/support/qt_test_environment.h"
#include "tests/support/test_network.h"
#include "tests/support/udp_receiver.h"
#include "tests/support/x_display.h"
#include "ui/qt/form1.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Stands for Qt 6.4's Wayland client, which can deadlock while the application is
// destroyed: holds the teardown far beyond the program's deadline, then ends the process
// with a status of its own.
constexpr int kStalledToTheEnd = 5;
void StallTheTeardown() {
    std::this_thread::sleep_for(20s);
    std::_Exit(kStalledToTheEnd);
}

TEST(LanwakeMainTest, TeardownThatStallsAfterTheCloseStillEndsTheProgramWithZero) {
    constexpr int kTeardownDidNotStall = 6;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EXIT(
        {
            RunLanwake({"lanwake"}, [](ui::TForm1& form1) {
                qAddPostRoutine(StallTheTeardown); // run by the application's destructor
                form1.close();
            });
            std::_Exit(kTeardownDidNotStall);
        },
        testing::ExitedWithCode(0), "");
    // Ended by its deadline, 3 s after the close, and not before.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 3s);
}

TEST(LanwakeMainTest, TheWindowRepeatsEveryThousandMilliseconds) {
    std::optional<std::chrono::milliseconds> period;
    const int status = RunLanwake({"lanwake"}, [&](ui::TForm1& form1) {
        period = form1.findChild<QObject*>("Timer1")->findChild<QTimer*>()->intervalAsDuration();
        form1.close();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(period, 1000ms);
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
// Some of them, with their values.
using DisplayVariables = std::vector<std::pair<std::string, std::string>>;

// Runs the program, in this process of its own, with only the given display variables
// set, closes its window once it is up and drawn, and ends the process with the program's
// status.
[[noreturn]] void RunWithOnly(const DisplayVariables& variables) {
    for (const char* name : kDisplayVariables) {
        ::unsetenv(name);
    }
    for (const auto& [name, value] : variables) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    // Qt's own warnings go to the standard error, where the test reads them.
    qInstallMessageHandler(nullptr);
    std::exit(RunLanwake({"lanwake"}, [](ui::TForm1& form1) {
        testing_support::AfterItsLastFrame(form1, [&form1] { form1.close(); });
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
    DisplayVariables variables;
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

// This process's environment, with only the given display variables.
std::vector<std::string> EnvironmentWithOnly(const DisplayVariables& variables) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text = *entry;
        if (std::find(kDisplayVariables.begin(), kDisplayVariables.end(),
                      text.substr(0, text.find('='))) == kDisplayVariables.end()) {
            environment.emplace_back(text);
        }
    }
    for (const auto& [name, value] : variables) {
        environment.push_back(name + "=" + value);
    }
    return environment;
}

// The built program, started as a user starts it, with only the given display variables
// set. It is ended with SIGKILL on destruction if it is still running then.
class TProgram {
public:
    explicit TProgram(const DisplayVariables& variables) {
        std::vector<std::string> environment = EnvironmentWithOnly(variables);
        std::vector<char*> envp;
        for (std::string& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        std::array<int, 2> pipe{};
        if (::pipe2(pipe.data(), O_CLOEXEC) != 0) {
            throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
        }
        standardError_ = pipe[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
        std::string program = LANWAKE_PROGRAM;
        char* argv[] = {program.data(), nullptr};
        const int error = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe[1]);
        if (error != 0) {
            ::close(standardError_);
            throw std::runtime_error(program + ": " + std::strerror(error));
        }
    }

    ~TProgram() {
        if (!ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(standardError_);
    }

    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    // Waits up to 20 s for the program to end by itself; its exit status, or -1.
    int Wait() {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }

    // All that it printed on its standard error, once it has ended.
    std::string Printed() const {
        std::string printed;
        std::array<char, 512> buffer{};
        for (ssize_t length; (length = ::read(standardError_, buffer.data(), buffer.size())) > 0;) {
            printed.append(buffer.data(), static_cast<std::size_t>(length));
        }
        return printed;
    }

private:
    pid_t pid_ = 0;
    int standardError_ = -1;
    bool ended_ = false;
};

struct ProgramCase {
    const char* name;
    friend void PrintTo(const ProgramCase& row, std::ostream* out) { *out << row.name; }
    bool onX11; // or with no display at all
    int status;
    std::string printed;
};

class LanwakeProgramTest : public testing::TestWithParam<ProgramCase> {};

TEST_P(LanwakeProgramTest, EndsWithTheStatusTheReadmePromises) {
    DisplayVariables variables;
    std::optional<testing_support::TXDisplay> display;
    if (GetParam().onX11) {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            GTEST_SKIP() << "DISPLAY is not set: ctest runs these tests with an X server of "
                         << "their own";
        }
        variables = {{"DISPLAY", qEnvironmentVariable("DISPLAY").toStdString()},
                     {"QT_QPA_PLATFORM", "xcb"}};
        display.emplace(); // before the start, to see the window come up
    }

    TProgram program(variables);
    if (display) {
        const auto window = display->AwaitMappedWindow(10s);
        ASSERT_TRUE(window.has_value()) << "no window came up";
        display->AskToClose(*window); // as its close button does
    }
    EXPECT_EQ(program.Wait(), GetParam().status);
    EXPECT_EQ(program.Printed(), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, LanwakeProgramTest,
    testing::Values(
        ProgramCase{"NoDisplay", false, 1,
                    "lanwake: a graphical desktop (X11 or Wayland) is needed to show its window\n"},
        ProgramCase{"WindowClosedOnX11", true, 0, ""}),
    [](const testing::TestParamInfo<ProgramCase>& info) { return info.param.name; });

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
