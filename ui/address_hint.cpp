#include "ui/address_hint.h"

#include "ui/platform/latin1_text.h"
#include "wake/hardware_address.h"

namespace ui {
namespace {

// The address a packet for text would go out for, when text is not a well-formed address.
std::optional<QString> MalformedAddressTarget(QStringView text) {
    const std::string bytes = Latin1Bytes(text);
    if (wake::IsWellFormedHardwareAddress(bytes)) {
        return std::nullopt;
    }
    return QString::fromLatin1(wake::FormatHardwareAddress(wake::ParseHardwareAddress(bytes)));
}

} // namespace

std::optional<QString> AddressHint(QStringView text) {
    const auto target = MalformedAddressTarget(text);
    if (!target) {
        return std::nullopt;
    }
    return QStringLiteral("Not a well-formed address: a packet for %1 would be sent").arg(*target);
}

QString SpokenAddressHint(QStringView text) {
    const auto target = MalformedAddressTarget(text);
    if (!target) {
        return QStringLiteral("A well formed address of the computer to wake");
    }
    return QStringLiteral("Not a well formed address, the packet would be for %1")
        .arg(QString(*target).replace(u'-', u' '));
}

} // namespace ui
