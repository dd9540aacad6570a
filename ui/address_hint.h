#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace ui {

// What the address field tells its user when the text is not a well-formed address:
// which address a packet would go out for. Nothing when the text is well formed.
std::optional<QString> AddressHint(QStringView text);

// What a screen reader says of the address field after its name, role and text: whether
// the text is a well-formed address and, when it is not, which address a packet would go
// out for. Without the punctuation that screen readers read out as words ("dash",
// "colon"), so it takes a few seconds at most.
QString SpokenAddressHint(QStringView text);

} // namespace ui
