#include "wake/error_description.h"

#include <winsock2.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace wake {
namespace {

// Winsock's errors are the BSD sockets' errors numbered from 10000, and read here as BSD
// systems word them, the same on every Windows and in every language. Windows' own texts
// change with the user's language, and Wine has none for some of these (10051, 10065).
// The errors that starting Winsock, socket, setsockopt, sendto and closesocket give.
constexpr std::array<std::pair<int, std::string_view>, 40> kDescriptions{{
    {WSAEINTR, "Interrupted system call"},
    {WSAEBADF, "Bad file descriptor"},
    {WSAEACCES, "Permission denied"},
    {WSAEFAULT, "Bad address"},
    {WSAEINVAL, "Invalid argument"},
    {WSAEMFILE, "Too many open files"},
    {WSAEWOULDBLOCK, "Resource temporarily unavailable"},
    {WSAEINPROGRESS, "Operation now in progress"},
    {WSAEALREADY, "Operation already in progress"},
    {WSAENOTSOCK, "Socket operation on non-socket"},
    {WSAEDESTADDRREQ, "Destination address required"},
    {WSAEMSGSIZE, "Message too long"},
    {WSAEPROTOTYPE, "Protocol wrong type for socket"},
    {WSAENOPROTOOPT, "Protocol not available"},
    {WSAEPROTONOSUPPORT, "Protocol not supported"},
    {WSAESOCKTNOSUPPORT, "Socket type not supported"},
    {WSAEOPNOTSUPP, "Operation not supported"},
    {WSAEPFNOSUPPORT, "Protocol family not supported"},
    {WSAEAFNOSUPPORT, "Address family not supported by protocol"},
    {WSAEADDRINUSE, "Address already in use"},
    {WSAEADDRNOTAVAIL, "Cannot assign requested address"},
    {WSAENETDOWN, "Network is down"},
    {WSAENETUNREACH, "Network is unreachable"},
    {WSAENETRESET, "Network dropped connection on reset"},
    {WSAECONNABORTED, "Software caused connection abort"},
    {WSAECONNRESET, "Connection reset by peer"},
    {WSAENOBUFS, "No buffer space available"},
    {WSAEISCONN, "Transport endpoint is already connected"},
    {WSAENOTCONN, "Transport endpoint is not connected"},
    {WSAESHUTDOWN, "Cannot send after transport endpoint shutdown"},
    {WSAETIMEDOUT, "Connection timed out"},
    {WSAECONNREFUSED, "Connection refused"},
    {WSAEHOSTDOWN, "Host is down"},
    {WSAEHOSTUNREACH, "No route to host"},
    {WSAEPROCLIM, "Too many processes"},
    {WSASYSNOTREADY, "Network subsystem is unavailable"},
    {WSAVERNOTSUPPORTED, "Winsock version not supported"},
    {WSANOTINITIALISED, "Winsock not started"},
    {WSAEINVALIDPROCTABLE, "Invalid procedure table from service provider"},
    {WSAEPROVIDERFAILEDINIT, "Service provider failed to start"},
}};

} // namespace

std::string ErrorDescription(int errorNumber) {
    const auto* found =
        std::find_if(kDescriptions.begin(), kDescriptions.end(),
                     [errorNumber](const auto& entry) { return entry.first == errorNumber; });
    if (found == kDescriptions.end()) {
        return "Unknown error " + std::to_string(errorNumber) + ".";
    }
    return std::string(found->second) + ".";
}

} // namespace wake
