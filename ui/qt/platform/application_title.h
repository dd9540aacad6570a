#pragma once

#include <QString>

namespace ui {

// The caption of every message box (ui/message_box_rules.h) for the executable at
// executablePath.
QString ApplicationTitle(const QString& executablePath);

// The title of the running program.
QString ApplicationTitle();

} // namespace ui
