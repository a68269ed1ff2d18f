#pragma once
// The web addresses the app opens, all configured here, and the one way to open them: only http
// and https addresses reach the platform's link opener.

#include <string_view>

namespace QRN::Common {

class WebLinks {
public:
    static constexpr const char* kRulesUrl = "https://example.org/travellers/rules";
    static constexpr const char* kPrivacyUrl = "https://example.org/travellers/privacy";

    // False (and logged) for an address that is not http or https, or when the opener refuses it.
    static bool Open(std::string_view url);
    static bool IsWebAddress(std::string_view url);
};

} // namespace QRN::Common
