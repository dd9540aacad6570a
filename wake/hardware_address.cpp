#include "wake/hardware_address.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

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

constexpr std::uint8_t kNotADigit = 0xFF;

// The value of every byte as a hexadecimal digit. A table of its own on purpose: the
// library parsers accept signs, blanks and "0x" prefixes, which the address refuses.
constexpr std::array<std::uint8_t, 256> kDigitValues = [] {
    std::array<std::uint8_t, 256> values{};
    values.fill(kNotADigit);
    for (std::uint8_t digit = 0; digit < 10; ++digit) {
        values['0' + digit] = digit;
    }
    for (std::uint8_t letter = 0; letter < 6; ++letter) {
        values['a' + letter] = static_cast<std::uint8_t>(10 + letter);
        values['A' + letter] = static_cast<std::uint8_t>(10 + letter);
    }
    return values;
}();

constexpr std::uint8_t DigitValue(char digit) {
    return kDigitValues[static_cast<unsigned char>(digit)];
}

constexpr std::uint8_t PairValueOrZero(char high, char low) {
    const std::uint8_t highValue = DigitValue(high);
    const std::uint8_t lowValue = DigitValue(low);
    if ((highValue | lowValue) > 0x0F) { // one of them is not a digit
        return 0;
    }
    return static_cast<std::uint8_t>(highValue << 4 | lowValue);
}

} // namespace

bool IsWellFormedHardwareAddress(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    if (trimmed.size() != kAddressTextLength) {
        return false;
    }
    for (std::size_t pair = 0; pair < trimmed.size(); pair += kPairStride) {
        if (DigitValue(trimmed[pair]) == kNotADigit ||
            DigitValue(trimmed[pair + 1]) == kNotADigit) {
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
    const std::string_view trimmed = Trim(text);
    // Pair i, placed where byte i of the address lies in memory.
    const auto pair = [trimmed](std::size_t i) -> std::uint64_t {
        const std::uint64_t value =
            PairValueOrZero(trimmed[i * kPairStride], trimmed[i * kPairStride + 1]);
        return value << (std::endian::native == std::endian::little ? 8 * i : 56 - 8 * i);
    };
    const std::uint64_t bytes = trimmed.size() != kAddressTextLength
                                    ? 0
                                    : pair(0) | pair(1) | pair(2) | pair(3) | pair(4) | pair(5);
    // One word copied out on one path lets the compiler hand the address back in a
    // register; built byte by byte, it goes through memory and costs half the time.
    HardwareAddress address;
    std::memcpy(address.data(), &bytes, address.size());
    return address;
}

} // namespace wake
