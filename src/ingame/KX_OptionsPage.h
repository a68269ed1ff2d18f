#pragma once
// The options page's language table: interface language codes and the localization table's names.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace QRN::KX {

class KX_OptionsPage {
public:
    static constexpr std::array<const char*, 5> kLanguageCodes = {"en", "de", "es", "fr", "it"};
    static constexpr std::array<const char*, 5> kLanguageNames = {"English", "German", "Spanish", "French", "Italian"};

    // The table's language name for a code ("German" for "de"); nullopt for a code not in the list.
    static std::optional<std::string> GetOrvelLanguageForCode(std::string_view languageCode) {
        for (size_t i = 0; i < kLanguageCodes.size(); ++i)
            if (languageCode == kLanguageCodes[i]) return std::string(kLanguageNames[i]);
        return std::nullopt;
    }
    static bool IsKnownLanguageCode(std::string_view languageCode) { return GetOrvelLanguageForCode(languageCode).has_value(); }
    // A stored code that is not an interface language counts as English, so it never picks a file.
    static std::string NormalizedLanguageCode(std::string_view languageCode) {
        return IsKnownLanguageCode(languageCode) ? std::string(languageCode) : std::string("en");
    }
};

} // namespace QRN::KX
