/*
 * Hands out fixed datagrams of 102 bytes each: six bytes of ff, then one six-byte address sixteen
 * times. Each is decoded from hexadecimal text on the first call and kept until the process ends,
 * so the returned references stay valid and later calls decode nothing.
 */
#include "tests/support/expected_packets.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace testing_support {
namespace {

// Bytes from hexadecimal text ("ff00..."), read here rather than by the parser under test.
Datagram HexBytes(std::string_view hex) {
    // Checked first because substr would hand over a lone last digit and stoul would accept it:
    // "fff" would become ff 0f instead of an error.
    if (hex.size() % 2 != 0) {
        throw std::invalid_argument("odd number of hexadecimal digits");
    }
    Datagram bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        // Base 16 for two digits gives at most 255, so the cast loses nothing: "4f" becomes 79.
        bytes.push_back(
            static_cast<std::uint8_t>(std::stoul(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

} // namespace

const Datagram& PacketFor001122334455() {
    // Initialised once, even when threads make the first call together. The joined literals hold
    // 12 + 4 * 48 = 204 digits, hence 102 bytes.
    static const Datagram packet = HexBytes("ffffffffffff"
                                            "001122334455001122334455001122334455001122334455"
                                            "001122334455001122334455001122334455001122334455"
                                            "001122334455001122334455001122334455001122334455"
                                            "001122334455001122334455001122334455001122334455");
    return packet;
}

const Datagram& PacketFor001b213a4f5c() {
    static const Datagram packet = HexBytes("ffffffffffff"
                                            "001b213a4f5c001b213a4f5c001b213a4f5c001b213a4f5c"
                                            "001b213a4f5c001b213a4f5c001b213a4f5c001b213a4f5c"
                                            "001b213a4f5c001b213a4f5c001b213a4f5c001b213a4f5c"
                                            "001b213a4f5c001b213a4f5c001b213a4f5c001b213a4f5c");
    return packet;
}

const Datagram& PacketForTheZeroAddress() {
    static const Datagram packet = HexBytes("ffffffffffff"
                                            "000000000000000000000000000000000000000000000000"
                                            "000000000000000000000000000000000000000000000000"
                                            "000000000000000000000000000000000000000000000000"
                                            "000000000000000000000000000000000000000000000000");
    return packet;
}

} // namespace testing_support
