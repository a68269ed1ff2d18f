#pragma once
// One decoded game-log line: its group, its text key and its typed inserts.

#include <optional>
#include <string>
#include <vector>

namespace QRN::KX {

class LogEntry {
public:
    LogEntry() = default;
    // The four insert arrays of that length when it is above 0.
    explicit LogEntry(int insertCount);

    int Index = 0;
    std::string MessageKey;
    std::optional<std::vector<int>> InsertTypes;
    std::optional<std::vector<int>> IntInsertData;
    std::optional<std::vector<std::string>> StringInsertData;
    std::optional<std::vector<int>> ExtraData;
    // The text of the last rendering with inserts.
    std::string LocalizedValue;

    int InsertCount() const { return InsertTypes ? static_cast<int>(InsertTypes->size()) : 0; }
    // The key's text in the current language with the inserts rendered again; the key itself when
    // its text cannot be formatted.
    std::string ResolveLocalization();
};

} // namespace QRN::KX
