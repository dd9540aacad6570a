#pragma once

#include "wake/socket_api.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#ifndef _WIN32
#include <netinet/in.h>
#endif

namespace testing_support {

inline constexpr wake::SocketHandle kFakeSocket = 42;

enum class SocketCall { Socket, BroadcastOn, BroadcastOff, SendTo, Close };

// Names the call in failure messages, with the argument that tells the two setsockopt
// calls apart.
void PrintTo(SocketCall call, std::ostream* out);

// A recording fake of the socket calls: what each was given, in order, and the failure of
// one of them, as the system reports it.
class TRecordingSockets final : public wake::TSocketApi {
public:
    std::vector<SocketCall> calls;
    // The call that fails, with the error number it leaves.
    std::optional<SocketCall> failing;
    int failingError = 0;
    // What sendto returns where it succeeds; all of the buffer when not set.
    std::optional<ssize_t> sendResult;

    int socketDomain = 0, socketType = 0, socketProtocol = 0;
    std::vector<std::uint8_t> sentBytes;
    int sendFlags = -1;
    sockaddr_in destination{};

    wake::SocketHandle Socket(int domain, int type, int protocol) override;
    int SetSockOpt(wake::SocketHandle socket, int level, int name, const void* value,
                   socklen_t length) override;
    ssize_t SendTo(wake::SocketHandle socket, const void* buffer, std::size_t length, int flags,
                   const sockaddr* to, socklen_t toLength) override;
    int Close(wake::SocketHandle socket) override;
    int LastError() const override { return lastError_; }

private:
    bool Record(SocketCall call);

    int lastError_ = 0;
};

// The system's own sockets, with a note of every socket they open.
class TNotingSystemSockets final : public wake::TSocketApi {
public:
    std::vector<wake::SocketHandle> opened;

    wake::SocketHandle Socket(int domain, int type, int protocol) override;
    int SetSockOpt(wake::SocketHandle socket, int level, int name, const void* value,
                   socklen_t length) override;
    ssize_t SendTo(wake::SocketHandle socket, const void* buffer, std::size_t length, int flags,
                   const sockaddr* to, socklen_t toLength) override;
    int Close(wake::SocketHandle socket) override;
    int LastError() const override;
};

// Whether the system still knows socket as an open socket: it answers a question of it.
bool IsOpenSocket(wake::SocketHandle socket);

} // namespace testing_support
