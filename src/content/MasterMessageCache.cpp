/*
 * Keeps the game log twice: as display text in numbered groups, and as compact lines waiting to be
 * written to a file. AddMessage feeds both, FlushLogStream writes the waiting lines, and Load
 * rebuilds the groups by decoding each line and rendering it in the current language. A line has
 * the form [group|key|count|...], with four fields for each insert, so the compressing and
 * decompressing methods must change together. Closing the stream discards both copies in memory,
 * so flush first.
 */
#include "content/MasterMessageCache.h"

#include <fstream>

#include <charconv>
#include <sstream>

#include "framework/QRNDebug.h"
#include "platform/widgets/Localization.h"
#include "ui/KX_LocalizationPacket.h"

namespace QRN::KX {

namespace {

using Common::QRNDebug;

// Escapes the separators so they can occur in text, and line breaks so that an entry stays on one
// physical line. The text A|B is written as A\|B and SplitFields turns it back.
void AppendEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '|': out += "\\|"; break;
            case ']': out += "\\]"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
}

// The fields between "[" and the first unescaped "]", split at unescaped "|".
bool SplitFields(const std::string& line, std::vector<std::string>& fields, std::string& error) {
    // For "[2|A\|B|0]" the fields come out as 2, A|B and 0. Anything after the closing bracket is
    // ignored.
    if (line.empty() || line[0] != '[') {
        error = "does not begin with '['";
        return false;
    }
    std::string current;
    for (size_t i = 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\\') {
            // A backslash as the last character has nothing to escape; the line then fails as
            // unclosed.
            if (++i == line.size()) break;
            char e = line[i];
            // Only n and r have a special meaning; any other escaped character stands for itself,
            // which covers the backslash, the bar and the bracket.
            current += e == 'n' ? '\n' : e == 'r' ? '\r' : e;
        } else if (c == '|') {
            fields.push_back(std::move(current));
            current.clear();
        } else if (c == ']') {
            fields.push_back(std::move(current));
            return true;
        } else {
            current += c;
        }
    }
    error = "has no closing ']'";
    return false;
}

bool ParseInt(const std::string& text, int& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "12x" stops at x and is refused, and so is a number too
    // large for int.
    return ec == std::errc() && ptr == end;
}

} // namespace

// Creates the group on first use and reserves room only then, so later calls do not touch the
// capacity.
std::vector<std::string>& MasterMessageCache::Group(int index) {
    auto [it, added] = _allMessages.try_emplace(index);
    if (added) it->second.reserve(128);
    return it->second;
}

// The text is shown at once, while the file line waits for FlushLogStream. If CompressMessage
// refuses the packet, an empty line is queued, which the flush skips.
void MasterMessageCache::AddMessage(const KX_LocalizationPacket& messagePacket, int index, int extraInfo) {
    Group(index).push_back(messagePacket.LocalizedValue);
    _pendingLines.push_back(CompressMessage(&messagePacket, index, extraInfo));
}

// For a message without inserts: the group gets the translated text, but the line stores the key,
// so a later load can render it in another language.
void MasterMessageCache::AddMessage(const std::string& key, int index, int extraInfo) {
    Group(index).push_back(Platform::Localization::Get(key));
    _pendingLines.push_back(CompressKey(key, index, extraInfo));
}

std::string MasterMessageCache::CompressMessage(const KX_LocalizationPacket* messagePacket, int index, int extraInfo) {
    (void)extraInfo;
    if (!messagePacket) return {};
    // A line cannot carry more than five inserts, and its reader would refuse one that claims
    // more: such a packet (which fails its validity check) is shown but not logged.
    const int count = messagePacket->UniqueArgCount();
    if (count > KX_LocalizationPacket::MAX_INSERT_COUNT) {
        QRNDebug::LogError("Cannot log " + messagePacket->Key + ": more than 5 unique arguments");
        return {};
    }
    std::string line = "[" + std::to_string(index) + "|";
    AppendEscaped(line, messagePacket->Key);
    line += "|" + std::to_string(count);
    for (int i = 0; i < count && i < KX_LocalizationPacket::MAX_INSERT_COUNT; ++i) {
        const auto& insert = messagePacket->Inserts[static_cast<size_t>(i)];
        if (!insert.IsUsed) continue;
        // Four fields for each insert, in the order DecompressMessage reads them: type, number,
        // text, extra value.
        line += "|" + std::to_string(static_cast<int>(insert.Filter)) + "|" + std::to_string(insert.CompressedIntData) + "|";
        AppendEscaped(line, insert.CompressedStringData);
        // Masked to 0 to 255, the range the reader accepts; 256 would be written as 0.
        line += "|" + std::to_string(insert.CompressedExtraData & 0xFF);
    }
    line += "]\n";
    return line;
}

