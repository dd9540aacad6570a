#pragma once

#include "tests/support/udp_receiver.h"

namespace testing_support {

// Wake-up packets written out byte for byte, so that what a test expects cannot change
// with a fault in the parser or the layout that it tests.
const Datagram& PacketFor001122334455();
const Datagram& PacketFor001b213a4f5c(); // the window's default address
const Datagram& PacketForTheZeroAddress();

} // namespace testing_support
