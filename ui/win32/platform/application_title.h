#pragma once

#include <string>
#include <string_view>

namespace ui {

// The caption of every message box: the executable's file name up to its first ".",
// with every character after the first in lower case ("C:\Tools\LanWake.exe" gives
// "Lanwake").
std::wstring ApplicationTitle(std::wstring_view executablePath);

// The title of the running program.
std::wstring ApplicationTitle();

} // namespace ui
