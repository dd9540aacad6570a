#pragma once

#include "wake/hardware_address.h"
#include "wake/socket_api.h"
#include "wake/socket_error.h"
#include "wake/wake_packet.h"

#include <cstdint>
#include <string_view>

namespace wake {

inline constexpr std::string_view kBroadcastHost = "255.255.255.255";
inline constexpr std::uint16_t kWakePort = 32767;

// Broadcasts the wake-up packet for the address in text once, from a UDP endpoint that
// lives only for this call. Throws TSocketError on any failure.
void SendWakePacket(std::string_view text);
void SendWakePacket(std::string_view text, TSocketApi& sockets);

} // namespace wake
