#pragma once

#include <QStringView>

#include <string>

namespace ui {

// The 8-bit text that the wake library reads: one byte per character the user sees,
// Latin-1, with "?" for every character outside it (a character outside the Basic
// Multilingual Plane too, though Qt stores it as two UTF-16 units).
std::string Latin1Bytes(QStringView text);

} // namespace ui
