#pragma once

#include <cstddef>

#include <sys/socket.h>
#include <sys/types.h>

namespace wake {

// The socket calls that sending needs, shaped like their POSIX originals: a failure
// returns -1 and leaves the reason in errno. Tests put a recording fake in its place.
class TSocketApi {
public:
    virtual ~TSocketApi() = default;

    virtual int Socket(int domain, int type, int protocol) = 0;
    virtual int SetSockOpt(int fd, int level, int name, const void* value, socklen_t length) = 0;
    virtual ssize_t SendTo(int fd, const void* buffer, std::size_t length, int flags,
                           const sockaddr* destination, socklen_t destinationLength) = 0;
    virtual int Close(int fd) = 0;
};

// The operating system's own sockets.
TSocketApi& SystemSockets();

} // namespace wake
