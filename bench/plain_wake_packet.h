#pragma once

#include "wake/wake.h"

#include <string_view>

namespace bench {

// The same reading and layout as ParseHardwareAddress and BuildWakePacket, written the
// plain way: a table of digit values, and one memcpy per copy of the address. The
// yardstick that the benchmarks hold the program's own against.
wake::WakePacket PlainParseAndBuild(std::string_view text);

} // namespace bench
