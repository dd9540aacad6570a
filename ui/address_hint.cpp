#include "ui/address_hint.h"

#include "wake/hardware_address.h"

#include <algorithm>
#include <optional>

namespace ui {
namespace {

// The address a packet for text would go out for, when text is not a well-formed address.
std::optional<std::string> MalformedAddressTarget(std::string_view text) {
    if (wake::IsWellFormedHardwareAddress(text)) {
        return std::nullopt;
    }
    return wake::FormatHardwareAddress(wake::ParseHardwareAddress(text));
}

} // namespace

std::string AddressHint(std::string_view text) {
    const auto target = MalformedAddressTarget(text);
    if (!target) {
        return {};
    }
    return "Not a well-formed address: a packet for " + *target + " would be sent";
}

std::string SpokenAddressHint(std::string_view text) {
    auto target = MalformedAddressTarget(text);
    if (!target) {
        return "A well formed address of the computer to wake";
    }
    std::replace(target->begin(), target->end(), '-', ' ');
    return "Not a well formed address, the packet would be for " + *target;
}

} // namespace ui
