#include "ui/address_hint.h"

#include "ui/platform/latin1_text.h"
#include "wake/hardware_address.h"

namespace ui {

std::optional<QString> AddressHint(QStringView text) {
    const std::string bytes = Latin1Bytes(text);
    if (wake::IsWellFormedHardwareAddress(bytes)) {
        return std::nullopt;
    }
    const std::string address = wake::FormatHardwareAddress(wake::ParseHardwareAddress(bytes));
    return QStringLiteral("Not a well-formed address: a packet for %1 would be sent")
        .arg(QString::fromLatin1(address));
}

} // namespace ui
