#include "tests/support/udp_receiver.h"

#include "wake/wake.h"

#include <stdexcept>
#include <string>

#ifndef _WIN32
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace testing_support {
namespace {

#ifdef _WIN32
constexpr int kDatagramSocket = SOCK_DGRAM;
int PollOne(pollfd& socket, int timeout) {
    return ::WSAPoll(&socket, 1, timeout);
}
void CloseSocket(wake::SocketHandle socket) {
    ::closesocket(socket);
}
#else
constexpr int kDatagramSocket = SOCK_DGRAM | SOCK_CLOEXEC;
int PollOne(pollfd& socket, int timeout) {
    return ::poll(&socket, 1, timeout);
}
void CloseSocket(wake::SocketHandle socket) {
    ::close(socket);
}
#endif

[[noreturn]] void ThrowSocketError(const std::string& what) {
    throw std::runtime_error(
        what + ": " +
        wake::TSocketError::FromErrorNumber(wake::SystemSockets().LastError()).what());
}

} // namespace

TUdpReceiver::TUdpReceiver()
    // SystemSockets() first: on Windows, it starts Winsock.
    : socket_((wake::SystemSockets(), ::socket(AF_INET, kDatagramSocket, 0))) {
    if (socket_ == wake::kNoSocket) {
        ThrowSocketError("receiver socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(wake::kWakePort);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        CloseSocket(socket_);
        ThrowSocketError("receiver bind");
    }
}

TUdpReceiver::~TUdpReceiver() {
    CloseSocket(socket_);
}

bool TUdpReceiver::WaitReadable(std::chrono::milliseconds timeout) const {
    pollfd ready{socket_, POLLIN, 0};
    return PollOne(ready, static_cast<int>(timeout.count())) > 0;
}

std::optional<Datagram> TUdpReceiver::Receive(std::chrono::milliseconds timeout) {
    if (!WaitReadable(timeout)) {
        return std::nullopt;
    }
    Datagram datagram(65536);
    const auto length = ::recv(socket_, reinterpret_cast<char*>(datagram.data()),
                               static_cast<int>(datagram.size()), 0);
    if (length < 0) {
        ThrowSocketError("receiver recv");
    }
    datagram.resize(static_cast<std::size_t>(length));
    return datagram;
}

std::vector<Datagram> TUdpReceiver::Drain() {
    std::vector<Datagram> datagrams;
    // A datagram of no bytes still gives an engaged optional, so it is kept and does not end the
    // loop.
    while (auto datagram = TryReceive()) {
        datagrams.push_back(std::move(*datagram));
    }
    return datagrams;
}

} // namespace testing_support
