#pragma once

#include <string>
#include <string_view>

namespace ui {

// The caption of every message box (ui/message_box_rules.h) for the executable at
// executablePath.
std::wstring ApplicationTitle(std::wstring_view executablePath);

// The title of the running program.
std::wstring ApplicationTitle();

} // namespace ui
