#pragma once

#include <QString>

class QWidget;

namespace ui {

// Makes a screen reader say text at once when it is the new name or description of
// control and control has the keyboard focus, as a sighted user sees the change there.
// Call it after the change.
//
// Screen readers speak such a change from the event that reports it. Qt 6.4 reports it
// with a reference to the control where the new text belongs, which Orca cannot speak
// ("bad content sent to speak()"); there the text also appears to screen readers as a
// notification of the control, which they speak as it appears. Later Qt reports the text.
void SpeakChangeOfFocusedControl(QWidget& control, const QString& text);

} // namespace ui
