#pragma once

#include "tests/support/udp_receiver.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace testing_support {

// Collects the datagrams that arrive on the wake-up port, on a thread of its own, which
// notes each one's arrival time as it arrives: whatever the window's thread is doing then
// (opening a box, say, or waiting in a nested event loop) does not move the time.
//
// It also notes, every few milliseconds and at each arrival, how long the thread that
// made the log (the window's, which sends) and its own have waited for a CPU so far: a
// busy machine holds up a send and its arrival by as long, and by nothing else.
class TDatagramLog {
public:
    using Clock = std::chrono::steady_clock;

    struct Arrival {
        Datagram bytes;
        Clock::time_point time;
    };

    TDatagramLog();

    TDatagramLog(const TDatagramLog&) = delete;
    TDatagramLog& operator=(const TDatagramLog&) = delete;

    // Every datagram that has arrived so far, none left waiting in the socket.
    std::vector<Arrival> Arrivals() const;
    std::size_t Count() const;
    Datagram Nth(std::size_t index) const;

    // How long the two threads waited for a CPU from the last note at or before from to
    // the first at or after to: at least as long as they waited between the two times.
    std::chrono::nanoseconds CpuWaitBetween(Clock::time_point from, Clock::time_point to) const;

private:
    struct CpuWaitNote {
        Clock::time_point time;
        std::chrono::nanoseconds waited;
    };

    void Collect(const std::stop_token& stop);
    void NoteCpuWait(Clock::time_point now);
    // Holds the lock once the log has taken in everything that has arrived.
    std::unique_lock<std::mutex> LockWhenCaughtUp() const;

    const pid_t sendingThread_;
    pid_t collectingThread_ = 0;
    TUdpReceiver receiver_;
    mutable std::mutex mutex_;
    std::condition_variable firstNote_;
    std::vector<Arrival> arrivals_;
    std::vector<CpuWaitNote> cpuWaits_;
    std::jthread collector_; // last: starts once the rest exists, and stops first
};

} // namespace testing_support
