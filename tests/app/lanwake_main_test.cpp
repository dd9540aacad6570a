// The program as a whole: it ends when its window closes, nothing follows the close, it
// takes no options, and without a display it says so and ends.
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

#include <functional>
#include <string>
#include <vector>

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

TEST(LanwakeMainTest, WithoutADisplayItSaysSoInOneLineAndEndsWithOne) {
    int errorPipe[2];
    ASSERT_EQ(::pipe(errorPipe), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errorPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, errorPipe[0]);
    char program[] = LANWAKE_PROGRAM_PATH;
    char* argv[] = {program, nullptr};
    char home[] = "HOME=/nonexistent";
    char* noDisplay[] = {home, nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, program, &actions, nullptr, argv, noDisplay), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(errorPipe[1]);

    std::string printed;
    char buffer[4096];
    for (ssize_t n; (n = ::read(errorPipe[0], buffer, sizeof buffer)) > 0;) {
        printed.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(errorPipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);

    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(printed,
              "lanwake: a graphical desktop (X11 or Wayland) is needed to show its window\n");
}

} // namespace

int main(int argc, char* argv[]) {
    testing_support::PrepareQtTestProcess();
    qAddPreRoutine(HandOverTheWindow);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
