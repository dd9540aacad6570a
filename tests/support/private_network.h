#pragma once

namespace testing_support {

// True when this process sees no network interface but loopback: the private network
// namespace that the tests run in (tests/harness/in-test-network.sh, and tests/harness/in-wine.sh for
// Windows programs, whose view of the network is Wine's of that namespace), where a
// broadcast cannot leave the machine.
bool InPrivateNetwork();

// Skips the calling test outside a private network, or fails it when CI=true.
// Use as: if (SkipUnlessPrivateNetwork()) return;
bool SkipUnlessPrivateNetwork();

#ifdef _WIN32
// True in a private network with no route at all (tests/harness/in-wine.sh --no-route), where
// every broadcast fails: a Windows program cannot take its route away itself.
bool InUnroutedNetwork();
#endif

} // namespace testing_support
