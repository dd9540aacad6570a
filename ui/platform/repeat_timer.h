#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>

namespace ui {

// A periodic timer for repeated sends. Enabling it starts the period at that moment, so
// the first tick comes one period later. Each tick runs the tick handler through the
// event handler boundary, from its own queued call: the timer goes on ticking while a
// modal box opened by a tick runs its event loop.
class TRepeatTimer : public QObject {
    Q_OBJECT

public:
    TRepeatTimer(std::chrono::milliseconds period, std::function<void()> onTick,
                 QObject* parent = nullptr);

    bool Enabled() const { return enabled_; }

    // Throws "Not enough timers available" when the system gives no timer; the timer
    // then still counts as enabled.
    void SetEnabled(bool enabled);

    // Runs showBox, which opens a modal box for a tick, unless a box opened that way by
    // an earlier tick is still open. Boxes do not pile up when nobody closes them.
    void ShowTickBox(const std::function<void()>& showBox);

private:
    void DispatchTick(std::uint64_t generation);

    QTimer timer_;
    std::function<void()> onTick_;
    bool enabled_ = false;
    bool tickBoxOpen_ = false;
    // Counts the times the timer was enabled, so a tick queued before a stop is dropped.
    std::uint64_t generation_ = 0;
};

} // namespace ui