std::string MasterMessageCache::CompressKey(const std::string& messageKey, int index, int extraInfo) {
    (void)extraInfo;
    if (messageKey.empty()) return {};
    std::string line = "[" + std::to_string(index) + "|";
    AppendEscaped(line, messageKey);
    // A count of 0 means no insert fields follow, so [3|KEY|0] is a complete line.
    line += "|0]\n";
    return line;
}

// Checks the number of fields before it reads any insert. Each failure returns no entry and puts
// the reason in error, if the caller passed one.
std::optional<LogEntry> MasterMessageCache::DecompressMessage(const std::string& compressedMessage, std::string* error) {
    std::string reason;
    auto fail = [&](std::string why) -> std::optional<LogEntry> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (compressedMessage.empty()) return fail("empty line");
    std::vector<std::string> fields;
    if (!SplitFields(compressedMessage, fields, reason)) return fail(reason);
    if (fields.size() < 3) return fail("missing delimiter");
    int group = 0;
    int count = 0;
    if (!ParseInt(fields[0], group)) return fail("group is not a number");
    if (!ParseInt(fields[2], count)) return fail("insert count is not a number");
    if (count < 0 || count > KX_LocalizationPacket::MAX_INSERT_COUNT) return fail("insert count outside 0 to 5");
    // Three leading fields and four for each insert: a count of 2 needs at least 11. Surplus
    // fields are ignored.
    if (fields.size() < 3 + 4 * static_cast<size_t>(count)) return fail("missing delimiter");
    LogEntry entry(count);
    entry.Index = group;
    entry.MessageKey = fields[1];
    for (int i = 0; i < count; ++i) {
        // Insert 0 starts at field 3 and insert 1 at field 7.
        const size_t base = 3 + 4 * static_cast<size_t>(i);
        const auto k = static_cast<size_t>(i);
        if (!ParseInt(fields[base], (*entry.InsertTypes)[k])) return fail("insert type is not a number");
        if (!ParseInt(fields[base + 1], (*entry.IntInsertData)[k])) return fail("insert value is not a number");
        (*entry.StringInsertData)[k] = fields[base + 2];
        int extra = 0;
        if (!ParseInt(fields[base + 3], extra) || extra < 0 || extra > 255) return fail("extra value outside 0 to 255");
        (*entry.ExtraData)[k] = extra;
    }
    return entry;
}

// The token ends before the delimiter, or at the end of the message if there is none: "ab|c" from
// 0 with '|' gives "ab", and from 3 gives "c".
std::string MasterMessageCache::GetToken(const std::string& message, size_t startIndex, char delimiter) {
    if (startIndex >= message.size()) return {};
    size_t end = message.find(delimiter, startIndex);
    return message.substr(startIndex, end == std::string::npos ? std::string::npos : end - startIndex);
}

// Stops at whichever delimiter comes first: "a|b]" from 2 with '|' and ']' gives "b".
std::string MasterMessageCache::GetToken(const std::string& message, size_t startIndex, char delimiter1, char delimiter2) {
    if (startIndex >= message.size()) return {};
    const char set[] = {delimiter1, delimiter2, '\0'};
    size_t end = message.find_first_of(set, startIndex);
    return message.substr(startIndex, end == std::string::npos ? std::string::npos : end - startIndex);
}

// Refuses to replace an open stream, so close that one first. The parent folder is created when
// needed.
bool MasterMessageCache::OpenLogStream(const std::string& filePath, bool append) {
    if (_stream.IsOpen()) {
        QRNDebug::LogError("Cannot open stream while another stream is currently open");
        return false;
    }
    if (filePath.empty()) return false;
    std::filesystem::path path(filePath);
    if (path.has_parent_path() && !Platform::FileSystem::CreateDirectory(path.parent_path())) return false;
    if (!_stream.Open(path, append ? Platform::AppendStream::Mode::Append : Platform::AppendStream::Mode::Truncate)) return false;
    // A last line cut short (a full disk, a lost power) would swallow the next one appended.
    if (append && !EndsWithLineBreak(path)) return _stream.Write("\n");
    return true;
}

