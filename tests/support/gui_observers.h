#pragma once

#include "tests/support/qt_printers.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace testing_support {

// Processes events until condition holds or timeout passes; returns the condition.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// Processes events for the whole of duration.
void ProcessEventsFor(std::chrono::milliseconds duration);

// True where the compositor, not the program, places and activates windows (Wayland): a
// box can ask to be centred on the screen, and a window to be active, but only the
// compositor decides.
bool CompositorPlacesWindows();

// Shows window and makes it the active window, which takes the keyboard. Where the
// compositor decides (see above), Qt is told what the compositor tells it when the
// user clicks the window. Returns false when the window did not come up.
bool ShowActive(QWidget& window);

// Runs action from the event loop once Qt is done with window's last frame: at the
// window's next update request (the request itself is dropped), which Qt delivers only
// when no frame callback of the window is pending, and on Wayland a while after it. Qt
// 6.4's Wayland client handles frame callbacks on a thread of its own; a window hidden
// or destroyed while that thread still handles one makes the process abort
// (wl_proxy_unref: refcount), or leaves the thread waiting forever on a lock gone with
// the window, and no window gets a frame again. The thread hands the update request on
// before its last steps, which the while leaves it. A window that a test has drawn is
// hidden, closed or destroyed from here.
void AfterItsLastFrame(QWidget& window, std::function<void()> action);

// Makes Qt report to screen readers while it lives, as when one is running: Qt tells
// them nothing otherwise.
class TActiveAccessibility {
public:
    TActiveAccessibility();
    ~TActiveAccessibility();

    TActiveAccessibility(const TActiveAccessibility&) = delete;
    TActiveAccessibility& operator=(const TActiveAccessibility&) = delete;

private:
    bool wasActive_;
};

// Tells Qt, at once, that the desktop gave window the keyboard, as a compositor does
// when the user clicks it, whether or not the program lets it take keys.
void ActivateAsTheDesktopDoes(QWidget& window);

// Tells Qt, at once, that the desktop gave the keyboard to another program, as when the
// user turns to one.
void DeactivateAsTheDesktopDoes();

// Asks window to close as a window manager or a compositor does when the user clicks its
// close button.
void CloseAsTheDesktopDoes(QWidget& window);

// Ticks the repeat box and presses "Start", as a user does; StopRepeating unticks it.
void StartRepeating(QWidget& form1);
void StopRepeating(QWidget& form1);

// Records every message box that becomes the active modal widget and, by default, closes
// it at once through its "OK" button. Works from a timer of its own, so it sees boxes
// opened inside nested loops.
class TModalBoxWatcher : public QObject {
public:
    struct SeenBox {
        QString title;
        QString text;
        QString accessibleName; // what screen readers call the box
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        bool okIsDefaultAndEscape;
        QPoint centre;
        // The window the box belongs to, which window managers keep it above: "Form1",
        // "the box p" for a box of that text, or nothing.
        QString owner;
    };

    explicit TModalBoxWatcher(QObject* parent = nullptr);

    // Leaves boxes open until condition holds, but no longer than timeout: a test that
    // waits under an open box then fails within seconds instead of hanging.
    void KeepOpenUntil(std::function<bool()> condition,
                       std::chrono::milliseconds timeout = std::chrono::seconds(20));

    // Runs for every new box, once, as soon as it is seen.
    void OnEachBox(std::function<void(QMessageBox&)> action) { onEachBox_ = std::move(action); }

    // Closes boxes with close in place of a click on "OK". A box that close leaves open is
    // closed through "OK" and counted in NotClosedByCloser.
    void CloseWith(std::function<void(QMessageBox&)> close) { close_ = std::move(close); }

    // Counts boxes without keeping a record of each, for a soak that measures the memory
    // the program holds: Boxes() then stays empty, and SeenCount() counts.
    void KeepNoRecords() { keepRecords_ = false; }

    const std::vector<SeenBox>& Boxes() const { return boxes_; }
    std::size_t SeenCount() const { return seenCount_; }
    std::size_t MostOpenAtOnce() const { return mostOpenAtOnce_; }
    // How many boxes had been seen when the condition of KeepOpenUntil first held, after
    // which boxes close again: the boxes a test kept open, without the next tick's.
    std::optional<std::size_t> SeenWhileKeptOpen() const { return seenWhileKeptOpen_; }
    std::size_t NotClosedByCloser() const { return notClosedByCloser_; }
    static std::size_t OpenBoxCount();

private:
    void Poll();
    bool KeepOpen();
    // Closes box with the closer, or through "OK" when the closer did not close it.
    void Close(QMessageBox& box);

    QTimer poll_;
    std::vector<SeenBox> boxes_;
    std::vector<QPointer<QMessageBox>> seen_;
    std::vector<QPointer<QMessageBox>> closing_;
    std::vector<QPointer<QMessageBox>> drawing_; // to be closed once drawn
    std::function<bool()> keepOpenUntil_;
    std::chrono::steady_clock::time_point keepOpenDeadline_;
    std::optional<std::size_t> seenWhileKeptOpen_;
    std::function<void(QMessageBox&)> onEachBox_;
    std::function<void(QMessageBox&)> close_;
    bool keepRecords_ = true;
    std::size_t seenCount_ = 0;
    std::size_t mostOpenAtOnce_ = 0;
    std::size_t notClosedByCloser_ = 0;
};

} // namespace testing_support
