#pragma once
// One app per data folder: a lock on "kx_app.lock" in it, held for the run, so two instances never
// write the same saves, preferences and logs. The kernel drops the lock with its process, so a
// file left by a crashed run does not count; the file names the process that holds it.

#include <filesystem>
#include <string>

#include "platform/system/FileHandle.h"

namespace App {

class InstanceLock {
public:
    static constexpr const char* kFileName = "kx_app.lock";

    // False when another process holds the folder (`why` says which) or the lock cannot be made.
    bool Acquire(const std::filesystem::path& dataFolder, std::string& why);
    // Empties the file and gives the lock back (also when this is destroyed).
    void Release();
    ~InstanceLock() { Release(); }

private:
    Platform::FileHandle _file;
};

} // namespace App
