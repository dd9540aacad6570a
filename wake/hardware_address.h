#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace wake {

// Byte 0 is the first pair of hexadecimal digits in the text, byte 5 the last.
using HardwareAddress = std::array<std::uint8_t, 6>;

// Reads "00-11-22-33-44-55" with any separator byte. Never fails: a text that is not
// 17 bytes after trimming gives the all-zero address, and a pair that is not two
// hexadecimal digits gives a zero byte.
HardwareAddress ParseHardwareAddress(std::string_view text);

// True when ParseHardwareAddress reads every pair of text as written: 17 bytes after
// trimming, each pair two hexadecimal digits.
bool IsWellFormedHardwareAddress(std::string_view text);

// "00-11-22-33-44-55", in lower case.
std::string FormatHardwareAddress(const HardwareAddress& address);

} // namespace wake
