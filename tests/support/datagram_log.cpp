#include "tests/support/datagram_log.h"

#include "tests/support/process_usage.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace testing_support {

using namespace std::chrono_literals;

TDatagramLog::TDatagramLog()
    : sendingThread_(ThisThread())
    , collector_([this](const std::stop_token& stop) { Collect(stop); }) {
    // From the collector's first note on, every moment lies between two notes.
    std::unique_lock lock(mutex_);
    firstNote_.wait(lock, [this] { return !cpuWaits_.empty(); });
}

void TDatagramLog::NoteCpuWait(Clock::time_point now) {
    cpuWaits_.push_back({now, CpuWaitOf({sendingThread_, collectingThread_})});
    if (cpuWaits_.size() == 1) {
        firstNote_.notify_all();
    }
}

void TDatagramLog::Collect(const std::stop_token& stop) {
    collectingThread_ = ThisThread();
    for (;;) {
        const bool readable = receiver_.WaitReadable(20ms);
        const auto now = Clock::now();
        // Taken and recorded under the lock, so that a datagram is always either still
        // in the socket or already in the log.
        const std::lock_guard lock(mutex_);
        NoteCpuWait(now);
        if (stop.stop_requested()) {
            return;
        }
        if (!readable) {
            continue;
        }
        if (auto datagram = receiver_.TryReceive()) {
            arrivals_.push_back({std::move(*datagram), now});
        }
    }
}

std::chrono::nanoseconds TDatagramLog::CpuWaitBetween(Clock::time_point from,
                                                      Clock::time_point to) const {
    const std::lock_guard lock(mutex_);
    const auto after = [](Clock::time_point time) {
        return [time](const CpuWaitNote& note) {
            return note.time > time;
        };
    };
    // The notes are in the order of their times.
    const auto lastBefore = std::find_if(cpuWaits_.begin(), cpuWaits_.end(), after(from));
    const auto firstAfter = std::find_if(lastBefore, cpuWaits_.end(), after(to - 1ns));
    if (lastBefore == cpuWaits_.begin() || firstAfter == cpuWaits_.end()) {
        throw std::logic_error("asked for the CPU wait outside the time the log has noted");
    }
    return firstAfter->waited - std::prev(lastBefore)->waited;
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
