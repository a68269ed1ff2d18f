#pragma once
// The localization table: texts by key in each language, merged from CSV text tables
// ("KEY" then one column per language name), and the current language.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Delegate.h"
#include "platform/widgets/CompositeFormat.h"

namespace Platform {

class Localization {
public:
    // The language names the app offers.
    static const std::vector<std::string>& KnownLanguages();

    // The current language by name; "" is none (every Get then answers the key).
    static const std::string& Language();
    // Raises the language-changed notification when the name changes.
    static void SetLanguage(std::string_view name);
    // Languages that have a column in the merged tables.
    static std::vector<std::string> Languages();

    // Merges a CSV table: later merges replace the texts of keys (and languages) they contain.
    // Quoted fields may hold commas, doubled quotes and line breaks; "\n" in a text is a line
    // break. False, with `error`, for a malformed table (nothing of it is merged).
    static bool LoadCSV(std::string_view csv, std::string* error = nullptr);
    // The keys of a table without merging it; nullopt (with `error`) for a malformed table.
    static std::optional<std::vector<std::string>> KeysOfCSV(std::string_view csv, std::string* error = nullptr);

    // The text of `key` in the current language, else (no or an empty text there) in the first
    // language merged; a key that is not in the table comes back as is.
    static std::string Get(std::string_view key);
    static bool Exists(std::string_view key);
    // Get(key) formatted with the arguments ("{0}".."{4}").
    static FormatResult Format(std::string_view key, const std::vector<std::string>& args);

    // Called after the language changed (labels re-localize).
    static Delegate<>& OnLanguageChanged();
    // Forgets every table and the language.
    static void Clear();

private:
    struct Table;
    static Table& T();
};

} // namespace Platform
