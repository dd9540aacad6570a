#pragma once

#include <QString>

class QWidget;

namespace ui {

// Every box belongs to a window: it is the window's transient child or, when a box is
// open over the window already, that box's, so that every window manager and compositor
// keeps it above them. A box without a window (nullptr) stands alone.

// The standard error box: modal, error icon, one "OK" button. Returns when it is closed.
void ShowErrorBox(QWidget* window, const QString& text);

// The plain message box: no icon, one "OK" button that Enter and Escape both press,
// centred on the screen where the desktop lets programs place their windows. Returns when
// it is closed.
void ShowMessage(QWidget* window, const QString& text);

} // namespace ui
