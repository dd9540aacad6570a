#pragma once

#include <QString>

namespace ui {

// The caption of every message box: the executable's file name up to its first ".",
// with every character after the first in lower case ("LanWake.bin" gives "Lanwake").
QString ApplicationTitle(const QString& executablePath);

// The title of the running program.
QString ApplicationTitle();

} // namespace ui
