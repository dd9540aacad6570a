#include "wake/socket_api.h"

#include <unistd.h>

namespace wake {
namespace {

class TSystemSocketApi final : public TSocketApi {
public:
    int Socket(int domain, int type, int protocol) override {
        return ::socket(domain, type, protocol);
    }
    int SetSockOpt(int fd, int level, int name, const void* value, socklen_t length) override {
        return ::setsockopt(fd, level, name, value, length);
    }
    ssize_t SendTo(int fd, const void* buffer, std::size_t length, int flags,
                   const sockaddr* destination, socklen_t destinationLength) override {
        return ::sendto(fd, buffer, length, flags, destination, destinationLength);
    }
    int Close(int fd) override { return ::close(fd); }
};

} // namespace

TSocketApi& SystemSockets() {
    static TSystemSocketApi sockets;
    return sockets;
}

} // namespace wake
