// SendWakePacket on real sockets, inside the private test network: the system's own on
// Linux, Winsock on Windows (under Wine).
#include "tests/support/expected_packets.h"
#include "tests/support/private_network.h"
#include "tests/support/recording_sockets.h"
#include "tests/support/udp_receiver.h"
#include "wake/wake.h"

#ifndef _WIN32
#include "tests/support/process_usage.h"
#include "tests/support/test_network.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;

#ifdef _WIN32
constexpr int kNetworkUnreachable = WSAENETUNREACH;
#else
constexpr int kNetworkUnreachable = ENETUNREACH;
#endif

void ExpectNetworkUnreachable(std::string_view text,
                              wake::TSocketApi& sockets = wake::SystemSockets()) {
    try {
        wake::SendWakePacket(text, sockets);
        FAIL() << "no exception";
    } catch (const wake::TSocketError& error) {
        EXPECT_EQ(error.ErrorNumber(), kNetworkUnreachable);
        EXPECT_EQ(std::string(error.what()), "Socket Error # " +
                                                 std::to_string(kNetworkUnreachable) +
                                                 "\r\nNetwork is unreachable.");
    }
}

class SendWakePacketNetworkTest : public testing::Test {
protected:
    void SetUp() override {
        if (testing_support::SkipUnlessPrivateNetwork()) {
            return;
        }
        receiver_.emplace();
    }

    std::optional<testing_support::TUdpReceiver> receiver_;
};

TEST_F(SendWakePacketNetworkTest, WellFormedAddressArrivesAsOneDatagramOfTheWholePacket) {
    wake::SendWakePacket("00-11-22-33-44-55");

    EXPECT_EQ(receiver_->Receive(5s), testing_support::PacketFor001122334455());
    EXPECT_EQ(receiver_->Receive(100ms), std::nullopt);
}

TEST_F(SendWakePacketNetworkTest, EmptyTextStillBroadcastsTheZeroAddressPacket) {
    wake::SendWakePacket("");

    EXPECT_EQ(receiver_->Receive(5s), testing_support::PacketForTheZeroAddress());
}

TEST_F(SendWakePacketNetworkTest, TheSocketOfASendIsClosedWhenItReturns) {
    testing_support::TNotingSystemSockets sockets;
    wake::SendWakePacket("00-11-22-33-44-55", sockets);
    ASSERT_EQ(sockets.opened.size(), 1u);
    EXPECT_FALSE(testing_support::IsOpenSocket(sockets.opened[0]));
    EXPECT_EQ(receiver_->Receive(5s), testing_support::PacketFor001122334455());
}

#ifndef _WIN32
TEST_F(SendWakePacketNetworkTest, NoRouteThrowsNetworkUnreachable) {
    testing_support::TScopedUnroutedNetwork unrouted;
    ExpectNetworkUnreachable("00-11-22-33-44-55");
}

TEST_F(SendWakePacketNetworkTest, ManyCallsSucceedingAndFailingLeaveNoSocketOpen) {
    const std::size_t before = testing_support::OpenInternetSocketCount();
    for (int i = 0; i < 500; ++i) {
        wake::SendWakePacket("00-11-22-33-44-55");
    }
    {
        testing_support::TScopedUnroutedNetwork unrouted;
        for (int i = 0; i < 500; ++i) {
            EXPECT_THROW(wake::SendWakePacket("00-11-22-33-44-55"), wake::TSocketError);
        }
    }
    receiver_->Drain();
    EXPECT_EQ(testing_support::OpenInternetSocketCount(), before);
}
#else
// A Windows program cannot take its network's route away: these run in a network that has
// none from the start (tests/harness/in-wine.sh --no-route), and only there.
class SendWakePacketUnroutedNetworkTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testing_support::InUnroutedNetwork()); }
};

TEST_F(SendWakePacketUnroutedNetworkTest, NoRouteThrowsNetworkUnreachable) {
    ExpectNetworkUnreachable("00-11-22-33-44-55");
}

TEST_F(SendWakePacketUnroutedNetworkTest, FailingCallsLeaveNoSocketOpen) {
    testing_support::TNotingSystemSockets sockets;
    for (int i = 0; i < 500; ++i) {
        ExpectNetworkUnreachable("00-11-22-33-44-55", sockets);
    }
    EXPECT_EQ(sockets.opened.size(), 500u);
    EXPECT_EQ(
        std::count_if(sockets.opened.begin(), sockets.opened.end(), testing_support::IsOpenSocket),
        0);
}
#endif

} // namespace
