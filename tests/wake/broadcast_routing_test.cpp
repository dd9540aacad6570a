// Where the broadcast goes on a computer with two network cards, over real Ethernet links:
// the test builds its own namespaces, a sender with cards A and B and one target behind
// each, joined by veth pairs. The targets read raw frames, as the firmware of a sleeping
// card does.
#include "tests/support/test_network.h"
#include "wake/wake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Frame = std::vector<std::uint8_t>;

[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Runs work on a thread of its own, which may change its network namespace without
// touching the rest of the process, and hands back what it throws.
void OnAThreadOfItsOwn(const std::function<void()>& work) {
    std::exception_ptr failure;
    std::thread([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }).join();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// A network namespace of the test's own, without IPv6, so that nothing but what the test
// sends crosses its links. Work is done in it on a thread that joins it.
class TNamespace {
public:
    TNamespace() {
        OnAThreadOfItsOwn([this] {
            if (::unshare(CLONE_NEWNET) != 0) {
                ThrowErrno("unshare(CLONE_NEWNET)");
            }
            fd_ = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
            if (fd_ < 0) {
                ThrowErrno("open network namespace");
            }
        });
        // Written to /proc rather than through sysctl(8), which is not on a normal user's path.
        Shell("echo 1 >/proc/sys/net/ipv6/conf/all/disable_ipv6 && "
              "echo 1 >/proc/sys/net/ipv6/conf/default/disable_ipv6 && ip link set lo up");
    }
    ~TNamespace() { ::close(fd_); }

    TNamespace(const TNamespace&) = delete;
    TNamespace& operator=(const TNamespace&) = delete;

    // Where ip(8) finds this namespace.
    std::string Path() const {
        return "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd_);
    }

    void Run(const std::function<void()>& work) const {
        OnAThreadOfItsOwn([&] {
            if (::setns(fd_, CLONE_NEWNET) != 0) {
                ThrowErrno("setns");
            }
            work();
        });
    }

    // Runs a shell command in this namespace and returns what it printed.
    std::string Shell(const std::string& command) const {
        std::string output;
        Run([&] {
            FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
            if (pipe == nullptr) {
                ThrowErrno("popen");
            }
            std::array<char, 512> buffer{};
            while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
                output += buffer.data();
            }
            if (::pclose(pipe) != 0) {
                throw std::runtime_error("failed: " + command + "\n" + output);
            }
        });
        return output;
    }

private:
    int fd_ = -1;
};

// Every frame that arrives on one card, however it is addressed.
class TRawFrameListener {
public:
    TRawFrameListener(const TNamespace& where, const std::string& card) {
        where.Run([&] {
            socket_ = ::socket(AF_PACKET, SOCK_RAW | SOCK_CLOEXEC, htons(ETH_P_ALL));
            if (socket_ < 0) {
                ThrowErrno("packet socket");
            }
            sockaddr_ll address{};
            address.sll_family = AF_PACKET;
            address.sll_protocol = htons(ETH_P_ALL);
            address.sll_ifindex = static_cast<int>(::if_nametoindex(card.c_str()));
            if (::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                ThrowErrno("bind to " + card);
            }
        });
    }
    ~TRawFrameListener() { ::close(socket_); }

    TRawFrameListener(const TRawFrameListener&) = delete;
    TRawFrameListener& operator=(const TRawFrameListener&) = delete;

    // The frames that arrive until none has come for quiet.
    std::vector<Frame> Frames(std::chrono::milliseconds quiet) {
        std::vector<Frame> frames;
        pollfd ready{socket_, POLLIN, 0};
        while (::poll(&ready, 1, static_cast<int>(quiet.count())) > 0) {
            Frame frame(65536);
            const ssize_t length = ::recv(socket_, frame.data(), frame.size(), 0);
            if (length < 0) {
                ThrowErrno("recv");
            }
            frame.resize(static_cast<std::size_t>(length));
            frames.push_back(std::move(frame));
        }
        return frames;
    }

private:
    int socket_ = -1;
};

bool IsIpv4Broadcast(const Frame& frame) {
    const std::array<std::uint8_t, 6> everyone{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    return frame.size() >= ETH_HLEN &&
           std::equal(everyone.begin(), everyone.end(), frame.begin()) && frame[12] == 0x08 &&
           frame[13] == 0x00;
}

// What the card's firmware looks for anywhere in a frame: six bytes 0xFF, then its
// address 00-11-22-33-44-55 sixteen times.
bool WakesTheCard(const Frame& frame) {
    Frame magic(6, 0xFF);
    for (int copy = 0; copy < 16; ++copy) {
        magic.insert(magic.end(), {0x00, 0x11, 0x22, 0x33, 0x44, 0x55});
    }
    return std::search(frame.begin(), frame.end(), magic.begin(), magic.end()) != frame.end();
}

class BroadcastRoutingTest : public testing::Test {
protected:
    void SetUp() override {
        if (testing_support::SkipUnlessPrivateNetwork()) {
            return;
        }
        sender_.emplace();
        targetA_.emplace();
        targetB_.emplace();
        sender_->Shell("ip link add cardA type veth peer name wireA netns " + targetA_->Path());
        sender_->Shell("ip link add cardB type veth peer name wireB netns " + targetB_->Path());
        sender_->Shell("ip address add 10.0.1.1/24 dev cardA && ip link set cardA up && "
                       "ip address add 10.0.2.1/24 dev cardB && ip link set cardB up");
        targetA_->Shell("ip link set wireA up");
        targetB_->Shell("ip link set wireB up");
        listenerA_.emplace(*targetA_, "wireA");
        listenerB_.emplace(*targetB_, "wireB");
    }

    // Sends from the sender; the error's text, or "" when the send succeeded.
    std::string Send() {
        std::string failure;
        sender_->Run([&] {
            try {
                wake::SendWakePacket("00-11-22-33-44-55");
            } catch (const wake::TSocketError& error) {
                failure = error.what();
            }
        });
        return failure;
    }

    std::optional<TNamespace> sender_;
    std::optional<TNamespace> targetA_;
    std::optional<TNamespace> targetB_;
    std::optional<TRawFrameListener> listenerA_;
    std::optional<TRawFrameListener> listenerB_;
};

TEST_F(BroadcastRoutingTest, WithoutADefaultRouteTheSendFailsAsUnreachable) {
    EXPECT_EQ(Send(), "Socket Error # 101\r\nNetwork is unreachable.");
    EXPECT_TRUE(listenerA_->Frames(300ms).empty());
    EXPECT_TRUE(listenerB_->Frames(300ms).empty());
}

struct RouteCase {
    const char* name;
    friend void PrintTo(const RouteCase& row, std::ostream* out) { *out << row.name; }
    std::string route; // as ip route add takes it
    char card;         // the card the route goes out on, 'A' or 'B'
};

class BroadcastRouteTest : public BroadcastRoutingTest,
                           public testing::WithParamInterface<RouteCase> {
protected:
    TRawFrameListener& On(char card) { return card == 'A' ? *listenerA_ : *listenerB_; }
};

TEST_P(BroadcastRouteTest, RouteSendsItOutOnItsCardOnlyUntilItIsRemoved) {
    const char card = GetParam().card;
    const char otherCard = card == 'A' ? 'B' : 'A';
    sender_->Shell("ip route add " + GetParam().route);
    EXPECT_NE(sender_->Shell("ip route get 255.255.255.255").find(std::string("dev card") + card),
              std::string::npos);

    EXPECT_EQ(Send(), "");
    const std::vector<Frame> frames = On(card).Frames(500ms);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(IsIpv4Broadcast(frames[0]));
    EXPECT_TRUE(WakesTheCard(frames[0]));
    EXPECT_TRUE(On(otherCard).Frames(300ms).empty()) << "card " << otherCard << " saw a frame";

    sender_->Shell("ip route del " + GetParam().route);
    EXPECT_EQ(Send(), "Socket Error # 101\r\nNetwork is unreachable.");
    EXPECT_TRUE(On(card).Frames(300ms).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Routes, BroadcastRouteTest,
    testing::Values(
        // The README's advice for a computer whose default route goes elsewhere, or nowhere.
        RouteCase{"HostRouteForTheBroadcastAddress", "255.255.255.255/32 dev cardB", 'B'},
        // Almost every home and office network: the default route goes through a gateway.
        RouteCase{"DefaultRouteViaAGateway", "default via 10.0.1.254 dev cardA", 'A'}),
    [](const testing::TestParamInfo<RouteCase>& info) { return info.param.name; });

} // namespace
