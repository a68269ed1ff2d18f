#pragma once
// The addresses the app opens in the system browser. They are fixed when the app is built:
// nothing read from a save, a preference or a package ever becomes an address.

namespace QRN::Common::Links {

// The rules of the tabletop game, opened from the title screen and the in-game menu.
inline constexpr const char* kRulesPage = "https://example.org/travellers/rules";
// The privacy page, linked from the credits.
inline constexpr const char* kPrivacyPage = "https://example.org/travellers/privacy";

} // namespace QRN::Common::Links
