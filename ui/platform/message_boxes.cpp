#include "ui/platform/message_boxes.h"

#include "ui/platform/application_title.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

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

QWidget* OwnerOfABoxFor(QWidget* window) {
    if (window == nullptr) {
        return nullptr;
    }
    QWidget* openBox = QApplication::activeModalWidget();
    return openBox != nullptr ? openBox : window;
}

void ExecOkBox(QWidget* window, QMessageBox::Icon icon, const QString& text, bool centred) {
    QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::Ok, OwnerOfABoxFor(window));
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

QString ErrorBoxText(std::string_view message) {
    QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        text += u'.';
    }
    return text;
}

void ShowErrorBox(QWidget* window, std::string_view message) {
    ExecOkBox(window, QMessageBox::Critical, ErrorBoxText(message), false);
}

void ShowMessage(QWidget* window, const QString& text) {
    ExecOkBox(window, QMessageBox::NoIcon, text, true);
}

} // namespace ui
