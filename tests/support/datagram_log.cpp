#include "tests/support/datagram_log.h"

namespace testing_support {

using namespace std::chrono_literals;

TDatagramLog::TDatagramLog()
    : collector_([this](const std::stop_token& stop) { Collect(stop); }) {}

void TDatagramLog::Collect(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
        if (!receiver_.WaitReadable(20ms)) {
            continue;
        }
        const auto arrived = std::chrono::steady_clock::now();
        // Taken and recorded under the lock, so that a datagram is always either still
        // in the socket or already in the log.
        const std::lock_guard lock(mutex_);
        if (auto datagram = receiver_.TryReceive()) {
            arrivals_.push_back({std::move(*datagram), arrived});
        }
    }
}

std::unique_lock<std::mutex> TDatagramLog::LockWhenCaughtUp() const {
    for (;;) {
        std::unique_lock lock(mutex_);
        if (!receiver_.WaitReadable(0ms)) {
            return lock;
        }
        lock.unlock();
        std::this_thread::yield();
    }
}

std::vector<TDatagramLog::Arrival> TDatagramLog::Arrivals() const {
    const auto lock = LockWhenCaughtUp();
    return arrivals_;
}

std::size_t TDatagramLog::Count() const {
    const auto lock = LockWhenCaughtUp();
    return arrivals_.size();
}

Datagram TDatagramLog::Nth(std::size_t index) const {
    const auto lock = LockWhenCaughtUp();
    return arrivals_.at(index).bytes;
}

} // namespace testing_support
