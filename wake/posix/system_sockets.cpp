#include "wake/socket_api.h"

#include <cerrno>

#include <unistd.h>

namespace wake {
namespace {

class TPosixSocketApi final : public TSocketApi {
public:
    SocketHandle Socket(int domain, int type, int protocol) override {
        return ::socket(domain, type, protocol);
    }
    int SetSockOpt(SocketHandle socket, int level, int name, const void* value,
                   socklen_t length) override {
        return ::setsockopt(socket, level, name, value, length);
    }
    ssize_t SendTo(SocketHandle socket, const void* buffer, std::size_t length, int flags,
                   const sockaddr* destination, socklen_t destinationLength) override {
        return ::sendto(socket, buffer, length, flags, destination, destinationLength);
    }
    int Close(SocketHandle socket) override { return ::close(socket); }
    int LastError() const override { return errno; }
};

} // namespace

TSocketApi& SystemSockets() {
    static TPosixSocketApi sockets;
    return sockets;
}

} // namespace wake
