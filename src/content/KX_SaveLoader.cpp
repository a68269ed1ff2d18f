/*
 * Builds the file paths of a save slot and runs the existence test, deletion, copy and rename on
 * them. SlotPath is the one place where a slot index turns into a path, and it answers an empty
 * string for an index it refuses. The file helpers take an empty path as nothing to do, so a
 * refused index never reaches the file system.
 */
#include "content/KX_SaveLoader.h"

#include "framework/QRNDebug.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Paths.h"

namespace QRN::KX {

namespace {

using Platform::FileSystem;

// Index 2 with "SavedGameB" gives SavedGames/2/SavedGameB under the persistent data folder.
std::string SlotPath(int index, const std::string& fileName) {
    if (!KX_SaveLoader::IsValidSlot(index)) {
        Common::QRNDebug::LogError("Save slot " + std::to_string(index) + " is outside 0 to 4");
        return {};
    }
    return (Platform::Paths::PersistentDataPath() / "SavedGames" / std::to_string(index) / fileName).string();
}

} // namespace

std::string KX_SaveLoader::GetFilePath(int index, bool isBackupFile) {
    return SlotPath(index, std::string("SavedGame") + (isBackupFile ? "B" : "A"));
}

std::string KX_SaveLoader::GetLogFilePath(int index, bool isMissionLog, bool isBackupFile) {
    return SlotPath(index, std::string("Log") + (isMissionLog ? "Mission" : "") + (isBackupFile ? "B" : "A") + ".txt");
}

bool KX_SaveLoader::SaveExists(int index, bool isBackupFile) {
    std::string path = GetFilePath(index, isBackupFile);
    return !path.empty() && FileSystem::Exists(path);
}

void KX_SaveLoader::Delete(int index) {
    // Checked once up front, so a bad index logs one refusal instead of one for each of the six
    // paths below.
    if (!IsValidSlot(index)) {
        GetFilePath(index, false); // logs the refusal
        return;
    }
    DeleteFile(GetFilePath(index, false));
    DeleteFile(GetFilePath(index, true));
    DeleteFile(GetLogFilePath(index, true, false));
    DeleteFile(GetLogFilePath(index, true, true));
    DeleteFile(GetLogFilePath(index, false, false));
    DeleteFile(GetLogFilePath(index, false, true));
}

void KX_SaveLoader::DeleteAll() {
    for (int i = 0; i < kSlotCount; ++i) Delete(i);
}

bool KX_SaveLoader::DeleteFile(const std::string& filePath) {
    if (filePath.empty() || !FileSystem::Exists(filePath)) return true;
    return FileSystem::Delete(filePath);
}

bool KX_SaveLoader::CopyFile(const std::string& filePath, const std::string& newFilePath) {
    // A missing source also answers true and leaves the target alone, so true does not prove that
    // newFilePath exists.
    if (filePath.empty() || newFilePath.empty() || !FileSystem::Exists(filePath)) return true;
    return FileSystem::Copy(filePath, newFilePath, true);
}

bool KX_SaveLoader::RenameFile(const std::string& originalFilePath, const std::string& newFilePath) {
    if (originalFilePath.empty() || newFilePath.empty() || !FileSystem::Exists(originalFilePath)) return true;
    return FileSystem::Move(originalFilePath, newFilePath);
}

} // namespace QRN::KX
