#pragma once

#include <string>
#include <string_view>

namespace ui {

// The 8-bit text that the wake library reads, from the UTF-16 text of a text field: one
// byte per character the user sees, Latin-1, with "?" for every character outside it (a
// character outside the Basic Multilingual Plane too, which UTF-16 stores as two units).
std::string Latin1Bytes(std::u16string_view text);

} // namespace ui
