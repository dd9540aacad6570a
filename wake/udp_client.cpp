#include "wake/udp_client.h"

#include "wake/socket_error.h"

#ifndef _WIN32
#include <arpa/inet.h>
#include <netinet/in.h>
#endif

namespace wake {
namespace {

sockaddr_in Ipv4Destination(const std::string& host, std::uint16_t port) {
    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_port = htons(port);
    if (::inet_pton(AF_INET, host.c_str(), &destination.sin_addr) != 1) {
        throw TSocketError::FromErrorNumber(kInvalidArgument);
    }
    return destination;
}

} // namespace

TUdpClient::TUdpClient(TSocketApi& sockets)
    : sockets_(sockets) {}

TUdpClient::~TUdpClient() {
    if (socket_ != kNoSocket) {
        sockets_.Close(socket_);
    }
}

void TUdpClient::SetBroadcastEnabled(bool enabled) {
    broadcastEnabled_ = enabled;
    if (socket_ != kNoSocket) {
        ApplyBroadcastEnabled();
    }
}

void TUdpClient::SendBuffer(const std::string& host, std::uint16_t port,
                            std::span<const std::uint8_t> buffer) {
    const sockaddr_in destination = Ipv4Destination(host, port);
    if (socket_ == kNoSocket) {
        OpenSocket();
    }
    const ssize_t sent = sockets_.SendTo(socket_, buffer.data(), buffer.size(), 0,
                                         reinterpret_cast<const sockaddr*>(&destination),
                                         static_cast<socklen_t>(sizeof destination));
    if (sent < 0) {
        const int error = sockets_.LastError();
        if (error == kMessageTooLong) {
            throw TSocketError(error, "Package Size Too Big.");
        }
        throw TSocketError::FromErrorNumber(error);
    }
    if (static_cast<std::size_t>(sent) != buffer.size()) {
        throw TSocketError(0, "Not all bytes sent.");
    }
}

void TUdpClient::OpenSocket() {
    const SocketHandle socket = sockets_.Socket(AF_INET, SOCK_DGRAM, 0);
    if (socket == kNoSocket) {
        throw TSocketError::FromErrorNumber(sockets_.LastError());
    }
    socket_ = socket;
    ApplyBroadcastEnabled();
}

void TUdpClient::ApplyBroadcastEnabled() {
    const int value = broadcastEnabled_ ? 1 : 0;
    if (sockets_.SetSockOpt(socket_, SOL_SOCKET, SO_BROADCAST, &value,
                            static_cast<socklen_t>(sizeof value)) != 0) {
        throw TSocketError::FromErrorNumber(sockets_.LastError());
    }
}

} // namespace wake
