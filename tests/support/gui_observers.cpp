#include "tests/support/gui_observers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace testing_support {

using namespace std::chrono_literals;

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        QTest::qWait(2);
    }
    return true;
}

void ProcessEventsFor(std::chrono::milliseconds duration) {
    QTest::qWait(static_cast<int>(duration.count()));
}

void StartRepeating(QWidget& form1) {
    form1.findChild<QCheckBox*>("CheckBox1")->click();
    form1.findChild<QPushButton*>("Button1")->click();
}

void StopRepeating(QWidget& form1) {
    form1.findChild<QCheckBox*>("CheckBox1")->click();
}

TDatagramLog::TDatagramLog() {
    connect(&poll_, &QTimer::timeout, this, &TDatagramLog::Collect);
    poll_.setTimerType(Qt::PreciseTimer);
    poll_.start(1ms);
}

void TDatagramLog::Collect() {
    while (auto datagram = receiver_.TryReceive()) {
        arrivals_.push_back({std::move(*datagram), std::chrono::steady_clock::now()});
    }
}

TModalBoxWatcher::TModalBoxWatcher() {
    connect(&poll_, &QTimer::timeout, this, &TModalBoxWatcher::Poll);
    poll_.start(2ms);
}

std::size_t TModalBoxWatcher::OpenBoxCount() {
    const auto widgets = QApplication::topLevelWidgets();
    return static_cast<std::size_t>(std::count_if(widgets.begin(), widgets.end(), [](QWidget* w) {
        return qobject_cast<QMessageBox*>(w) != nullptr && w->isVisible();
    }));
}

void TModalBoxWatcher::Poll() {
    mostOpenAtOnce_ = std::max(mostOpenAtOnce_, OpenBoxCount());
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
        return;
    }
    std::erase_if(seen_, [](const QPointer<QMessageBox>& closed) { return closed.isNull(); });
    if (std::find(seen_.begin(), seen_.end(), box) == seen_.end()) {
        seen_.emplace_back(box);
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        boxes_.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                          ok != nullptr && box->defaultButton() == ok && box->escapeButton() == ok,
                          box->geometry().center()});
    }
    if (keepOpenUntil_ && !keepOpenUntil_()) {
        return;
    }
    box->button(QMessageBox::Ok)->click();
}

} // namespace testing_support
