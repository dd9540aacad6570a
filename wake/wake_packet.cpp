#include "wake/wake_packet.h"

#include <bit>
#include <cstring>

namespace wake {
namespace {

constexpr std::size_t kSyncLength = 6;
constexpr std::size_t kAddressRepeats = 16;
constexpr std::size_t kCopiesLength = kAddressRepeats * std::tuple_size_v<HardwareAddress>;

static_assert(std::tuple_size_v<WakePacket> == kSyncLength + kCopiesLength);

// The address repeats every 6 bytes, so every 24 bytes the same three 8-byte words come
// back: twelve word stores lay out the copies, straight from registers.
void LayOutCopiesInWords(const HardwareAddress& address, std::uint8_t* copies) {
    // Read byte by byte: callers often store an address just returned to them one byte at
    // a time, and a wider load of such bytes waits for the stores to drain.
    std::uint64_t a = 0; // byte 0 lowest
    for (std::size_t i = 0; i < address.size(); ++i) {
        a |= std::uint64_t{address[i]} << (8 * i);
    }
    const std::uint64_t word0 = a | a << 48;       // bytes 0 1 2 3 4 5 0 1
    const std::uint64_t word1 = a >> 16 | a << 32; // bytes 2 3 4 5 0 1 2 3
    const std::uint64_t word2 = a >> 32 | a << 16; // bytes 4 5 0 1 2 3 4 5
    constexpr std::size_t kWord = sizeof(std::uint64_t);
    for (std::uint8_t* out = copies; out != copies + kCopiesLength; out += 3 * kWord) {
        std::memcpy(out, &word0, kWord);
        std::memcpy(out + kWord, &word1, kWord);
        std::memcpy(out + 2 * kWord, &word2, kWord);
    }
}

} // namespace

WakePacket BuildWakePacket(const HardwareAddress& address) {
    WakePacket packet; // every byte is written below
    std::memset(packet.data(), 0xFF, kSyncLength);
    std::uint8_t* const copies = packet.data() + kSyncLength;
    if constexpr (std::endian::native == std::endian::little) {
        LayOutCopiesInWords(address, copies);
    } else {
        for (std::size_t i = 0; i < kCopiesLength; ++i) {
            copies[i] = address[i % address.size()];
        }
    }
    return packet;
}

} // namespace wake
