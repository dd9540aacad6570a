#include "wake/error_description.h"

#include <cstring>

namespace wake {

// strerrordesc_np gives the untranslated text, so the message does not change with the
// user's language.
std::string ErrorDescription(int errorNumber) {
    const char* description = ::strerrordesc_np(errorNumber);
    std::string text =
        description != nullptr ? description : "Unknown error " + std::to_string(errorNumber);
    if (text.empty() || text.back() != '.') {
        text += '.';
    }
    return text;
}

} // namespace wake
