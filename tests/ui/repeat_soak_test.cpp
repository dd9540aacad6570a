// Repeat mode left running: ten thousand ticks at a 1 ms period, through the real window
// and real sockets, with the box left open or closed at once, and with every send failing.
#include "tests/support/expected_packets.h"
#include "tests/support/gui_observers.h"
#include "tests/support/process_usage.h"
#include "tests/support/test_network.h"
#include "ui/qt/form1.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

using namespace std::chrono_literals;
using testing_support::TModalBoxWatcher;
using testing_support::WaitUntil;

constexpr std::size_t kTicks = 10'000;
constexpr long kMaxGrowthKiB = 2048;
// The progress watch, not a clock, ends a soak whose ticks stop: how long ten thousand
// ticks take is the machine's (13 s on a PC, over 300 s in an emulated arm64 system).
// ctest's timeout ends the test long before this.
constexpr auto kBeyondCtestTimeout = 1h;

bool MemoryIsMeasurable() {
#if defined(__SANITIZE_ADDRESS__)
    return false; // the sanitizer's quarantine holds freed memory on purpose
#else
    return true;
#endif
}

// Counts the datagrams that arrive, and any that differ from the expected packet, from
// a timer of its own so it keeps counting inside the box's nested event loop. Unlike
// TDatagramLog it keeps no datagrams, so the memory measured is the window's own.
class TDatagramCounter : public QObject {
public:
    explicit TDatagramCounter(testing_support::Datagram expected)
        : expected_(std::move(expected)) {
        connect(&poll_, &QTimer::timeout, this, [this] {
            while (auto datagram = receiver_.TryReceive()) {
                ++count_;
                wrong_ += *datagram != expected_ ? 1 : 0;
            }
        });
        poll_.start(1ms);
    }
    std::size_t Count() const { return count_; }
    std::size_t Wrong() const { return wrong_; }

private:
    testing_support::TUdpReceiver receiver_;
    testing_support::Datagram expected_;
    QTimer poll_;
    std::size_t count_ = 0;
    std::size_t wrong_ = 0;
};

// Notices a count that has stopped growing, so that a soak whose ticks stop fails within
// seconds, even while a box is kept open, instead of waiting for the test's timeout.
class TProgressWatch {
public:
    explicit TProgressWatch(std::function<std::size_t()> count)
        : count_(std::move(count)) {}

    bool Stalled() {
        const auto now = std::chrono::steady_clock::now();
        if (const std::size_t count = count_(); count != lastCount_) {
            lastCount_ = count;
            lastGrowth_ = now;
        }
        return now - lastGrowth_ > 3s;
    }

private:
    std::function<std::size_t()> count_;
    std::size_t lastCount_ = 0;
    std::chrono::steady_clock::time_point lastGrowth_ = std::chrono::steady_clock::now();
};

class RepeatSoakTest : public testing::Test {
protected:
    void SetUp() override {
        if (testing_support::SkipUnlessPrivateNetwork()) {
            return;
        }
        form_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
        auto* timer = form_.findChild<QTimer*>();
        ASSERT_NE(timer, nullptr);
        QObject::connect(timer, &QTimer::timeout, [this] { ++timeouts_; });
    }

    // Runs ticks until done holds, then stops; the last tick may still be queued then.
    // Boxes that pile up nest their event loops, and this wait only looks between them:
    // repeating stops as soon as a second box opens, so such a soak fails at once.
    void RunUntil(TModalBoxWatcher& boxes, const std::function<bool()>& done,
                  TProgressWatch& progress) {
        bool piledUp = false;
        boxes.OnEachBox([&](QMessageBox&) {
            if (!piledUp && TModalBoxWatcher::OpenBoxCount() > 1) {
                piledUp = true;
                testing_support::StopRepeating(form_);
            }
        });
        testing_support::StartRepeating(form_);
        const bool finished =
            WaitUntil([&] { return done() || piledUp || progress.Stalled(); }, kBeyondCtestTimeout);
        if (!piledUp) {
            testing_support::StopRepeating(form_);
        }
        QTest::qWait(50);
        boxes.OnEachBox({});
        ASSERT_FALSE(piledUp) << "a second box opened above the first";
        ASSERT_TRUE(finished);
        ASSERT_FALSE(progress.Stalled()) << "the ticks stopped";
    }

    ui::TForm1 form_{1ms};
    std::size_t timeouts_ = 0;
};

class RepeatSoakSendingTest : public RepeatSoakTest,
                              public testing::WithParamInterface<bool /* box left open */> {};

TEST_P(RepeatSoakSendingTest, EveryTickSendsOneBoxAtMostAndNothingLeaks) {
    const bool boxLeftOpen = GetParam();
    TDatagramCounter datagrams(testing_support::PacketFor001b213a4f5c());
    TProgressWatch progress([&] { return datagrams.Count(); });
    TModalBoxWatcher boxes;
    boxes.KeepNoRecords();
    if (boxLeftOpen) {
        boxes.KeepOpenUntil([&] { return datagrams.Count() >= kTicks || progress.Stalled(); },
                            kBeyondCtestTimeout);
    }
    const std::size_t sockets = testing_support::OpenInternetSocketCount();
    long residentAtWarmUp = -1;

    RunUntil(
        boxes,
        [&] {
            if (residentAtWarmUp < 0 && datagrams.Count() >= 200) {
                residentAtWarmUp = testing_support::ResidentMemoryKiB();
            }
            return datagrams.Count() >= kTicks && TModalBoxWatcher::OpenBoxCount() == 0;
        },
        progress);

    EXPECT_EQ(datagrams.Wrong(), 0u);
    EXPECT_GE(datagrams.Count() + 1, timeouts_) << "a tick did not send";
    EXPECT_LE(datagrams.Count(), timeouts_);
    EXPECT_EQ(boxes.MostOpenAtOnce(), 1u);
    if (boxLeftOpen) {
        EXPECT_EQ(boxes.SeenCount(), 1u);
    } else {
        EXPECT_GT(boxes.SeenCount(), 1u);
    }
    EXPECT_EQ(testing_support::OpenInternetSocketCount(), sockets);
    if (MemoryIsMeasurable()) {
        EXPECT_LT(testing_support::ResidentMemoryKiB() - residentAtWarmUp, kMaxGrowthKiB);
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, RepeatSoakSendingTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "LeftOpen" : "ClosedAtOnce";
                         });

TEST_F(RepeatSoakTest, TenThousandFailingSendsCloseTheirSocketsAndShowTheErrorBox) {
    TModalBoxWatcher boxes;
    TProgressWatch progress([&] { return timeouts_; });
    const std::size_t sockets = testing_support::OpenInternetSocketCount();
    {
        testing_support::TScopedUnroutedNetwork unrouted;
        RunUntil(
            boxes, [&] { return timeouts_ >= kTicks && TModalBoxWatcher::OpenBoxCount() == 0; },
            progress);
    }

    ASSERT_FALSE(boxes.Boxes().empty());
    for (const auto& box : boxes.Boxes()) {
        ASSERT_EQ(box.icon, QMessageBox::Critical);
        ASSERT_EQ(box.text,
                  "Socket Error # " + QString::number(ENETUNREACH) + "\r\nNetwork is unreachable.");
    }
    EXPECT_EQ(boxes.MostOpenAtOnce(), 1u);
    EXPECT_EQ(testing_support::OpenInternetSocketCount(), sockets);
}

} // namespace
