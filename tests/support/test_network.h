#pragma once

namespace testing_support {

// True when this process sees no network interface but loopback: the private
// namespace that scripts/test makes, where a broadcast cannot leave the machine.
bool InPrivateNetwork();

// Skips the calling test outside a private network, or fails it when CI=true.
// Use as: if (SkipUnlessPrivateNetwork()) return;
bool SkipUnlessPrivateNetwork();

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
