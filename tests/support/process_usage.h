#pragma once

#include <chrono>
#include <cstddef>
#include <initializer_list>

#include <sys/types.h>

namespace testing_support {

// How many internet sockets (IPv4 or IPv6, of any network namespace) this process has
// open. The toolkit's own descriptors (display connections, event and wake-up pipes,
// font files) come and go and do not count.
std::size_t OpenInternetSocketCount();

// This process's resident memory, from /proc/self/status.
long ResidentMemoryKiB();

// The calling thread's id, as the kernel names it in /proc/self/task.
pid_t ThisThread();

// How long the given threads of this process have waited for a CPU so far: the time each
// was ready to run and another program ran instead, from /proc/self/task/*/schedstat.
// What a busy machine adds to the time anything in these threads takes.
std::chrono::nanoseconds CpuWaitOf(std::initializer_list<pid_t> threads);

} // namespace testing_support
