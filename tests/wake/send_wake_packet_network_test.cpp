// SendWakePacket on real sockets, inside the private test network.
#include "tests/support/expected_packets.h"
#include "tests/support/process_usage.h"
#include "tests/support/test_network.h"
#include "tests/support/udp_receiver.h"
#include "wake/wake.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;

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

TEST_F(SendWakePacketNetworkTest, NoRouteThrowsNetworkUnreachable) {
    testing_support::TScopedUnroutedNetwork unrouted;
    try {
        wake::SendWakePacket("00-11-22-33-44-55");
        FAIL() << "no exception";
    } catch (const wake::TSocketError& error) {
        EXPECT_EQ(error.ErrorNumber(), ENETUNREACH);
        EXPECT_EQ(std::string(error.what()),
                  "Socket Error # " + std::to_string(ENETUNREACH) + "\r\nNetwork is unreachable.");
    }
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

} // namespace
