#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace wake {

// Byte 0 is the first pair of hexadecimal digits in the text, byte 5 the last.
using HardwareAddress = std::array<std::uint8_t, 6>;

// Reads "00-11-22-33-44-55" with any separator byte. Never fails: a text that is not
// 17 bytes after trimming gives the all-zero address, and a pair that is not two
// hexadecimal digits gives a zero byte.
HardwareAddress ParseHardwareAddress(std::string_view text);

} // namespace wake
