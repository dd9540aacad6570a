#pragma once

#include "wake/socket_api.h"

#include <cstdint>
#include <span>
#include <string>

namespace wake {

// A UDP endpoint that opens its IPv4 socket on the first send and closes it when it is
// destroyed. Broadcast permission may be set before the socket exists; it is applied as
// soon as there is one.
class TUdpClient {
public:
    explicit TUdpClient(TSocketApi& sockets = SystemSockets());
    ~TUdpClient();

    TUdpClient(const TUdpClient&) = delete;
    TUdpClient& operator=(const TUdpClient&) = delete;

    const std::string& Host() const { return host_; }
    void SetHost(std::string host) { host_ = std::move(host); }

    std::uint16_t Port() const { return port_; }
    void SetPort(std::uint16_t port) { port_ = port; }

    bool BroadcastEnabled() const { return broadcastEnabled_; }
    void SetBroadcastEnabled(bool enabled);

    // host must be a numeric IPv4 address; no name is ever looked up.
    void SendBuffer(const std::string& host, std::uint16_t port,
                    std::span<const std::uint8_t> buffer);

private:
    void OpenSocket();
    void ApplyBroadcastEnabled();

    TSocketApi& sockets_;
    std::string host_;
    std::uint16_t port_ = 0;
    bool broadcastEnabled_ = false;
    SocketHandle socket_ = kNoSocket;
};

} // namespace wake
