#pragma once
// The one way the front end opens an address (configured in Links.h or shipped with the content):
// only http and https addresses reach the platform's link opener.

#include <string_view>

namespace QRN::Common {

class WebLinks {
public:
    // False (and logged) for an address that is not http or https, or when the opener refuses it.
    static bool Open(std::string_view url);
    static bool IsWebAddress(std::string_view url);
};

} // namespace QRN::Common
