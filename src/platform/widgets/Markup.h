#pragma once
// Text the players typed (a party name), written so that a label prints it exactly as typed.

#include <string>
#include <string_view>

namespace Platform {

// Every "[" becomes "[[]", which a label prints as "[" and never reads as the start of a colour or
// style tag. Use it wherever typed text is shown on a label with markup on.
std::string EscapeMarkup(std::string_view text);

} // namespace Platform
