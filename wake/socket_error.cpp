#include "wake/socket_error.h"

#include "wake/error_description.h"

namespace wake {

TSocketError::TSocketError(int errorNumber, const std::string& message)
    : std::runtime_error(message)
    , errorNumber_(errorNumber) {}

TSocketError TSocketError::FromErrorNumber(int errorNumber) {
    return TSocketError(errorNumber, "Socket Error # " + std::to_string(errorNumber) + "\r\n" +
                                         ErrorDescription(errorNumber));
}

} // namespace wake
