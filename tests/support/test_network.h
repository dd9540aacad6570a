#pragma once

#include "tests/support/private_network.h"

namespace testing_support {

// Moves the calling thread into a fresh network namespace whose loopback is down and
// which has no route at all, so every send fails with ENETUNREACH; moves it back on
// destruction.
class TScopedUnroutedNetwork {
public:
    TScopedUnroutedNetwork();
    ~TScopedUnroutedNetwork();

    TScopedUnroutedNetwork(const TScopedUnroutedNetwork&) = delete;
    TScopedUnroutedNetwork& operator=(const TScopedUnroutedNetwork&) = delete;

private:
    int originalNamespace_;
};

} // namespace testing_support
