// What the running window exposes to the network: no internet socket, idle or repeating.
#include "tests/support/gui_observers.h"
#include "tests/support/process_usage.h"
#include "tests/support/test_network.h"
#include "ui/qt/form1.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(ExposureTest, WindowHoldsNoInternetSocketIdleOrBetweenTicks) {
    if (testing_support::SkipUnlessPrivateNetwork()) {
        return;
    }
    ui::TForm1 form(20ms);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    testing_support::TModalBoxWatcher boxes;

    testing_support::ProcessEventsFor(200ms);
    EXPECT_EQ(testing_support::OpenInternetSocketCount(), 0u) << "idle";

    std::size_t checks = 0;
    // Keeps the highest count, so a socket seen open in a single check still fails the test after
    // it has closed.
    std::size_t mostOpen = 0;
    // At 7 ms against a tick of 20 ms, the checks fall at shifting points of the period: nominally
    // 7, 14, then 1 ms into the next.
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        ++checks;
        mostOpen = std::max(mostOpen, testing_support::OpenInternetSocketCount());
    });
    check.start(7ms);
    testing_support::StartRepeating(form);
    // Both minimums are needed: had no tick or check run, mostOpen would still be 0 and prove
    // nothing.
    const bool ran =
        testing_support::WaitUntil([&] { return boxes.Boxes().size() > 5 && checks > 20; }, 20s);
    testing_support::StopRepeating(form);

    EXPECT_TRUE(ran) << "repeat mode ran " << boxes.Boxes().size() << " ticks, checked " << checks
                     << " times";
    EXPECT_EQ(mostOpen, 0u) << "in repeat mode";
}

} // namespace