bool MasterMessageCache::EndsWithLineBreak(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // A missing, unreadable or empty file counts as properly ended, so no blank line is put at its
    // start.
    if (!in || in.tellg() <= 0) return true;
    in.seekg(-1, std::ios::end);
    char last = '\n';
    in.get(last);
    return !in || last == '\n';
}

// Without an open stream the waiting lines are dropped and the answer is still true.
bool MasterMessageCache::FlushLogStream() {
    bool ok = true;
    if (_stream.IsOpen()) {
        // Write stands before ok so that one failed line does not keep the later ones from being
        // tried.
        for (const auto& line : _pendingLines)
            if (!line.empty()) ok = _stream.Write(line) && ok;
        ok = _stream.Flush() && ok;
    }
    _pendingLines.clear();
    return ok;
}

// Lines not yet flushed are lost here, and the display groups are emptied along with them.
void MasterMessageCache::CloseLogStream() {
    _pendingLines.clear();
    Clear();
    _stream.Close();
}

bool MasterMessageCache::Load(const std::string& filePath) {
    Clear();
    bool ok = ReadAllFromDisk(filePath, _allMessages);
    // The loaded entries are already in the file, so nothing may stay queued that a flush would
    // append.
    _pendingLines.clear();
    return ok;
}

// Adds to allMessages without clearing it; Load does that beforehand. A missing file counts as an
// empty log and answers true.
bool MasterMessageCache::ReadAllFromDisk(const std::string& filePath, Groups& allMessages) {
    if (filePath.empty() || !Platform::FileSystem::Exists(filePath)) return true;
    std::string readError;
    auto text = Platform::FileSystem::ReadText(filePath, kMaxLogFileBytes, &readError);
    if (!text) {
        QRNDebug::LogError("Game log " + filePath + " not read: " + readError);
        return false;
    }
    bool ok = true;
    std::istringstream in(*text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // Accepts files with Windows line ends, where getline leaves the carriage return on the
        // line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string error;
        auto entry = DecompressMessage(line, &error);
        if (!entry) {
            QRNDebug::LogError("Game log " + filePath + " line " + std::to_string(lineNumber) + " skipped: " + error);
            // One bad line, a blank one included, makes the result false, but the remaining lines
            // are still read.
            ok = false;
            continue;
        }
        std::string text = entry->ResolveLocalization();
        auto [it, added] = allMessages.try_emplace(entry->Index);
        if (added) it->second.reserve(128);
        it->second.push_back(std::move(text));
    }
    return ok;
}

// Renders the log afresh from the file. The order matters: flushing comes first because closing
// discards waiting lines, and the file is closed before it is read.
bool MasterMessageCache::Reload(const std::string& filePath) {
    FlushLogStream();
    CloseLogStream();
    bool ok = Load(filePath);
    // Opening stands before ok so that logging resumes even if some lines could not be loaded.
    return OpenLogStream(filePath, true) && ok;
}

int MasterMessageCache::GetMessageCount(int index) const {
    auto it = _allMessages.find(index);
    return it == _allMessages.end() ? 0 : static_cast<int>(it->second.size());
}

// Both ends are included. With 2, 4 and 1 texts in groups 1, 3 and 5, the range 2 to 5 gives 5; a
// start above the end gives 0.
int MasterMessageCache::GetMessageCount(int startingGroupIndex, int endingGroupIndex) const {
    int total = 0;
    for (auto it = _allMessages.lower_bound(startingGroupIndex); it != _allMessages.end() && it->first <= endingGroupIndex; ++it)
        total += static_cast<int>(it->second.size());
    return total;
}

int MasterMessageCache::GetAllMessageCount() const {
    int total = 0;
    for (const auto& [index, texts] : _allMessages) total += static_cast<int>(texts.size());
    return total;
}

// Null means that the group does not exist; a group emptied by the ranged Clear still answers with
// an empty list.
const std::vector<std::string>* MasterMessageCache::GetMessages(int index) const {
    auto it = _allMessages.find(index);
    return it == _allMessages.end() ? nullptr : &it->second;
}

void MasterMessageCache::Clear() {
    for (auto& [index, texts] : _allMessages) texts.clear();
    _allMessages.clear();
}

// Empties the given group and those numbered above it but keeps their entries in the map. Lines
// waiting to be written are not affected.
void MasterMessageCache::Clear(int startingMessageGroupIndex) {
    for (auto it = _allMessages.lower_bound(startingMessageGroupIndex); it != _allMessages.end(); ++it) it->second.clear();
}

} // namespace QRN::KX
