/*
 * Keeps network tests off real networks by looking at the interfaces the process can see, and
 * offers a scope in a new, empty network namespace. unshare and setns act on the calling thread,
 * so a TScopedUnroutedNetwork must be destroyed on the thread that made it.
 */
#include "tests/support/test_network.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <unistd.h>

namespace testing_support {

bool InPrivateNetwork() {
    struct if_nameindex* interfaces = ::if_nameindex();
    if (interfaces == nullptr) {
        // An unreadable list counts as not private, so the tests do not run on a guess.
        return false;
    }
    bool onlyLoopback = true;
    // The list ends with an entry whose index is 0.
    for (const struct if_nameindex* entry = interfaces; entry->if_index != 0; ++entry) {
        onlyLoopback = onlyLoopback && std::string_view(entry->if_name) == "lo";
    }
    ::if_freenameindex(interfaces);
    return onlyLoopback;
}

// A caller must return when this gives true, since the test body would otherwise go on.
bool SkipUnlessPrivateNetwork() {
    if (InPrivateNetwork()) {
        return false;
    }
    const char* ci = std::getenv("CI");
    const std::string reason = "not in a private network namespace with only loopback; "
                               "run the suite through scripts/test so nothing is broadcast "
                               "on a real network";
    // The lambdas let the gtest macros return from themselves, not from here.
    if (ci != nullptr && std::string_view(ci) == "true") {
        [&] {
            FAIL() << reason;
        }();
    } else {
        [&] {
            GTEST_SKIP() << reason;
        }();
    }
    return true;
}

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
