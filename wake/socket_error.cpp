#include "wake/socket_error.h"

#include <cstring>

namespace wake {
namespace {

// strerrordesc_np gives the untranslated text, so the message does not change with
// the user's language.
std::string ErrorDescription(int errorNumber) {
    const char* description = ::strerrordesc_np(errorNumber);
    std::string text =
        description != nullptr ? description : "Unknown error " + std::to_string(errorNumber);
    if (text.empty() || text.back() != '.') {
        text += '.';
    }
    return text;
}

} // namespace

TSocketError::TSocketError(int errorNumber, const std::string& message)
    : std::runtime_error(message)
    , errorNumber_(errorNumber) {}

TSocketError TSocketError::FromErrno(int errorNumber) {
    return TSocketError(errorNumber, "Socket Error # " + std::to_string(errorNumber) + "\r\n" +
                                         ErrorDescription(errorNumber));
}

} // namespace wake
