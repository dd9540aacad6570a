// What the running window exposes to the network: no internet socket, idle or repeating.
#include "tests/support/gui_observers.h"
#include "tests/support/test_network.h"
#include "ui/form1.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

using namespace std::chrono_literals;

// The inodes of every internet socket of this process's network namespace.
std::set<std::string> InternetSocketInodes() {
    std::set<std::string> inodes;
    for (const char* table : {"tcp", "tcp6", "udp", "udp6", "raw", "raw6", "udplite", "udplite6"}) {
        std::ifstream file(std::string("/proc/self/net/") + table);
        std::string line;
        std::getline(file, line); // header
        while (std::getline(file, line)) {
            std::istringstream fields(line);
            std::string field;
            for (int i = 0; i < 10 && fields >> field; ++i) {
            }
            inodes.insert(field);
        }
    }
    return inodes;
}

// How many of this process's open descriptors are internet sockets.
std::size_t OpenInternetSockets() {
    const std::set<std::string> internet = InternetSocketInodes();
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target.rfind("socket:[", 0) == 0 &&
            internet.count(target.substr(8, target.size() - 9)) != 0) {
            ++count;
        }
    }
    return count;
}

TEST(ExposureTest, WindowHoldsNoInternetSocketIdleOrBetweenTicks) {
    if (testing_support::SkipUnlessPrivateNetwork()) {
        return;
    }
    ui::TForm1 form(20ms);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    testing_support::TModalBoxWatcher boxes;

    testing_support::ProcessEventsFor(200ms);
    EXPECT_EQ(OpenInternetSockets(), 0u) << "idle";

    std::size_t checks = 0;
    std::size_t mostOpen = 0;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        ++checks;
        mostOpen = std::max(mostOpen, OpenInternetSockets());
    });
    check.start(7ms);
    testing_support::StartRepeating(form);
    testing_support::ProcessEventsFor(1s);
    testing_support::StopRepeating(form);

    EXPECT_GT(boxes.Boxes().size(), 5u) << "repeat mode did not run";
    EXPECT_GT(checks, 20u);
    EXPECT_EQ(mostOpen, 0u) << "in repeat mode";
}

} // namespace
