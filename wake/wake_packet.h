#pragma once

#include "wake/hardware_address.h"

#include <array>
#include <cstdint>

namespace wake {

// Six bytes 0xFF, then the address sixteen times: nothing before, nothing after.
using WakePacket = std::array<std::uint8_t, 102>;

WakePacket BuildWakePacket(const HardwareAddress& address);

} // namespace wake
