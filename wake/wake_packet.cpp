#include "wake/wake_packet.h"

#include <algorithm>

namespace wake {
namespace {

constexpr std::size_t kSyncLength = 6;
constexpr std::size_t kAddressRepeats = 16;

static_assert(std::tuple_size_v<WakePacket> ==
              kSyncLength + kAddressRepeats * std::tuple_size_v<HardwareAddress>);

} // namespace

WakePacket BuildWakePacket(const HardwareAddress& address) {
    WakePacket packet{};
    auto out = std::fill_n(packet.begin(), kSyncLength, std::uint8_t{0xFF});
    for (std::size_t repeat = 0; repeat < kAddressRepeats; ++repeat) {
        out = std::copy(address.begin(), address.end(), out);
    }
    return packet;
}

} // namespace wake
