#include "ui/qt/platform/repeat_timer.h"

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

bool TRepeatTimer::Start() {
    ++generation_;
    timer_.start();
    // Qt reports a refused timer only as id 0; isActive() is true all the same.
    return timer_.timerId() > 0;
}

void TRepeatTimer::Stop() noexcept {
    ++generation_;
    timer_.stop();
}

void TRepeatTimer::DispatchTick(std::uint64_t generation) {
    if (generation == generation_) {
        onTick_();
    }
}

} // namespace ui
