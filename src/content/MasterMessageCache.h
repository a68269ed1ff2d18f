#pragma once
// One game log: in memory the display texts grouped by index (rounds, or completed missions), on
// disk one compact line per message holding its key and typed inserts, so that reading the file
// renders it again in the current language.
//
// Line: "[group|key|count" then "|filter|int|text|extra" per insert, then "]" and a line feed.
// Text fields escape "\" "|" "]" and line breaks ("\\", "\|", "\]", "\n", "\r").

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/LogEntry.h"
#include "platform/system/FileSystem.h"

namespace QRN::KX {

class KX_LocalizationPacket;

class MasterMessageCache {
public:
    using Groups = std::map<int, std::vector<std::string>>;

    MasterMessageCache() { _pendingLines.reserve(64); }

    // The packet must have been resolved. Shown at once; its line waits for the next flush.
    void AddMessage(const KX_LocalizationPacket& messagePacket, int index, int extraInfo);
    void AddMessage(const std::string& key, int index, int extraInfo);

    // Empty for no packet or one with more than five placeholders; extraInfo is not written.
    static std::string CompressMessage(const KX_LocalizationPacket* messagePacket, int index, int extraInfo);
    static std::string CompressKey(const std::string& messageKey, int index, int extraInfo);
    // Null for an empty line or one that breaks the line grammar (with the reason in *error).
    static std::optional<LogEntry> DecompressMessage(const std::string& compressedMessage, std::string* error = nullptr);
    // The text from startIndex up to the next delimiter (not included), or to the end.
    static std::string GetToken(const std::string& message, size_t startIndex, char delimiter);
    static std::string GetToken(const std::string& message, size_t startIndex, char delimiter1, char delimiter2);

    // Refused with an error while a file is open. Creates the folder when needed.
    bool OpenLogStream(const std::string& filePath, bool append);
    bool IsStreamOpen() const { return _stream.IsOpen(); }
    // Writes the pending lines to the open file and flushes it; without a file they are dropped.
    bool FlushLogStream();
    // Drops the pending lines and every group, then closes the file.
    void CloseLogStream();
    // Rebuilds the groups from the file. False when a line had to be skipped (each is logged).
    bool Load(const std::string& filePath);
    // A game log beyond this is refused before it is read (a long campaign writes well under 1 MiB).
    static constexpr uint64_t kMaxLogFileBytes = 16u * 1024u * 1024u;
    // Every readable line of the file, rendered, into allMessages. False when a line was skipped
    // or the file could not be read (both logged).
    static bool ReadAllFromDisk(const std::string& filePath, Groups& allMessages);
    // Flush, close, load and reopen for appending (after a language change).
    bool Reload(const std::string& filePath);

    int GetMessageCount(int index) const;
    int GetMessageCount(int startingGroupIndex, int endingGroupIndex) const;
    int GetAllMessageCount() const;
    // Null when the group does not exist.
    const std::vector<std::string>* GetMessages(int index) const;
    const Groups& GetAllMessages() const { return _allMessages; }
    // Empties and removes every group.
    void Clear();
    // Empties the groups from that index on, keeping them.
    void Clear(int startingMessageGroupIndex);

    size_t PendingLineCount() const { return _pendingLines.size(); }

private:
    // True for an empty or missing file.
    static bool EndsWithLineBreak(const std::filesystem::path& path);
    std::vector<std::string>& Group(int index);

    Groups _allMessages;
    std::vector<std::string> _pendingLines;
    Platform::AppendStream _stream;
};

} // namespace QRN::KX
