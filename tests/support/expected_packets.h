#pragma once

#include "tests/support/udp_receiver.h"

#include <string_view>

namespace testing_support {

// Bytes from hexadecimal text ("ff00..."), read here rather than by the parser under test.
Datagram HexBytes(std::string_view hex);

// Wake-up packets written out byte for byte, so that what a test expects cannot change
// with a fault in the parser or the layout that it tests.
const Datagram& PacketFor001122334455();
const Datagram& PacketFor001b213a4f5c(); // the window's default address
const Datagram& PacketForTheZeroAddress();

} // namespace testing_support
