#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace ui {

// What the address field tells its user when the text is not a well-formed address:
// which address a packet would go out for. Nothing when the text is well formed.
std::optional<QString> AddressHint(QStringView text);

} // namespace ui
