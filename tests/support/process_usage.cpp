/*
 * Measures this process from the inside, through /proc/self and socket queries. Each call reads
 * the current figures and keeps nothing for the next, so callers compare two readings themselves.
 */
#include "tests/support/process_usage.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {
namespace {

// A descriptor that is invalid or already closed makes fstat fail and counts as no socket.
bool IsInternetSocket(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISSOCK(status.st_mode)) {
        return false;
    }
    int domain = 0;
    socklen_t length = sizeof domain;
    return ::getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &length) == 0 &&
           (domain == AF_INET || domain == AF_INET6);
}

} // namespace

std::size_t OpenInternetSocketCount() {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const std::string name = entry.path().filename().string();
        // Stays -1 when the name is not a number, and fstat then rejects it. The descriptor that
        // lists the folder appears too, but is no socket.
        int fd = -1;
        std::from_chars(name.data(), name.data() + name.size(), fd);
        count += IsInternetSocket(fd) ? 1 : 0;
    }
    return count;
}

long ResidentMemoryKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // Skips the six characters of "VmRSS:"; stol passes over blanks and stops at the unit,
            // so "VmRSS:   5120 kB" gives 5120.
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

pid_t ThisThread() {
    return ::gettid();
}

std::chrono::nanoseconds CpuWaitOf(std::initializer_list<pid_t> threads) {
    std::chrono::nanoseconds waited{0};
    for (const pid_t thread : threads) {
        // Time on a CPU, time waiting for one, and time slices, in nanoseconds.
        std::ifstream schedstat("/proc/self/task/" + std::to_string(thread) + "/schedstat");
        long long onCpu = 0;
        long long waiting = 0;
        // A thread that has ended has no such file; throwing avoids a sum that is silently too
        // small.
        if (!(schedstat >> onCpu >> waiting)) {
            throw std::runtime_error("cannot read the schedstat of thread " +
                                     std::to_string(thread));
        }
        waited += std::chrono::nanoseconds(waiting);
    }
    return waited;
}

} // namespace testing_support
