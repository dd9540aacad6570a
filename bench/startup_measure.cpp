// Starts two programs by turns under the X server in DISPLAY and measures, for each
// start, the time from the start to the mapping of its window, and its resident memory
// once the window is up. Prints the medians and the second program's ratios to the
// first. Run through bench/measure-startup.sh.
//
// usage: startup_measure STARTS FLOOR PROGRAM
#include "tests/support/x_display.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Start {
    double millisecondsToMapped;
    long residentKiB;
};

long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    throw std::runtime_error("no VmRSS for " + std::to_string(pid));
}

Start MeasureOneStart(testing_support::TXDisplay& display, const char* program) {
    char* argv[] = {const_cast<char*>(program), nullptr};
    const auto started = Clock::now();
    pid_t pid = 0;
    if (const int error = ::posix_spawn(&pid, program, nullptr, nullptr, argv, environ)) {
        throw std::runtime_error(std::string("cannot start ") + program + ": " +
                                 std::strerror(error));
    }
    if (!display.AwaitMappedWindow(10s)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        throw std::runtime_error(std::string(program) + " mapped no window within 10 s");
    }
    const double milliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    // Let the first paint and whatever follows it settle before memory is read.
    std::this_thread::sleep_for(1s);
    const long resident = ResidentKiB(pid);
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    return {milliseconds, resident};
}

template <typename Value> double Median(std::vector<Value> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? static_cast<double>(values[middle])
                                  : (static_cast<double>(values[middle - 1]) + values[middle]) / 2;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fputs("usage: startup_measure STARTS FLOOR PROGRAM\n", stderr);
        return 2;
    }
    const int starts = std::atoi(argv[1]);
    const char* programs[] = {argv[2], argv[3]};
    try {
        testing_support::TXDisplay display;
        // One start of each, not counted, brings both into the page cache.
        for (const char* program : programs) {
            MeasureOneStart(display, program);
        }
        std::vector<double> milliseconds[2];
        std::vector<long> resident[2];
        for (int round = 0; round < starts; ++round) {
            for (int which = 0; which < 2; ++which) {
                const Start start = MeasureOneStart(display, programs[which]);
                milliseconds[which].push_back(start.millisecondsToMapped);
                resident[which].push_back(start.residentKiB);
            }
        }
        const double time[2] = {Median(milliseconds[0]), Median(milliseconds[1])};
        const double memory[2] = {Median(resident[0]), Median(resident[1])};
        std::printf("medians of %d interleaved starts each\n", starts);
        std::printf("start to mapped window: floor %6.1f ms, lanwake %6.1f ms, ratio %.3f\n",
                    time[0], time[1], time[1] / time[0]);
        std::printf("resident memory:        floor %6.0f KiB, lanwake %6.0f KiB, ratio %.3f\n",
                    memory[0], memory[1], memory[1] / memory[0]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_measure: %s\n", error.what());
        return 1;
    }
    return 0;
}
