#pragma once
// The files of the five save slots: names, existence tests, deletion, copies and renames.
// Each slot has its folder SavedGames/<slot> in the persistent data folder holding the game files
// SavedGameA and SavedGameB and the logs LogMissionA.txt, LogMissionB.txt, LogA.txt and LogB.txt.

#include <string>

namespace QRN::KX {

class KX_SaveLoader {
public:
    static constexpr int kSlotCount = 5;
    // An index the app itself never uses; refused like any index outside the slots.
    static constexpr int kEditorSaveIndex = 5;

    static bool IsValidSlot(int index) { return index >= 0 && index < kSlotCount; }

    // "" for an index outside 0 to 4 (logged), so no path is ever built from it.
    static std::string GetFilePath(int index, bool isBackupFile);
    static std::string GetLogFilePath(int index, bool isMissionLog, bool isBackupFile);

    static bool SaveExists(int index, bool isBackupFile);
    // The slot's six files (game A, game B, mission log A, B, campaign log A, B); the folder stays.
    static void Delete(int index);
    static void DeleteAll();

    // An empty path or a missing file is a silent no-op (true). A file-system failure is logged
    // and answered false; a copy or rename replaces its target atomically, so a failure leaves
    // the target as it was.
    static bool DeleteFile(const std::string& filePath);
    static bool CopyFile(const std::string& filePath, const std::string& newFilePath);
    static bool RenameFile(const std::string& originalFilePath, const std::string& newFilePath);

    // Saves of another platform have nothing to upgrade here.
    static void UpgradeAndroidSaves() {}
};

} // namespace QRN::KX
