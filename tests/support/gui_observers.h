#pragma once

#include "tests/support/udp_receiver.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <vector>

namespace testing_support {

// Processes events until condition holds or timeout passes; returns the condition.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// Processes events for the whole of duration.
void ProcessEventsFor(std::chrono::milliseconds duration);

// Ticks the repeat box and presses "Start", as a user does; StopRepeating unticks it.
void StartRepeating(QWidget& form1);
void StopRepeating(QWidget& form1);

// Collects the datagrams that arrive on the wake-up port, with their arrival times,
// from a timer of its own: it goes on collecting inside the nested event loops of
// modal boxes.
class TDatagramLog : public QObject {
public:
    struct Arrival {
        Datagram bytes;
        std::chrono::steady_clock::time_point time;
    };

    TDatagramLog();

    const std::vector<Arrival>& Arrivals() const { return arrivals_; }
    std::size_t Count() const { return arrivals_.size(); }

private:
    void Collect();

    TUdpReceiver receiver_;
    QTimer poll_;
    std::vector<Arrival> arrivals_;
};

// Records every message box that becomes the active modal widget and, by default, closes
// it at once through its "OK" button. KeepOpenUntil leaves boxes open until a condition
// holds. Works from a timer of its own, so it sees boxes opened inside nested loops.
class TModalBoxWatcher : public QObject {
public:
    struct SeenBox {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        bool okIsDefaultAndEscape;
        QPoint centre;
    };

    TModalBoxWatcher();

    void KeepOpenUntil(std::function<bool()> condition) { keepOpenUntil_ = std::move(condition); }

    const std::vector<SeenBox>& Boxes() const { return boxes_; }
    std::size_t MostOpenAtOnce() const { return mostOpenAtOnce_; }
    static std::size_t OpenBoxCount();

private:
    void Poll();

    QTimer poll_;
    std::vector<SeenBox> boxes_;
    std::vector<QPointer<QMessageBox>> seen_;
    std::function<bool()> keepOpenUntil_;
    std::size_t mostOpenAtOnce_ = 0;
};

} // namespace testing_support
