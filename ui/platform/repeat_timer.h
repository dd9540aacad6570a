#pragma once

#include <QObject>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace ui {

// A periodic timer for repeated sends. Enabling it starts the period at that moment, so
// the first tick comes one period later. Each tick runs the tick handler through the
// event handler boundary, from its own queued call: the timer goes on ticking while a
// modal box opened by a tick runs its event loop.
//
// Boxes opened for ticks are bounded, so they do not pile up when nobody closes them:
// at most one message box and, above it, one error box. No failure hides behind an open
// message box, since a message says nothing about the ticks after it.
class TRepeatTimer : public QObject {
    Q_OBJECT

public:
    // The boxes belong to window, which owns the timer.
    TRepeatTimer(std::chrono::milliseconds period, std::function<void()> onTick,
                 QWidget* window = nullptr);

    bool Enabled() const { return enabled_; }

    // Throws "Not enough timers available" when the system gives no timer; the timer
    // then still counts as enabled.
    void SetEnabled(bool enabled);

    // Shows text in the plain message box for this tick, unless a box of an earlier tick,
    // message or error, is still open.
    void ShowTickMessage(const QString& text);

private:
    void DispatchTick(std::uint64_t generation);
    // Shows the failure of this tick in the standard error box, unless the error box of
    // an earlier tick is still open.
    void ShowTickError(const std::string& message);

    QWidget* const window_;
    QTimer timer_;
    std::function<void()> onTick_;
    bool enabled_ = false;
    bool messageBoxOpen_ = false;
    bool errorBoxOpen_ = false;
    // Counts the times the timer was enabled, so a tick queued before a stop is dropped.
    std::uint64_t generation_ = 0;
};

} // namespace ui
