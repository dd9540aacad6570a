#include "tests/support/gui_observers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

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

bool CompositorPlacesWindows() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

namespace {

// What the platform plugin says on the desktop's activation of window (none: of another
// program's), as Qt 6.4 and later versions name it.
void ReportActivation(QWindow* window) {
    using Delivery = QWindowSystemInterface::SynchronousDelivery;
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    QWindowSystemInterface::handleFocusWindowChanged<Delivery>(window, Qt::ActiveWindowFocusReason);
#else
    QWindowSystemInterface::handleWindowActivated<Delivery>(window, Qt::ActiveWindowFocusReason);
#endif
}

} // namespace

void ActivateAsTheDesktopDoes(QWidget& window) {
    ReportActivation(window.windowHandle());
}

void DeactivateAsTheDesktopDoes() {
    ReportActivation(nullptr);
}

bool ShowActive(QWidget& window) {
    window.show();
    if (CompositorPlacesWindows()) {
        if (!QTest::qWaitForWindowExposed(&window)) {
            return false;
        }
        ActivateAsTheDesktopDoes(window);
        return WaitUntil([&] { return QApplication::activeWindow() == &window; }, 5s);
    }
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

namespace {

// Longer than Qt's frame-callback thread takes for its last steps, even on a busy machine.
constexpr auto kFrameCallbackTail = 100ms;

class TUpdateRequestAction : public QObject {
public:
    TUpdateRequestAction(QWindow& window, std::function<void()> action)
        : QObject(&window)
        , action_(std::move(action)) {
        window.installEventFilter(this);
        window.requestUpdate();
    }

private:
    bool eventFilter(QObject* window, QEvent* event) override {
        if (event->type() != QEvent::UpdateRequest) {
            return false;
        }
        window->removeEventFilter(this);
        // Never from within the delivery: Qt 6.11 goes on with the platform window's
        // update timer after the filter, and crashes on a window hidden meanwhile.
        QTimer::singleShot(CompositorPlacesWindows() ? kFrameCallbackTail : 0ms, this, [this] {
            deleteLater();
            std::exchange(action_, {})();
        });
        return true;
    }

    std::function<void()> action_;
};

} // namespace

void AfterItsLastFrame(QWidget& window, std::function<void()> action) {
    new TUpdateRequestAction(*window.windowHandle(), std::move(action));
}

namespace {

QPlatformAccessibility& PlatformAccessibility() {
    return *QGuiApplicationPrivate::platformIntegration()->accessibility();
}

} // namespace

TActiveAccessibility::TActiveAccessibility()
    : wasActive_(PlatformAccessibility().isActive()) {
    PlatformAccessibility().setActive(true);
}

TActiveAccessibility::~TActiveAccessibility() {
    PlatformAccessibility().setActive(wasActive_);
}

void CloseAsTheDesktopDoes(QWidget& window) {
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window.windowHandle());
}

void StartRepeating(QWidget& form1) {
    form1.findChild<QCheckBox*>("CheckBox1")->click();
    form1.findChild<QPushButton*>("Button1")->click();
}

void StopRepeating(QWidget& form1) {
    form1.findChild<QCheckBox*>("CheckBox1")->click();
}

TModalBoxWatcher::TModalBoxWatcher(QObject* parent)
    : QObject(parent) {
    connect(&poll_, &QTimer::timeout, this, &TModalBoxWatcher::Poll);
    poll_.start(2ms);
}

void TModalBoxWatcher::KeepOpenUntil(std::function<bool()> condition,
                                     std::chrono::milliseconds timeout) {
    keepOpenUntil_ = std::move(condition);
    keepOpenDeadline_ = std::chrono::steady_clock::now() + timeout;
    seenWhileKeptOpen_.reset();
}

std::size_t TModalBoxWatcher::OpenBoxCount() {
    const auto widgets = QApplication::topLevelWidgets();
    return static_cast<std::size_t>(std::count_if(widgets.begin(), widgets.end(), [](QWidget* w) {
        return qobject_cast<QMessageBox*>(w) != nullptr && w->isVisible();
    }));
}

namespace {

QString OwnerOf(const QMessageBox& box) {
    const QWindow* owner = box.windowHandle()->transientParent();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (owner == nullptr || window->windowHandle() != owner) {
            continue;
        }
        if (auto* ownerBox = qobject_cast<QMessageBox*>(window)) {
            return "the box " + ownerBox->text();
        }
        return window->objectName();
    }
    return {};
}

} // namespace

bool TModalBoxWatcher::KeepOpen() {
    if (!keepOpenUntil_ || seenWhileKeptOpen_) {
        return false;
    }
    if (keepOpenUntil_()) {
        seenWhileKeptOpen_ = seenCount_;
        return false;
    }
    if (std::chrono::steady_clock::now() >= keepOpenDeadline_) {
        ADD_FAILURE() << "a box was still kept open at the watcher's deadline";
        return false;
    }
    return true;
}

void TModalBoxWatcher::Poll() {
    mostOpenAtOnce_ = std::max(mostOpenAtOnce_, OpenBoxCount());
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
        return;
    }
    const auto forgetClosed = [](const QPointer<QMessageBox>& closed) {
        return closed.isNull();
    };
    std::erase_if(seen_, forgetClosed);
    std::erase_if(closing_, forgetClosed);
    std::erase_if(drawing_, forgetClosed);
    if (std::find(seen_.begin(), seen_.end(), box) == seen_.end()) {
        seen_.emplace_back(box);
        ++seenCount_;
        if (keepRecords_) {
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            boxes_.push_back(
                {box->windowTitle(), box->text(), box->accessibleName(), box->icon(),
                 box->standardButtons(),
                 ok != nullptr && box->defaultButton() == ok && box->escapeButton() == ok,
                 box->geometry().center(), OwnerOf(*box)});
        }
        if (onEachBox_) {
            onEachBox_(*box);
        }
    }
    if (KeepOpen() || std::find(drawing_.begin(), drawing_.end(), box) != drawing_.end()) {
        return;
    }
    if (!CompositorPlacesWindows()) {
        Close(*box);
        return;
    }
    // On Wayland, a box closed as soon as it appears may be one whose first frame Qt
    // still handles: it is closed after its last frame, unless the watcher is gone by then.
    drawing_.emplace_back(box);
    AfterItsLastFrame(*box, [this, watching = QPointer(&poll_), drawn = QPointer(box)] {
        if (watching == nullptr) {
            return;
        }
        std::erase(drawing_, drawn);
        if (drawn != nullptr) {
            Close(*drawn);
        }
    });
}

void TModalBoxWatcher::Close(QMessageBox& box) {
    const bool triedBefore = std::find(closing_.begin(), closing_.end(), &box) != closing_.end();
    if (close_ && !triedBefore) {
        closing_.emplace_back(&box);
        close_(box);
        return;
    }
    notClosedByCloser_ += triedBefore ? 1 : 0;
    box.button(QMessageBox::Ok)->click();
}

} // namespace testing_support
