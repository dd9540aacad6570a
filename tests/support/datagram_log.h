#pragma once

#include "tests/support/udp_receiver.h"

#include <chrono>
#include <cstddef>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace testing_support {

// Collects the datagrams that arrive on the wake-up port, on a thread of its own, which
// notes each one's arrival time as it arrives: whatever the window's thread is doing then
// (opening a box, say, or waiting in a nested event loop) does not move the time.
class TDatagramLog {
public:
    struct Arrival {
        Datagram bytes;
        std::chrono::steady_clock::time_point time;
    };

    TDatagramLog();

    TDatagramLog(const TDatagramLog&) = delete;
    TDatagramLog& operator=(const TDatagramLog&) = delete;

    // Every datagram that has arrived so far, none left waiting in the socket.
    std::vector<Arrival> Arrivals() const;
    std::size_t Count() const;
    Datagram Nth(std::size_t index) const;

private:
    void Collect(const std::stop_token& stop);
    // Holds the lock once the log has taken in everything that has arrived.
    std::unique_lock<std::mutex> LockWhenCaughtUp() const;

    TUdpReceiver receiver_;
    mutable std::mutex mutex_;
    std::vector<Arrival> arrivals_;
    std::jthread collector_; // last: starts once the rest exists, and stops first
};

} // namespace testing_support
