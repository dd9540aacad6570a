#include "ui/qt/platform/repeat_timer.h"

#include <stdexcept>
#include <utility>

namespace ui {

TRepeatTimer::TRepeatTimer(std::chrono::milliseconds period, std::function<void()> onTick,
                           QObject* parent)
    : QObject(parent)
    , timer_(this)
    , onTick_(std::move(onTick)) {
    timer_.setInterval(period);
    // Coarse timers may be 5% off; a wake-up every second should be a second apart.
    timer_.setTimerType(Qt::PreciseTimer);
    // Qt holds back a timer's next timeout while the slot of the last one is still
    // inside a nested event loop, so the slot only queues the tick and returns.
    connect(&timer_, &QTimer::timeout, this, [this] {
        QMetaObject::invokeMethod(
            this, [this, generation = generation_] { DispatchTick(generation); },
            Qt::QueuedConnection);
    });
}

void TRepeatTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (!enabled) {
        timer_.stop();
        return;
    }
    ++generation_;
    timer_.start();
    // Qt reports a refused timer only as id 0; isActive() is true all the same.
    if (timer_.timerId() <= 0) {
        throw std::runtime_error("Not enough timers available");
    }
}

void TRepeatTimer::DispatchTick(std::uint64_t generation) {
    if (enabled_ && generation == generation_) {
        onTick_();
    }
}

} // namespace ui
