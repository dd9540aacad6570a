// The small platform layer under the Qt window, titles and the timer, and the deadline on
// the toolkit's teardown that the program keeps.
#include "app/qt/teardown_deadline.h"
#include "tests/support/qt_test_environment.h"
#include "ui/qt/platform/application_title.h"
#include "ui/qt/platform/repeat_timer.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// One row of the table below. gtest finds PrintTo by argument-dependent lookup, so a failure shows
// the row's name instead of its raw bytes. The same name becomes the test's suffix through the
// lambda that ends the instantiation, so it has to be unique within its table and a valid test
// name, without spaces or dashes. The other row types here follow the same pattern.
struct TitleCase {
    const char* name;
    friend void PrintTo(const TitleCase& row, std::ostream* out) { *out << row.name; }
    QString executablePath;
    QString title;
};

class ApplicationTitleTest : public testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitleTest, FileNameUpToTheFirstDotWithTheRestLowerCased) {
    EXPECT_EQ(ui::ApplicationTitle(GetParam().executablePath), GetParam().title);
}

// The folder goes first, then the cut at the dot, then the case: "/tmp/Wake.On.Lan.exe" becomes
// "Wake.On.Lan.exe" and then "Wake". In the other order, the dot in "/home/a.b/lanwake" would end
// the title too soon. A file name that starts with its dot has nothing before the cut, hence the
// empty title.
INSTANTIATE_TEST_SUITE_P(
    Rule, ApplicationTitleTest,
    testing::Values(TitleCase{"Plain", "/usr/bin/lanwake", "lanwake"},
                    TitleCase{"FirstLetterKeepsItsCase", "/opt/LanWake", "Lanwake"},
                    TitleCase{"AllUpperCase", "LANWAKE", "Lanwake"},
                    TitleCase{"UpToTheFirstDot", "/tmp/Wake.On.Lan.exe", "Wake"},
                    TitleCase{"DotInTheFolderDoesNotCount", "/home/a.b/lanwake", "lanwake"},
                    TitleCase{"LeadingDot", "/tmp/.hidden", ""}, TitleCase{"OneLetter", "X", "X"},
                    TitleCase{"NonAscii", QString::fromUtf8("/tmp/\u00c9VEIL.bin"),
                              QString::fromUtf8("\u00c9veil")}),
    [](const testing::TestParamInfo<TitleCase>& info) { return info.param.name; });

TEST(ApplicationTitleTest, OfTheRunningProgramComesFromItsExecutable) {
    // The literal is the name of the test executable itself, so renaming that build target means
    // changing it here too.
    EXPECT_EQ(ui::ApplicationTitle(), "ui_tests");
}

TEST(TRepeatTimerTest, TimerThatCannotStartSaysSo) {
    // Qt starts no timer on a thread without an event loop of its own.
    testing_support::TQtWarningCapture qtWarnings;
    std::optional<bool> started;
    std::thread([&] {
        ui::TRepeatTimer timer(1000ms, [] {});
        started = timer.Start();
    }).join();

    EXPECT_EQ(started, false);
    // Qt's words for it change between versions.
    ASSERT_EQ(qtWarnings.Warnings().size(), 1);
    EXPECT_TRUE(qtWarnings.Warnings()[0].startsWith("QObject::startTimer: "))
        << qtWarnings.Warnings()[0].toStdString();
}

TEST(TRepeatTimerTest, TickStillQueuedWhenTheTimerIsSwitchedOffIsDropped) {
    for (const bool switchedBackOn : {false, true}) {
        int ticks = 0;
        ui::TRepeatTimer timer(1ms, [&] { ++ticks; });
        auto* qtTimer = timer.findChild<QTimer*>();
        ASSERT_NE(qtTimer, nullptr);
        // Connected after the timer's own slot, so this runs once the tick is queued.
        bool switchedOff = false;
        QObject::connect(qtTimer, &QTimer::timeout, &timer, [&] {
            if (!switchedOff) {
                switchedOff = true;
                timer.Stop();
                if (switchedBackOn) {
                    timer.Start();
                }
                qtTimer->stop();
            }
        });
        timer.Start();
        for (int i = 0; i < 50 && !switchedOff; ++i) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        EXPECT_TRUE(switchedOff);
        EXPECT_EQ(ticks, 0) << (switchedBackOn ? "switched off and on" : "switched off");
    }
}

TEST(TRepeatTimerTest, FirstTickComesOnePeriodAfterEnabling) {
    constexpr auto kPeriod = 500ms;
    int ticks = 0;
    ui::TRepeatTimer timer(kPeriod, [&] { ++ticks; });
    const auto enabled = std::chrono::steady_clock::now();
    timer.Start();
    while (ticks == 0 && std::chrono::steady_clock::now() - enabled < 5s) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const auto elapsed = std::chrono::steady_clock::now() - enabled;
    EXPECT_EQ(ticks, 1);
    // Never early; late by what a busy machine adds, but not by a whole period.
    EXPECT_GE(elapsed, kPeriod);
    EXPECT_LT(elapsed, 2 * kPeriod);
}

struct TeardownCase {
    const char* name;
    friend void PrintTo(const TeardownCase& row, std::ostream* out) { *out << row.name; }
    std::chrono::milliseconds teardown;
    int status;
};

class TTeardownDeadlineTest : public testing::TestWithParam<TeardownCase> {};

TEST_P(TTeardownDeadlineTest, EndsTheProcessWithTheStatusOnlyWhenTheTeardownOutlastsTheLimit) {
    // The test's own process, with the threads of its QApplication, is not forked.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            {
                app::TTeardownDeadline deadline(3, 100ms);
                std::this_thread::sleep_for(GetParam().teardown);
            }
            std::this_thread::sleep_for(300ms); // well past the limit
            std::_Exit(0);
        },
        testing::ExitedWithCode(GetParam().status), "");
}

INSTANTIATE_TEST_SUITE_P(Teardowns, TTeardownDeadlineTest,
                         testing::Values(TeardownCase{"OverInTime", 0ms, 0},
                                         TeardownCase{"OutlastsTheLimit", 30s, 3}),
                         [](const testing::TestParamInfo<TeardownCase>& info) {
                             return info.param.name;
                         });

TEST(TTeardownDeadlineWaitTest, EndsAsSoonAsTheTeardownIsOver) {
    // The program ends only once its deadline has: one that waited out its whole limit
    // would keep every closed lanwake running that long, and whoever waits for it waiting.
    constexpr auto kLimit = 20s;
    const auto constructed = std::chrono::steady_clock::now();
    { const app::TTeardownDeadline deadline(3, kLimit); }
    EXPECT_LT(std::chrono::steady_clock::now() - constructed, kLimit / 2);
}

} // namespace
