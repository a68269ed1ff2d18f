/*
 * Keeps one table of texts by key and language for the whole process, fills it from CSV and looks
 * texts up in the current language. LoadCSV parses and checks its whole input before it merges, so
 * a rejected table changes nothing, while accepted ones add to what is there. Get falls back to
 * the first language merged, which makes the order of loads matter, and Format fills arguments
 * into what Get returns. Nothing here takes a lock, so callers must keep changes and lookups from
 * overlapping across threads.
 */
#include "platform/widgets/Localization.h"

#include <algorithm>

#include "platform/system/Log.h"

namespace Platform {

struct Localization::Table {
    std::string language;
    std::vector<std::string> columns;                               // languages in order of first appearance
    // The transparent comparator lets find take a string_view without building a string for each
    // lookup.
    std::map<std::string, std::map<std::string, std::string>, std::less<>> texts; // key -> language -> text
    Delegate<> changed;
};

Localization::Table& Localization::T() {
    // Built on first use, so the table is ready even for code that runs during static
    // initialisation.
    static Table s_table;
    return s_table;
}

const std::vector<std::string>& Localization::KnownLanguages() {
    static const std::vector<std::string> s_names{"English", "German", "Spanish", "French", "Italian"};
    return s_names;
}

const std::string& Localization::Language() { return T().language; }

void Localization::SetLanguage(std::string_view name) {
    Table& t = T();
    if (t.language == name) return;
    // Stored before the handlers run, so a Get from inside one already returns the new language.
    // The name is not checked against the merged columns.
    t.language = std::string(name);
    t.changed.Invoke();
}

std::vector<std::string> Localization::Languages() { return T().columns; }

namespace {

// Splits CSV text into rows of fields. False on an unterminated quote.
bool ParseCsv(std::string_view csv, std::vector<std::vector<std::string>>& rows, std::string& error) {
    std::vector<std::string> row;
    std::string field;
    // fieldStarted records that the field has content or an opening quote. It also keeps a final
    // row that consists only of "".
    bool quoted = false, fieldStarted = false;
    size_t line = 1;
    for (size_t i = 0; i < csv.size(); ++i) {
        char c = csv[i];
        if (quoted) {
            if (c == '"') {
                // A doubled quote inside a quoted field stands for one quote; the second is
                // skipped so it does not close the field.
                if (i + 1 < csv.size() && csv[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Line breaks inside quotes are counted too, so the error for an unterminated
                // quote names the line where the input ran out, not where the quote opened.
                if (c == '\n') ++line;
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only as its first character; further on it is ordinary
        // text, as in 5" pipe.
        if (c == '"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
            fieldStarted = false;
        } else if (c == '\r') {
            // Line ends may be CRLF.
        } else if (c == '\n') {
            // A blank line becomes a row with one empty field, not an empty row, which is why the
            // callers also test the first field.
            row.push_back(std::move(field));
            rows.push_back(std::move(row));
            row.clear();
            field.clear();
            fieldStarted = false;
            ++line;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted) {
        error = "unterminated quoted field (line " + std::to_string(line) + ")";
        return false;
    }
    // Keeps a last line that has no line end. Text that ends in a newline leaves nothing here and
    // gains no extra row.
    if (fieldStarted || !row.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return true;
}

// Turns a backslash followed by "n" into a line break and leaves every other backslash as it is,
// including one at the end.
std::string Unescape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The rows of a table with its header checked; false with the reason.
bool ParseTable(std::string_view csv, std::vector<std::vector<std::string>>& rows, std::string& why) {
    // A UTF-8 byte order mark would otherwise stick to the first header field and make the KEY
    // test fail.
    if (csv.size() >= 3 && static_cast<unsigned char>(csv[0]) == 0xEF && static_cast<unsigned char>(csv[1]) == 0xBB &&
        static_cast<unsigned char>(csv[2]) == 0xBF)
        csv.remove_prefix(3);
    // The branch is empty because ParseCsv has already set `why`. The result is read from `why`,
    // so callers must pass it in empty.
    if (!ParseCsv(csv, rows, why)) {
    } else if (rows.empty() || rows[0].empty() || rows[0][0] != "KEY") {
        why = "the first row must start with KEY";
    } else if (rows[0].size() < 2) {
        why = "the header names no language";
    }
    return why.empty();
}

} // namespace

// Applies the same checks as LoadCSV but leaves the shared table alone. A key that occurs twice is
// listed twice.
std::optional<std::vector<std::string>> Localization::KeysOfCSV(std::string_view csv, std::string* error) {
    std::string why;
    std::vector<std::vector<std::string>> rows;
    if (!ParseTable(csv, rows, why)) {
        if (error) *error = why;
        return std::nullopt;
    }
    std::vector<std::string> keys;
    for (size_t r = 1; r < rows.size(); ++r)
        if (!rows[r].empty() && !rows[r][0].empty()) keys.push_back(rows[r][0]);
    return keys;
}

bool Localization::LoadCSV(std::string_view csv, std::string* error) {
    std::string why;
    std::vector<std::vector<std::string>> rows;
    if (!ParseTable(csv, rows, why)) {
        Log::Error("Localization table not merged: " + why);
        if (error) *error = why;
        return false;
    }
    Table& t = T();
    const auto& header = rows[0];
    // New languages go to the end, so the front column, which Get falls back to, stays the one
    // from the first merge.
    for (size_t c = 1; c < header.size(); ++c)
        if (!header[c].empty() && std::find(t.columns.begin(), t.columns.end(), header[c]) == t.columns.end()) t.columns.push_back(header[c]);
    for (size_t r = 1; r < rows.size(); ++r) {
        const auto& row = rows[r];
        if (row.empty() || row[0].empty()) continue; // blank lines
        // Reuses the entry of a known key: languages named in this header are overwritten, even by
        // an empty text, and the others keep theirs.
        auto& entry = t.texts[row[0]];
        for (size_t c = 1; c < header.size(); ++c) {
            if (header[c].empty()) continue;
            // A short row leaves its missing languages empty.
            entry[header[c]] = c < row.size() ? Unescape(row[c]) : std::string();
        }
    }
    return true;
}

std::string Localization::Get(std::string_view key) {
    Table& t = T();
    auto it = t.texts.find(key);
    if (it == t.texts.end()) return std::string(key);
    if (t.language.empty()) return std::string(key);
    auto text = it->second.find(t.language);
    // An empty text counts as untranslated and goes on to the fallback.
    if (text != it->second.end() && !text->second.empty()) return text->second;
    // Untranslated: the first language merged (English is merged before the chosen one).
    if (!t.columns.empty() && t.columns.front() != t.language) {
        auto first = it->second.find(t.columns.front());
        if (first != it->second.end()) return first->second;
    }
    // Reached when the current language is itself the first one, or the first has no entry for
    // this key. An entry that exists but is empty is returned empty; otherwise the key stands in.
    return text == it->second.end() ? std::string(key) : text->second;
}

bool Localization::Exists(std::string_view key) { return T().texts.find(key) != T().texts.end(); }

namespace {
// An insert that comes out empty leaves no doubled space: "place {0} {1}" without its article
// reads "place Dockside ...", and a text that ends in an empty insert ends without a space.
std::string WithoutSpacesOfEmptyInserts(std::string text, const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (!args[i].empty()) continue;
        const std::string token = "{" + std::to_string(i) + "}";
        // For "place {0} {1}" with an empty first argument, the token is found at 6 with spaces at
        // 5 and 9. Erasing the one at 5 leaves "place{0} {1}", so the later insert ends up with a
        // single space before it.
        for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at)) {
            const size_t after = at + token.size();
            if (at > 0 && text[at - 1] == ' ' && (after == text.size() || text[after] == ' ')) {
                text.erase(at - 1, 1);
                // The erase moved the token one place left, so the search resumes at its new end.
                at = after - 1;
            } else {
                at = after;
            }
        }
    }
    return text;
}
} // namespace

FormatResult Localization::Format(std::string_view key, const std::vector<std::string>& args) {
    // The spaces have to go before formatting, because afterwards nothing shows where an empty
    // insert stood. A failed format is logged and still returned, so callers can check `ok`.
    FormatResult r = CompositeFormat(WithoutSpacesOfEmptyInserts(Get(key), args), args);
    if (!r.ok) Log::Warning("Format error in the text of " + std::string(key) + ": " + r.error);
    return r;
}

Delegate<>& Localization::OnLanguageChanged() { return T().changed; }

// Empties the texts and the language but keeps the subscribers, and does not notify them.
void Localization::Clear() {
    Table& t = T();
    t.language.clear();
    t.columns.clear();
    t.texts.clear();
}

} // namespace Platform
