#include "ui/qt/platform/message_boxes.h"

#include "ui/message_box_rules.h"
#include "ui/qt/platform/application_title.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

namespace ui {
namespace {

void CentreOnScreen(QMessageBox& box) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    box.adjustSize();
    box.move(screen->availableGeometry().center() - box.rect().center());
}

// Some compositors (labwc, that of Raspberry Pi OS) give the keyboard to a window the box
// blocks when the user clicks it, and the box loses it: the window takes no keys while
// the box is open, so they would go nowhere. The box asks for the keyboard back, as X11
// window managers give it back themselves. Only from a window of the program: another
// program the user turns to keeps the keyboard.
void KeepTheKeyboard(QMessageBox& box) {
    QObject::connect(
        qGuiApp, &QGuiApplication::focusWindowChanged, &box,
        [&box](QWindow* focused) {
            if (focused != nullptr && focused != box.windowHandle() &&
                QApplication::activeModalWidget() == &box) {
                box.activateWindow();
            }
        },
        Qt::QueuedConnection);
}

void ExecOkBox(QWidget* window, QMessageBox::Icon icon, const QString& text, bool centred) {
    QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::Ok,
                    OwnerOfABox(window, QApplication::activeModalWidget()));
    KeepTheKeyboard(box);
    // Screen readers name the box with its text: they read a box's labels only when they
    // are not part of its name, and Orca 48 only those of three words or more ("p" is one).
    box.setAccessibleName(ApplicationTitle() + QStringLiteral(", ") + text);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    if (centred) {
        CentreOnScreen(box);
    }
    box.exec();
}

} // namespace

void ShowErrorBox(QWidget* window, const QString& text) {
    ExecOkBox(window, QMessageBox::Critical, text, false);
}

void ShowMessage(QWidget* window, const QString& text) {
    ExecOkBox(window, QMessageBox::NoIcon, text, true);
}

} // namespace ui
