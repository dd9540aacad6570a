#include "bench/plain_wake_packet.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace bench {
namespace {

constexpr std::array<std::int8_t, 256> kDigitValues = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int digit = 0; digit < 10; ++digit) {
        values['0' + digit] = static_cast<std::int8_t>(digit);
    }
    for (int letter = 0; letter < 6; ++letter) {
        values['a' + letter] = static_cast<std::int8_t>(10 + letter);
        values['A' + letter] = static_cast<std::int8_t>(10 + letter);
    }
    return values;
}();

int DigitValue(char digit) {
    return kDigitValues[static_cast<unsigned char>(digit)];
}

} // namespace

wake::WakePacket PlainParseAndBuild(std::string_view text) {
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && static_cast<unsigned char>(text[first]) <= 0x20) {
        ++first;
    }
    while (end > first && static_cast<unsigned char>(text[end - 1]) <= 0x20) {
        --end;
    }
    wake::HardwareAddress address{};
    if (end - first == 17) {
        for (std::size_t i = 0; i < address.size(); ++i) {
            const int high = DigitValue(text[first + 3 * i]);
            const int low = DigitValue(text[first + 3 * i + 1]);
            address[i] = (high < 0 || low < 0) ? 0 : static_cast<std::uint8_t>(high * 16 + low);
        }
    }

    wake::WakePacket packet;
    std::memset(packet.data(), 0xFF, 6);
    for (std::size_t copy = 0; copy < 16; ++copy) {
        std::memcpy(packet.data() + 6 + 6 * copy, address.data(), address.size());
    }
    return packet;
}

} // namespace bench
