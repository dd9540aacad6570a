#include "tests/support/recording_sockets.h"

#include <gtest/gtest.h>

#include <cstring>

namespace testing_support {

void PrintTo(SocketCall call, std::ostream* out) {
    switch (call) {
    case SocketCall::Socket:
        *out << "socket";
        return;
    case SocketCall::BroadcastOn:
        *out << "setsockopt(SOL_SOCKET, SO_BROADCAST, 1)";
        return;
    case SocketCall::BroadcastOff:
        *out << "setsockopt(SOL_SOCKET, SO_BROADCAST, 0)";
        return;
    case SocketCall::SendTo:
        *out << "sendto";
        return;
    case SocketCall::Close:
        *out << "close";
        return;
    }
    *out << "call " << static_cast<int>(call);
}

wake::SocketHandle TRecordingSockets::Socket(int domain, int type, int protocol) {
    socketDomain = domain;
    socketType = type;
    socketProtocol = protocol;
    return Record(SocketCall::Socket) ? kFakeSocket : wake::kNoSocket;
}

int TRecordingSockets::SetSockOpt(wake::SocketHandle socket, int level, int name, const void* value,
                                  socklen_t length) {
    EXPECT_EQ(socket, kFakeSocket);
    EXPECT_EQ(level, SOL_SOCKET);
    EXPECT_EQ(name, SO_BROADCAST);
    EXPECT_EQ(length, static_cast<socklen_t>(sizeof(int)));
    int enabled = 0;
    std::memcpy(&enabled, value, sizeof enabled);
    return Record(enabled == 1 ? SocketCall::BroadcastOn : SocketCall::BroadcastOff) ? 0 : -1;
}

ssize_t TRecordingSockets::SendTo(wake::SocketHandle socket, const void* buffer, std::size_t length,
                                  int flags, const sockaddr* to, socklen_t toLength) {
    EXPECT_EQ(socket, kFakeSocket);
    EXPECT_EQ(toLength, static_cast<socklen_t>(sizeof destination));
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    sentBytes.assign(bytes, bytes + length);
    sendFlags = flags;
    std::memcpy(&destination, to, sizeof destination);
    if (!Record(SocketCall::SendTo)) {
        return -1;
    }
    return sendResult.value_or(static_cast<ssize_t>(length));
}

int TRecordingSockets::Close(wake::SocketHandle socket) {
    EXPECT_EQ(socket, kFakeSocket);
    return Record(SocketCall::Close) ? 0 : -1;
}

bool TRecordingSockets::Record(SocketCall call) {
    calls.push_back(call);
    if (failing == call) {
        lastError_ = failingError;
        return false;
    }
    return true;
}

wake::SocketHandle TNotingSystemSockets::Socket(int domain, int type, int protocol) {
    const wake::SocketHandle socket = wake::SystemSockets().Socket(domain, type, protocol);
    if (socket != wake::kNoSocket) {
        opened.push_back(socket);
    }
    return socket;
}

int TNotingSystemSockets::SetSockOpt(wake::SocketHandle socket, int level, int name,
                                     const void* value, socklen_t length) {
    return wake::SystemSockets().SetSockOpt(socket, level, name, value, length);
}

ssize_t TNotingSystemSockets::SendTo(wake::SocketHandle socket, const void* buffer,
                                     std::size_t length, int flags, const sockaddr* to,
                                     socklen_t toLength) {
    return wake::SystemSockets().SendTo(socket, buffer, length, flags, to, toLength);
}

int TNotingSystemSockets::Close(wake::SocketHandle socket) {
    return wake::SystemSockets().Close(socket);
}

int TNotingSystemSockets::LastError() const {
    return wake::SystemSockets().LastError();
}

bool IsOpenSocket(wake::SocketHandle socket) {
    int type = 0;
    socklen_t length = sizeof type;
    return ::getsockopt(socket, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &length) == 0;
}

} // namespace testing_support
