#pragma once

#include <string>

namespace wake {

// The one-line description of the system's socket error number, ending in ".", in English
// whatever the user's language: "Network is unreachable.", "Unknown error 4000.".
std::string ErrorDescription(int errorNumber);

} // namespace wake
