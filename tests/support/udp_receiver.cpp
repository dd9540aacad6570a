/*
 * Receives UDP datagrams for tests over one IPv4 socket, which the constructor opens and binds and
 * the destructor closes. Receive polls first and calls the blocking recv only once poll reports
 * the socket ready. TryReceive and Drain take the same path with a zero timeout.
 */
#include "tests/support/udp_receiver.h"

#include "wake/wake.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {
namespace {

[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

} // namespace

TUdpReceiver::TUdpReceiver()
    : socket_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    if (socket_ < 0) {
        ThrowErrno("receiver socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(wake::kWakePort);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket_);
        ThrowErrno("receiver bind");
    }
}

TUdpReceiver::~TUdpReceiver() {
    ::close(socket_);
}

bool TUdpReceiver::WaitReadable(std::chrono::milliseconds timeout) const {
    pollfd ready{socket_, POLLIN, 0};
    return ::poll(&ready, 1, static_cast<int>(timeout.count())) > 0;
}

std::optional<Datagram> TUdpReceiver::Receive(std::chrono::milliseconds timeout) {
    if (!WaitReadable(timeout)) {
        return std::nullopt;
    }
    // Larger than the biggest UDP payload over IPv4 (65507 bytes), so recv cuts nothing off.
    Datagram datagram(65536);
    const ssize_t length = ::recv(socket_, datagram.data(), datagram.size(), 0);
    if (length < 0) {
        ThrowErrno("receiver recv");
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
