// SendWakePacket against a recording fake of the socket calls: the exact order of the
// calls, and what every failure says and leaves behind.
#include "tests/support/expected_packets.h"
#include "wake/udp_client.h"
#include "wake/wake.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {

constexpr int kFakeSocket = 42;

enum class Call { Socket, BroadcastOn, BroadcastOff, SendTo, Close };

// Names the call in failure messages, with the argument that tells the two setsockopt
// calls apart.
void PrintTo(Call call, std::ostream* out) {
    switch (call) {
    case Call::Socket:
        *out << "socket";
        return;
    case Call::BroadcastOn:
        *out << "setsockopt(SOL_SOCKET, SO_BROADCAST, 1)";
        return;
    case Call::BroadcastOff:
        *out << "setsockopt(SOL_SOCKET, SO_BROADCAST, 0)";
        return;
    case Call::SendTo:
        *out << "sendto";
        return;
    case Call::Close:
        *out << "close";
        return;
    }
    *out << "call " << static_cast<int>(call);
}

class TRecordingSockets final : public wake::TSocketApi {
public:
    std::vector<Call> calls;
    std::optional<Call> failing;
    int failingErrno = 0;
    std::optional<ssize_t> sendResult;

    int socketDomain = 0, socketType = 0, socketProtocol = 0;
    std::vector<std::uint8_t> sentBytes;
    int sendFlags = -1;
    sockaddr_in destination{};

    int Socket(int domain, int type, int protocol) override {
        socketDomain = domain;
        socketType = type;
        socketProtocol = protocol;
        return Record(Call::Socket) ? kFakeSocket : -1;
    }

    int SetSockOpt(int fd, int level, int name, const void* value, socklen_t length) override {
        EXPECT_EQ(fd, kFakeSocket);
        EXPECT_EQ(level, SOL_SOCKET);
        EXPECT_EQ(name, SO_BROADCAST);
        EXPECT_EQ(length, sizeof(int));
        int enabled = 0;
        std::memcpy(&enabled, value, sizeof enabled);
        return Record(enabled == 1 ? Call::BroadcastOn : Call::BroadcastOff) ? 0 : -1;
    }

    ssize_t SendTo(int fd, const void* buffer, std::size_t length, int flags, const sockaddr* to,
                   socklen_t toLength) override {
        EXPECT_EQ(fd, kFakeSocket);
        EXPECT_EQ(toLength, sizeof destination);
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        sentBytes.assign(bytes, bytes + length);
        sendFlags = flags;
        std::memcpy(&destination, to, sizeof destination);
        if (!Record(Call::SendTo)) {
            return -1;
        }
        return sendResult.value_or(static_cast<ssize_t>(length));
    }

    int Close(int fd) override {
        EXPECT_EQ(fd, kFakeSocket);
        return Record(Call::Close) ? 0 : -1;
    }

private:
    bool Record(Call call) {
        calls.push_back(call);
        if (failing == call) {
            errno = failingErrno;
            return false;
        }
        return true;
    }
};

TEST(SendWakePacketSeamTest, MakesTheFiveCallsInOrderWithTheirArguments) {
    TRecordingSockets sockets;
    wake::SendWakePacket("00-11-22-33-44-55", sockets);

    EXPECT_EQ(sockets.calls, (std::vector{Call::Socket, Call::BroadcastOn, Call::SendTo,
                                          Call::BroadcastOff, Call::Close}));
    EXPECT_EQ(sockets.socketDomain, AF_INET);
    EXPECT_EQ(sockets.socketType, SOCK_DGRAM);
    EXPECT_EQ(sockets.socketProtocol, 0);
    EXPECT_EQ(sockets.sendFlags, 0);
    EXPECT_EQ(sockets.destination.sin_family, AF_INET);
    EXPECT_EQ(ntohl(sockets.destination.sin_addr.s_addr), INADDR_BROADCAST);
    EXPECT_EQ(ntohs(sockets.destination.sin_port), 32767);
    EXPECT_EQ(sockets.sentBytes, testing_support::PacketFor001122334455());
}

struct FailureCase {
    const char* name;
    friend void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }
    Call failing;
    int errorNumber;
    std::optional<ssize_t> sendResult;
    std::string message;
    std::vector<Call> calls;
};

class SendWakePacketFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(SendWakePacketFailureTest, ThrowsItsMessageAndClosesTheSocket) {
    const FailureCase& failure = GetParam();
    TRecordingSockets sockets;
    sockets.failing = failure.failing;
    sockets.failingErrno = failure.errorNumber;
    sockets.sendResult = failure.sendResult;

    try {
        wake::SendWakePacket("00-11-22-33-44-55", sockets);
        FAIL() << "no exception";
    } catch (const wake::TSocketError& error) {
        EXPECT_EQ(std::string(error.what()), failure.message);
        EXPECT_EQ(error.ErrorNumber(), failure.errorNumber);
    }
    EXPECT_EQ(sockets.calls, failure.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SendWakePacketFailureTest,
    testing::Values(FailureCase{"SocketRefused",
                                Call::Socket,
                                EMFILE,
                                std::nullopt,
                                "Socket Error # 24\r\nToo many open files.",
                                {Call::Socket}},
                    // An error number the C library has no text for still gets one.
                    FailureCase{"UnknownErrorNumber",
                                Call::Socket,
                                4000,
                                std::nullopt,
                                "Socket Error # 4000\r\nUnknown error 4000.",
                                {Call::Socket}},
                    FailureCase{"BroadcastOnRefused",
                                Call::BroadcastOn,
                                EACCES,
                                std::nullopt,
                                "Socket Error # 13\r\nPermission denied.",
                                {Call::Socket, Call::BroadcastOn, Call::Close}},
                    FailureCase{"NetworkUnreachable",
                                Call::SendTo,
                                ENETUNREACH,
                                std::nullopt,
                                "Socket Error # 101\r\nNetwork is unreachable.",
                                {Call::Socket, Call::BroadcastOn, Call::SendTo, Call::Close}},
                    FailureCase{"MessageTooLong",
                                Call::SendTo,
                                EMSGSIZE,
                                std::nullopt,
                                "Package Size Too Big.",
                                {Call::Socket, Call::BroadcastOn, Call::SendTo, Call::Close}},
                    FailureCase{"ShortSend",
                                Call::Close, // nothing fails outright; the send falls short
                                0,
                                ssize_t{101},
                                "Not all bytes sent.",
                                {Call::Socket, Call::BroadcastOn, Call::SendTo, Call::Close}},
                    FailureCase{"BroadcastOffRefused",
                                Call::BroadcastOff,
                                EBADF,
                                std::nullopt,
                                "Socket Error # 9\r\nBad file descriptor.",
                                {Call::Socket, Call::BroadcastOn, Call::SendTo, Call::BroadcastOff,
                                 Call::Close}}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(SendWakePacketSeamTest, CallAfterAFailureStartsAfresh) {
    TRecordingSockets sockets;
    sockets.failing = Call::SendTo;
    sockets.failingErrno = ENETUNREACH;
    EXPECT_THROW(wake::SendWakePacket("", sockets), wake::TSocketError);

    sockets.failing.reset();
    sockets.calls.clear();
    wake::SendWakePacket("", sockets);
    EXPECT_EQ(sockets.calls, (std::vector{Call::Socket, Call::BroadcastOn, Call::SendTo,
                                          Call::BroadcastOff, Call::Close}));
}

TEST(TUdpClientTest, BroadcastPermissionIsOnlyRecordedUntilTheSocketExists) {
    TRecordingSockets sockets;
    {
        wake::TUdpClient client(sockets);
        client.SetBroadcastEnabled(true);
        client.SetBroadcastEnabled(false);
        EXPECT_TRUE(sockets.calls.empty());
        const std::uint8_t byte = 0;
        client.SendBuffer("127.0.0.1", 9, {&byte, 1});
    }
    EXPECT_EQ(sockets.calls,
              (std::vector{Call::Socket, Call::BroadcastOff, Call::SendTo, Call::Close}));
}

TEST(TUdpClientTest, RefusesAHostNameWithoutLookingItUpOrOpeningASocket) {
    TRecordingSockets sockets;
    wake::TUdpClient client(sockets);
    const std::uint8_t byte = 0;
    EXPECT_THROW(client.SendBuffer("localhost", 9, {&byte, 1}), wake::TSocketError);
    EXPECT_TRUE(sockets.calls.empty());
}

} // namespace
