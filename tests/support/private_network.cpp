#include "tests/support/private_network.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace testing_support {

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

} // namespace testing_support
