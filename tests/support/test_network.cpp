#include "tests/support/test_network.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace testing_support {

namespace {

[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

} // namespace

TScopedUnroutedNetwork::TScopedUnroutedNetwork()
    : originalNamespace_(::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC)) {
    if (originalNamespace_ < 0) {
        ThrowErrno("open network namespace");
    }
    // The new namespace has only a loopback interface, which is down, so there is no route to
    // anywhere.
    if (::unshare(CLONE_NEWNET) != 0) {
        ::close(originalNamespace_);
        ThrowErrno("unshare(CLONE_NEWNET)");
    }
}

TScopedUnroutedNetwork::~TScopedUnroutedNetwork() {
    if (::setns(originalNamespace_, CLONE_NEWNET) != 0) {
        std::perror("setns back to the test network");
        // Going on would run later tests in the wrong network, and a destructor cannot report this
        // by throwing.
        std::abort();
    }
    ::close(originalNamespace_);
}

} // namespace testing_support
