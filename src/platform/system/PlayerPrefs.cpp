/*
 * Keeps one process-wide table of typed values behind one mutex and mirrors it to a JSON file. The
 * first access loads the table; after that getters and setters touch memory only, and a change
 * marks the table dirty. Flush encodes the table and queues the write, while Save writes in the
 * calling thread. A queued write that fails comes back through a callback that marks the table
 * dirty again, so a later Flush or Save retries it. Helpers ending in Locked, and Loaded, expect
 * the caller to hold the mutex.
 */
#include "platform/system/PlayerPrefs.h"

#include "platform/system/FileSystem.h"
#include "platform/system/FileWriteQueue.h"
#include "platform/system/JsonRecord.h"
#include "platform/system/Log.h"
#include "platform/system/Paths.h"

#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <variant>

namespace Platform {
namespace {
namespace fs = std::filesystem;

constexpr const char* kPrefsFile = "prefs.json";

using Value = std::variant<int, float, std::string>;

struct PrefsState {
    std::mutex mutex;
    bool loaded = false;
    // Set when memory holds changes that no write has taken yet. Flush clears it when it queues
    // the write, not when the write lands.
    bool dirty = false;
    // The last write failed: a failing write is logged once, not at every frame's flush.
    bool failing = false;
    // Chosen at load and kept until the next one, so a later change of the configuration path does
    // not redirect writes.
    std::filesystem::path file;
    // The transparent comparison lets find take a string_view without building a string for each
    // lookup.
    std::map<std::string, Value, std::less<>> values;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// Expects an object such as {"t": "int", "v": 5}. The value must fit its tag: {"t": "int", "v":
// 1.5} is no integer and falls through to the warning. LoadLocked skips such an entry, so the next
// write leaves it out of the file.
std::optional<Value> DecodeEntry(const std::string& key, const Json& entry) {
    if (entry.is_object()) {
        auto type = entry.find("t");
        auto value = entry.find("v");
        if (type != entry.end() && value != entry.end() && type->is_string()) {
            const auto& name = type->get_ref<const std::string&>();
            try {
                // Checked on the wide value: an out-of-range or non-finite number is no value.
                if (name == "int" && value->is_number_integer()) {
                    int parsed = 0;
                    JsonDetail::FromJson(*value, parsed);
                    return parsed;
                }
                if (name == "float" && value->is_number()) {
                    float parsed = 0.0f;
                    JsonDetail::FromJson(*value, parsed);
                    return parsed;
                }
            } catch (const JsonRecordError&) {
            }
            if (name == "string" && value->is_string()) {
                return value->get<std::string>();
            }
        }
    }
    Log::Warning("PlayerPrefs: ignoring the malformed entry '" + key + "'");
    return std::nullopt;
}

Json EncodeEntry(const Value& value) {
    Json entry = Json::object();
    if (const int* i = std::get_if<int>(&value)) {
        entry["t"] = "int";
        entry["v"] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
        entry["t"] = "float";
        entry["v"] = ShortFloat(*f);
    } else {
        entry["t"] = "string";
        entry["v"] = std::get<std::string>(value);
    }
    return entry;
}

// Earlier versions kept the preferences in the data folder: a file left there moves once to the
// configuration folder, where a file already there wins.
void MoveFromTheDataFolder(const fs::path& file) {
    const fs::path old = Paths::PersistentDataPath() / kPrefsFile;
    std::error_code ec;
    // Nothing moves when both folders are the same one on disk however they are spelled, when
    // there is no old file, or when the new place is taken. A comparison that fails, as with a
    // folder not made yet, answers false and lets the later checks decide.
    if (fs::equivalent(old.parent_path(), file.parent_path(), ec) || !fs::is_regular_file(old, ec) || fs::exists(file, ec)) return;
    if (!FileSystem::CreateDirectory(file.parent_path()) || !FileSystem::Move(old, file)) {
        Log::Warning("PlayerPrefs: cannot move '" + old.string() + "' to '" + file.string() + "'; reading it where it is");
        return;
    }
    Log::Info("PlayerPrefs: moved '" + old.string() + "' to '" + file.string() + "'");
}

void LoadLocked(PrefsState& s) {
    s.values.clear();
    s.dirty = false;
    s.failing = false;
    // Set before the early returns below, so a missing or corrupt file counts as loaded and is not
    // read again at every access.
    s.loaded = true;
    s.file = Paths::ConfigPath() / kPrefsFile;
    MoveFromTheDataFolder(s.file);
    // A file that could not be moved is still read (and written) where it is.
    if (!FileSystem::Exists(s.file) && FileSystem::Exists(Paths::PersistentDataPath() / kPrefsFile))
        s.file = Paths::PersistentDataPath() / kPrefsFile;
    if (!FileSystem::Exists(s.file)) return;
    auto text = FileSystem::ReadText(s.file, kJsonMaxBytes);
    if (!text) return;
    std::string error;
    auto json = ParseJson(*text, &error);
    if (!json || !json->is_object()) {
        Log::Error("PlayerPrefs: '" + s.file.string() + "' is corrupt; starting with no preferences");
        return;
    }
    for (const auto& [key, entry] : json->items()) {
        if (key.empty()) continue;
        if (auto value = DecodeEntry(key, entry)) s.values[key] = std::move(*value);
    }
}

// Takes no lock itself: the callers already hold the mutex, which is not recursive.
PrefsState& Loaded() {
    PrefsState& s = State();
    if (!s.loaded) LoadLocked(s);
    return s;
}

bool ValidKey(std::string_view key) {
    if (!key.empty()) return true;
    Log::Error("PlayerPrefs: empty keys are not allowed");
    return false;
}

// Returns a copy made under the lock, so a string stays valid when another thread changes the
// table afterwards. An empty key needs no check here: none is ever stored, so the lookup gives the
// default.
template <class T>
T Get(std::string_view key, T defaultValue) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return defaultValue;
}

void Set(std::string_view key, Value value) {
    if (!ValidKey(key)) return;
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    Loaded();
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        // An equal value leaves the dirty mark alone, so setting the same value every frame causes
        // no writes. Variants of different types compare unequal: storing float 1 over int 1 is a
        // change and replaces the type.
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        s.values.emplace(std::string(key), std::move(value));
    }
    s.dirty = true;
}

} // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Set(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // A non-finite value could not be written back; the key keeps what it held.
    if (!std::isfinite(value)) {
        Log::Error("PlayerPrefs: '" + std::string(key) + "' cannot hold a non-finite number");
        return;
    }
    Set(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}

