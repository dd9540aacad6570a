#include "wake/socket_api.h"
#include "wake/socket_error.h"

namespace wake {
namespace {

// Winsock is started once, before the first socket, and cleaned up as the program ends.
class TWinsockApi final : public TSocketApi {
public:
    TWinsockApi() {
        WSADATA data;
        if (const int error = ::WSAStartup(MAKEWORD(2, 2), &data); error != 0) {
            throw TSocketError::FromErrorNumber(error);
        }
    }
    ~TWinsockApi() override { ::WSACleanup(); }

    TWinsockApi(const TWinsockApi&) = delete;
    TWinsockApi& operator=(const TWinsockApi&) = delete;

    SocketHandle Socket(int domain, int type, int protocol) override {
        return ::socket(domain, type, protocol);
    }
    int SetSockOpt(SocketHandle socket, int level, int name, const void* value,
                   socklen_t length) override {
        return ::setsockopt(socket, level, name, static_cast<const char*>(value), length);
    }
    ssize_t SendTo(SocketHandle socket, const void* buffer, std::size_t length, int flags,
                   const sockaddr* destination, socklen_t destinationLength) override {
        // A datagram is far shorter than an int can count.
        return ::sendto(socket, static_cast<const char*>(buffer), static_cast<int>(length), flags,
                        destination, destinationLength);
    }
    int Close(SocketHandle socket) override { return ::closesocket(socket); }
    int LastError() const override { return ::WSAGetLastError(); }
};

} // namespace

TSocketApi& SystemSockets() {
    // A start-up that failed throws, and the next call tries again.
    static TWinsockApi sockets;
    return sockets;
}

} // namespace wake
