#pragma once
// The preference store: typed int, float and string values under string keys, kept in memory and
// persisted to Paths::ConfigPath()/"prefs.json" (written atomically). A "prefs.json" left in the
// data folder by an earlier version is moved there when the store is read.
//
// A key holds one type; asking for another type gives the default (GetInt on a string key returns
// the default, it does not parse). Empty keys are refused. The store is bound to the file it was
// read from; Reload() reads the current ConfigPath() again and drops unsaved changes.
// A corrupt file is logged and read as empty; it is only replaced by the next Save with changes.

#include <string>
#include <string_view>

namespace Platform {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    // A non-finite value is refused (logged); the key keeps what it held.
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the file when something changed since the last write, after any write Flush queued;
    // false when that write failed (the changes stay pending).
    static bool Save();
    // Called by the runtime at the end of every frame: hands a changed store to FileWriteQueue, so
    // the frame does not wait for the disk. A failed write leaves the changes pending, and while
    // writes fail they are made at once, as Save makes them. The runtime's end calls Save.
    static bool Flush();
    // Drops the in-memory copy and reads ConfigPath()/"prefs.json" again.
    static void Reload();
    static bool IsDirty();
};

} // namespace Platform
