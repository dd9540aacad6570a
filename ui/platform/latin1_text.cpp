#include "ui/platform/latin1_text.h"

#include <QList>

namespace ui {

std::string Latin1Bytes(QStringView text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const char32_t codePoint : text.toUcs4()) {
        bytes += codePoint <= 0xFF ? static_cast<char>(codePoint) : '?';
    }
    return bytes;
}

} // namespace ui
