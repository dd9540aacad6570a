// Feeds arbitrary bytes to the address parser and the packet layout, and checks every
// result against the rules of the address format, written out again here on their own.
#include "wake/wake.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

int HexValue(unsigned char c) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    const unsigned char lower = (c >= 'A' && c <= 'F') ? static_cast<unsigned char>(c + 32) : c;
    const auto position = kDigits.find(static_cast<char>(lower));
    return position == std::string_view::npos ? -1 : static_cast<int>(position);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const wake::HardwareAddress address = wake::ParseHardwareAddress(text);
    const wake::WakePacket packet = wake::BuildWakePacket(address);

    std::size_t first = 0;
    std::size_t end = size;
    while (first < end && data[first] <= 0x20) {
        ++first;
    }
    while (end > first && data[end - 1] <= 0x20) {
        --end;
    }
    if (end - first != 17) {
        Require(address == wake::HardwareAddress{});
    } else {
        for (std::size_t i = 0; i < 6; ++i) {
            const int high = HexValue(data[first + 3 * i]);
            const int low = HexValue(data[first + 3 * i + 1]);
            const int expected = (high < 0 || low < 0) ? 0 : high * 16 + low;
            Require(address[i] == expected);
        }
    }

    for (std::size_t i = 0; i < 6; ++i) {
        Require(packet[i] == 0xFF);
    }
    for (std::size_t i = 6; i < packet.size(); ++i) {
        Require(packet[i] == address[(i - 6) % 6]);
    }
    return 0;
}
