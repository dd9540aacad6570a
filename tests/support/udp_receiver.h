#pragma once

#include "wake/socket_api.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace testing_support {

using Datagram = std::vector<std::uint8_t>;

// Listens on 0.0.0.0 at the wake-up port, where the broadcasts arrive.
class TUdpReceiver {
public:
    TUdpReceiver();
    ~TUdpReceiver();

    TUdpReceiver(const TUdpReceiver&) = delete;
    TUdpReceiver& operator=(const TUdpReceiver&) = delete;

    // Whether a datagram is waiting, after waiting at most timeout for one.
    bool WaitReadable(std::chrono::milliseconds timeout) const;

    // The next datagram, waiting at most timeout for it.
    std::optional<Datagram> Receive(std::chrono::milliseconds timeout);
    std::optional<Datagram> TryReceive() { return Receive(std::chrono::milliseconds(0)); }

    // Everything that has arrived and not yet been received.
    std::vector<Datagram> Drain();

private:
    wake::SocketHandle socket_;
};

} // namespace testing_support
