#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>

namespace ui {

// The window's periodic timer. Starting it starts the period at that moment, so the first
// tick comes one period later. Each tick runs from a queued call of its own: the timer goes
// on ticking while a modal box that a tick opened runs its event loop. A tick still queued
// when the timer is stopped is dropped, even if it is started again before the tick runs.
class TRepeatTimer : public QObject {
    Q_OBJECT

public:
    TRepeatTimer(std::chrono::milliseconds period, std::function<void()> onTick,
                 QObject* parent = nullptr);

    // Returns false when the system gives no timer.
    bool Start();
    void Stop() noexcept;

private:
    void DispatchTick(std::uint64_t generation);

    QTimer timer_;
    std::function<void()> onTick_;
    // Counts the starts and stops, so a tick queued before a stop is dropped.
    std::uint64_t generation_ = 0;
};

} // namespace ui
