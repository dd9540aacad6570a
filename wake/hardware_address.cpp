#include "wake/hardware_address.h"

#include <cstddef>
#include <optional>

namespace wake {
namespace {

constexpr std::size_t kAddressTextLength = 17;
constexpr std::size_t kPairStride = 3;

// Every byte up to and including the blank counts as white space, control bytes too.
constexpr bool IsTrimmable(char byte) {
    return static_cast<unsigned char>(byte) <= 0x20;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsTrimmable(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsTrimmable(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Hand-written on purpose: the library parsers accept signs, blanks and "0x" prefixes,
// which the address format refuses.
constexpr std::optional<std::uint8_t> HexDigitValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return static_cast<std::uint8_t>(digit - '0');
    }
    if (digit >= 'a' && digit <= 'f') {
        return static_cast<std::uint8_t>(digit - 'a' + 10);
    }
    if (digit >= 'A' && digit <= 'F') {
        return static_cast<std::uint8_t>(digit - 'A' + 10);
    }
    return std::nullopt;
}

constexpr std::uint8_t PairValueOrZero(char high, char low) {
    const auto highValue = HexDigitValue(high);
    const auto lowValue = HexDigitValue(low);
    if (!highValue || !lowValue) {
        return 0;
    }
    return static_cast<std::uint8_t>(*highValue << 4 | *lowValue);
}

} // namespace

bool IsWellFormedHardwareAddress(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    if (trimmed.size() != kAddressTextLength) {
        return false;
    }
    for (std::size_t pair = 0; pair < trimmed.size(); pair += kPairStride) {
        if (!HexDigitValue(trimmed[pair]) || !HexDigitValue(trimmed[pair + 1])) {
            return false;
        }
    }
    return true;
}

std::string FormatHardwareAddress(const HardwareAddress& address) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : address) {
        if (!text.empty()) {
            text += '-';
        }
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

HardwareAddress ParseHardwareAddress(std::string_view text) {
    HardwareAddress address{};
    const std::string_view trimmed = Trim(text);
    if (trimmed.size() != kAddressTextLength) {
        return address;
    }
    for (std::size_t i = 0; i < address.size(); ++i) {
        const std::size_t pair = i * kPairStride;
        address[i] = PairValueOrZero(trimmed[pair], trimmed[pair + 1]);
    }
    return address;
}

} // namespace wake
