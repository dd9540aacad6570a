#pragma once

#include <cstddef>

#include <sys/types.h>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <cerrno>
#include <sys/socket.h>
#endif

namespace wake {

#ifdef _WIN32
using SocketHandle = SOCKET;
inline constexpr SocketHandle kNoSocket = INVALID_SOCKET;
inline constexpr int kMessageTooLong = WSAEMSGSIZE;
inline constexpr int kInvalidArgument = WSAEINVAL;
#else
using SocketHandle = int;
inline constexpr SocketHandle kNoSocket = -1;
inline constexpr int kMessageTooLong = EMSGSIZE;
inline constexpr int kInvalidArgument = EINVAL;
#endif

// The socket calls that sending needs, shaped like their POSIX originals: a failure
// returns -1 (Socket returns kNoSocket), and LastError() then gives the system's error
// number for it: errno, or Winsock's on Windows. Tests put a recording fake in its place.
class TSocketApi {
public:
    virtual ~TSocketApi() = default;

    virtual SocketHandle Socket(int domain, int type, int protocol) = 0;
    virtual int SetSockOpt(SocketHandle socket, int level, int name, const void* value,
                           socklen_t length) = 0;
    virtual ssize_t SendTo(SocketHandle socket, const void* buffer, std::size_t length, int flags,
                           const sockaddr* destination, socklen_t destinationLength) = 0;
    virtual int Close(SocketHandle socket) = 0;
    virtual int LastError() const = 0;
};

// The operating system's own sockets. On Windows the first call starts Winsock, and
// throws TSocketError when it cannot.
TSocketApi& SystemSockets();

} // namespace wake
