#pragma once

#include <stdexcept>
#include <string>

namespace wake {

// Every failure of a send. ErrorNumber() is the system's socket error number (errno, or
// Winsock's on Windows), or 0 where the failure has none (a short send).
class TSocketError : public std::runtime_error {
public:
    TSocketError(int errorNumber, const std::string& message);

    // "Socket Error # <number>\r\n<description>."
    static TSocketError FromErrorNumber(int errorNumber);

    int ErrorNumber() const noexcept { return errorNumber_; }

private:
    int errorNumber_;
};

} // namespace wake