// Copied into a string first, because Value has no string_view alternative and must own its text.
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool PlayerPrefs::HasKey(std::string_view key) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    return Loaded().values.find(key) != s.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    Loaded();
    auto it = s.values.find(key);
    // Removing a key that is not there changes nothing, so it must not cause a write.
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    Loaded();
    if (s.values.empty()) return;
    s.values.clear();
    s.dirty = true;
}

namespace {

// The file's text and its folder, made by the first write that needs it (a failure shows in the write).
std::string PrepareWriteLocked(PrefsState& s) {
    Json json = Json::object();
    for (const auto& [key, value] : s.values) json[key] = EncodeEntry(value);
    std::error_code ec;
    fs::create_directories(s.file.parent_path(), ec);
    return DumpJson(json, true);
}

// Reached from a direct write and from the callback of a queued one. The dirty mark has to be set
// again for the second case, where Flush had already cleared it.
void WriteFailedLocked(PrefsState& s, const std::string& error) {
    if (!s.failing) Log::Error(error + "; preferences not saved; they stay pending (logged once until a save succeeds)");
    s.failing = true;
    s.dirty = true;
}

// Holds the mutex during the disk write, so other callers wait. In return no change can slip in
// between encoding and clearing the dirty mark.
bool WriteNowLocked(PrefsState& s) {
    std::string error;
    if (!FileSystem::WriteAtomic(s.file, PrepareWriteLocked(s), &error)) {
        WriteFailedLocked(s, error);
        return false;
    }
    if (s.failing) Log::Info("PlayerPrefs: preferences saved again");
    s.failing = false;
    s.dirty = false;
    return true;
}

} // namespace

bool PlayerPrefs::Save() {
    PrefsState& s = State();
    {
        // Held only for this check. The callback queued by Flush locks the same mutex, so keeping
        // it during the wait below could deadlock. A store that was never loaded has nothing to
        // save.
        std::lock_guard lock(s.mutex);
        if (!s.loaded) return true;
    }
    // A write a frame queued is finished first, and its failure counted, so the answer covers it.
    FileWriteQueue::WaitFor(s.file);
    FileWriteQueue::DeliverFailures();
    std::lock_guard lock(s.mutex);
    // Read after the failures are delivered, since one of them may just have set it again.
    if (!s.dirty) return true;
    return WriteNowLocked(s);
}

bool PlayerPrefs::Flush() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.loaded || !s.dirty) return true;
    // While writes fail they are retried at once, so the first that succeeds is seen.
    if (s.failing) return WriteNowLocked(s);
    // Cleared before the write is queued, so a failure reported later is not overwritten. The text
    // is encoded under the lock as a snapshot; a change made afterwards sets the mark again and
    // goes out with the next Flush. The callback must not run inside this call, because it locks
    // the mutex held here.
    s.dirty = false;
    FileWriteQueue::WriteAtomic(s.file, PrepareWriteLocked(s), [file = s.file](const std::string& reason) {
        PrefsState& state = State();
        std::lock_guard relock(state.mutex);
        if (state.file == file) WriteFailedLocked(state, reason); // else the store has moved on
    });
    // Means the write was handed over, not that it reached the disk.
    return true;
}

void PlayerPrefs::Reload() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
}

// Also false while a queued write is still under way, and it does not load the store.
bool PlayerPrefs::IsDirty() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    return s.dirty;
}

} // namespace Platform
