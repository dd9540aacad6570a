// What a Winsock error says: the same words as a BSD system's, whatever Windows' language,
// and for the errors that Wine has no text for too.
#include "wake/socket_error.h"

#include <winsock2.h>

#include <gtest/gtest.h>

#include <string>

namespace {

struct WinsockErrorCase {
    const char* name;
    friend void PrintTo(const WinsockErrorCase& row, std::ostream* out) { *out << row.name; }
    int errorNumber;
    std::string message;
};

class WinsockErrorTest : public testing::TestWithParam<WinsockErrorCase> {};

TEST_P(WinsockErrorTest, ReadsAsSocketErrorWithItsNumberAndOneLineOfText) {
    const wake::TSocketError error = wake::TSocketError::FromErrorNumber(GetParam().errorNumber);
    EXPECT_EQ(std::string(error.what()), GetParam().message);
    EXPECT_EQ(error.ErrorNumber(), GetParam().errorNumber);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, WinsockErrorTest,
    testing::Values(
        WinsockErrorCase{"NetworkUnreachable", WSAENETUNREACH,
                         "Socket Error # 10051\r\nNetwork is unreachable."},
        WinsockErrorCase{"HostUnreachable", WSAEHOSTUNREACH,
                         "Socket Error # 10065\r\nNo route to host."},
        WinsockErrorCase{"NetworkDown", WSAENETDOWN, "Socket Error # 10050\r\nNetwork is down."},
        WinsockErrorCase{"AccessDenied", WSAEACCES, "Socket Error # 10013\r\nPermission denied."},
        WinsockErrorCase{"NotStarted", WSANOTINITIALISED,
                         "Socket Error # 10093\r\nWinsock not started."},
        WinsockErrorCase{"NotAWinsockError", ERROR_ACCESS_DENIED,
                         "Socket Error # 5\r\nUnknown error 5."}),
    [](const testing::TestParamInfo<WinsockErrorCase>& info) { return info.param.name; });

} // namespace
