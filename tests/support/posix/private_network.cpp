#include "tests/support/private_network.h"

#include <string_view>

#include <net/if.h>

namespace testing_support {

bool InPrivateNetwork() {
    struct if_nameindex* interfaces = ::if_nameindex();
    if (interfaces == nullptr) {
        return false;
    }
    bool onlyLoopback = true;
    for (const struct if_nameindex* entry = interfaces; entry->if_index != 0; ++entry) {
        onlyLoopback = onlyLoopback && std::string_view(entry->if_name) == "lo";
    }
    ::if_freenameindex(interfaces);
    return onlyLoopback;
}

} // namespace testing_support
