#pragma once

#include <cstddef>

namespace testing_support {

// How many file descriptors this process has open.
std::size_t OpenFileDescriptorCount();

// This process's resident memory, from /proc/self/status.
long ResidentMemoryKiB();

} // namespace testing_support
