#include "ui/error_box_text.h"

namespace ui {

std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        text += '.';
    }
    return text;
}

} // namespace ui
