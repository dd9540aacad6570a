// Runs the window in repeat mode for a number of ticks and prints how evenly its
// datagrams arrive, how long the window took to come up and how much memory it holds.
// Run through bench/measure-repeat.sh, inside the private test network.
#include "tests/support/datagram_log.h"
#include "tests/support/gui_observers.h"
#include "tests/support/process_usage.h"
#include "tests/support/test_network.h"
#include "ui/qt/form1.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using namespace std::chrono;

// Seconds since this process started, from the kernel's record of its start.
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string field;
    for (int i = 0; i < 22 && stat >> field; ++i) {
    }
    const double startedAfterBoot = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::ifstream uptime("/proc/uptime");
    double secondsSinceBoot = 0;
    uptime >> secondsSinceBoot;
    return secondsSinceBoot - startedAfterBoot;
}

} // namespace

int main(int argc, char* argv[]) {
    if (!testing_support::InPrivateNetwork()) {
        std::fputs("repeat_timing: run it through bench/measure-repeat.sh\n", stderr);
        return 1;
    }
    const std::size_t ticks = argc > 1 ? std::stoul(argv[1]) : 30;
    qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication application(argc, argv);
    ui::TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        return 1;
    }
    const double startUp = SecondsSinceProcessStart();

    testing_support::TDatagramLog log;
    testing_support::TModalBoxWatcher boxes;
    testing_support::StartRepeating(form);
    testing_support::WaitUntil([&] { return log.Count() >= ticks; },
                               milliseconds(1000 * (ticks + 5)));

    const auto arrivals = log.Arrivals();
    if (arrivals.size() < 2) {
        return 1;
    }
    double worst = 0;
    for (std::size_t i = 1; i < arrivals.size(); ++i) {
        const double gap =
            duration<double, std::milli>(arrivals[i].time - arrivals[i - 1].time).count();
        worst = std::max(worst, std::abs(gap - 1000.0));
    }
    const double total =
        duration<double, std::milli>(arrivals.back().time - arrivals.front().time).count();
    const double mean = total / static_cast<double>(arrivals.size() - 1);
    std::printf("ticks received:            %zu\n", arrivals.size());
    std::printf("mean spacing:              %.3f ms\n", mean);
    std::printf("worst deviation:           %.3f ms\n", worst);
    std::printf("drift over the run:        %.3f ms\n",
                total - 1000.0 * static_cast<double>(arrivals.size() - 1));
    std::printf("start-up to window shown:  %.0f ms\n", startUp * 1000);
    std::printf("resident memory:           %ld KiB\n", testing_support::ResidentMemoryKiB());
    std::printf("boxes shown:               %zu\n", boxes.Boxes().size());
    return 0;
}
