#pragma once

#include <string>
#include <string_view>

// What every message box of the program is, whichever toolkit draws it.
namespace ui {

// The caption of every box: the executable's file name up to its first ".", with every
// character after the first lower-cased by lowerCase, the toolkit's own ("LanWake.exe" gives
// "Lanwake").
template <typename Char, typename LowerCase>
std::basic_string<Char> ApplicationTitle(std::basic_string_view<Char> fileName,
                                         LowerCase&& lowerCase) {
    const std::basic_string_view<Char> stem = fileName.substr(0, fileName.find(Char{'.'}));
    if (stem.empty()) {
        return {};
    }
    return std::basic_string<Char>(stem.substr(0, 1)) + lowerCase(stem.substr(1));
}

// Whom a box belongs to: the box open above the window when there is one, so that the new
// box opens above it; else the window. A box with no window (the window could not be made)
// belongs to nobody.
template <typename Window> Window OwnerOfABox(Window window, Window openBox) {
    if (window == nullptr) {
        return nullptr;
    }
    return openBox != nullptr ? openBox : window;
}

} // namespace ui
