#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>

namespace ui {

// The window's periodic timer. Enabling it starts the period at that moment, so the first
// tick comes one period later. Each tick runs from a queued call of its own: the timer goes
// on ticking while a modal box that a tick opened runs its event loop. A tick still queued
// when the timer is switched off is dropped.
class TRepeatTimer : public QObject {
    Q_OBJECT

public:
    TRepeatTimer(std::chrono::milliseconds period, std::function<void()> onTick,
                 QObject* parent = nullptr);

    bool Enabled() const { return enabled_; }

    // Throws "Not enough timers available" when the system gives no timer; the timer
    // then still counts as enabled.
    void SetEnabled(bool enabled);

private:
    void DispatchTick(std::uint64_t generation);

    QTimer timer_;
    std::function<void()> onTick_;
    bool enabled_ = false;
    // Counts the times the timer was enabled, so a tick queued before a stop is dropped.
    std::uint64_t generation_ = 0;
};

} // namespace ui
