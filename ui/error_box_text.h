#pragma once

#include <string>
#include <string_view>

namespace ui {

// The text of the standard error box: the message, with "." added when its last byte
// sorts after "." ("Not all bytes sent." stays, "Not enough timers available" gains one).
std::string ErrorBoxText(std::string_view message);

} // namespace ui
