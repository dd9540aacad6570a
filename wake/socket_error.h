#pragma once

#include <stdexcept>
#include <string>

namespace wake {

// Every failure of a send. ErrorNumber() is the operating system's errno, or 0 where
// the failure has none (a short send).
class TSocketError : public std::runtime_error {
public:
    TSocketError(int errorNumber, const std::string& message);

    // "Socket Error # <errno>\r\n<description>."
    static TSocketError FromErrno(int errorNumber);

    int ErrorNumber() const noexcept { return errorNumber_; }

private:
    int errorNumber_;
};

} // namespace wake
