#pragma once

#include <cstddef>

namespace testing_support {

// How many internet sockets (IPv4 or IPv6, of any network namespace) this process has
// open. The toolkit's own descriptors (display connections, event and wake-up pipes,
// font files) come and go and do not count.
std::size_t OpenInternetSocketCount();

// This process's resident memory, from /proc/self/status.
long ResidentMemoryKiB();

} // namespace testing_support
