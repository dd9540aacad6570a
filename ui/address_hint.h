#pragma once

#include <string>
#include <string_view>

namespace ui {

// What the address field tells its user when text, as the wake library reads it, is not
// a well-formed address: which address a packet would go out for. Empty when it is well
// formed.
std::string AddressHint(std::string_view text);

// What a screen reader says of the address field after its name, role and text: whether
// the text is a well-formed address and, when it is not, which address a packet would go
// out for. Without the punctuation that screen readers read out as words ("dash",
// "colon"), so it takes a few seconds at most.
std::string SpokenAddressHint(std::string_view text);

} // namespace ui
