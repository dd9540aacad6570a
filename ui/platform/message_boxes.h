#pragma once

#include <QString>

#include <string_view>

namespace ui {

// The text of the standard error box: the message, with "." added when its last byte
// sorts after "." ("Not all bytes sent." stays, "Not enough timers available" gains one).
QString ErrorBoxText(std::string_view message);

// The standard error box: modal, error icon, one "OK" button. Returns when it is closed.
void ShowErrorBox(std::string_view message);

// The plain message box: no icon, one "OK" button that Enter and Escape both press,
// centred on the screen. Returns when it is closed.
void ShowMessage(const QString& text);

} // namespace ui
