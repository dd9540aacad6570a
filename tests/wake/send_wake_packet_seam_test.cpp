// SendWakePacket against a recording fake of the socket calls: the exact order of the
// calls, and what every failure says and leaves behind. The same on POSIX and on Winsock,
// whose error numbers are the BSD ones from 10000 on.
#include "tests/support/expected_packets.h"
#include "tests/support/recording_sockets.h"
#include "wake/udp_client.h"
#include "wake/wake.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <arpa/inet.h>
#endif

namespace {

using testing_support::SocketCall;
using testing_support::TRecordingSockets;
using Call = SocketCall;

#ifdef _WIN32
constexpr int kTooManyOpenFiles = WSAEMFILE;
constexpr int kPermissionDenied = WSAEACCES;
constexpr int kNetworkUnreachable = WSAENETUNREACH;
constexpr int kMessageTooLong = WSAEMSGSIZE;
constexpr int kBadFileDescriptor = WSAEBADF;
#else
constexpr int kTooManyOpenFiles = EMFILE;
constexpr int kPermissionDenied = EACCES;
constexpr int kNetworkUnreachable = ENETUNREACH;
constexpr int kMessageTooLong = EMSGSIZE;
constexpr int kBadFileDescriptor = EBADF;
#endif

std::string SocketErrorText(int errorNumber, const std::string& description) {
    return "Socket Error # " + std::to_string(errorNumber) + "\r\n" + description;
}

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
    sockets.failingError = failure.errorNumber;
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
                                kTooManyOpenFiles,
                                std::nullopt,
                                SocketErrorText(kTooManyOpenFiles, "Too many open files."),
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
                                kPermissionDenied,
                                std::nullopt,
                                SocketErrorText(kPermissionDenied, "Permission denied."),
                                {Call::Socket, Call::BroadcastOn, Call::Close}},
                    FailureCase{"NetworkUnreachable",
                                Call::SendTo,
                                kNetworkUnreachable,
                                std::nullopt,
                                SocketErrorText(kNetworkUnreachable, "Network is unreachable."),
                                {Call::Socket, Call::BroadcastOn, Call::SendTo, Call::Close}},
                    FailureCase{"MessageTooLong",
                                Call::SendTo,
                                kMessageTooLong,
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
                                kBadFileDescriptor,
                                std::nullopt,
                                SocketErrorText(kBadFileDescriptor, "Bad file descriptor."),
                                {Call::Socket, Call::BroadcastOn, Call::SendTo, Call::BroadcastOff,
                                 Call::Close}}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(SendWakePacketSeamTest, CallAfterAFailureStartsAfresh) {
    TRecordingSockets sockets;
    sockets.failing = Call::SendTo;
    sockets.failingError = kNetworkUnreachable;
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
