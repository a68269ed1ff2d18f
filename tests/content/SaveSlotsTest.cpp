// The five slots' files: names, copies and deletion.

#include <gtest/gtest.h>

#include "content/KX_SaveLoader.h"
#include "platform/system/FileSystem.h"
#include "support/TestRuntime.h"

using QRN::KX::KX_SaveLoader;
using Platform::FileSystem;
namespace fs = std::filesystem;

// Checks the paths built for a slot number, then the copying, deleting and renaming of the files
// at those paths. The second test is one sequence on slot 1: each step starts from the files the
// step before it left, so the steps cannot be reordered.
class SaveSlotsTest : public TestSupport::RuntimeTest {};

TEST_F(SaveSlotsTest, FileNames) {
    // The last flag picks B over A; the middle one picks the mission log.
    EXPECT_EQ(fs::path(KX_SaveLoader::GetLogFilePath(3, false, true)), DataDir() / "SavedGames" / "3" / "LogB.txt");
    EXPECT_EQ(fs::path(KX_SaveLoader::GetLogFilePath(2, true, false)), DataDir() / "SavedGames" / "2" / "LogMissionA.txt");
    EXPECT_EQ(fs::path(KX_SaveLoader::GetFilePath(0, false)), DataDir() / "SavedGames" / "0" / "SavedGameA");
    EXPECT_EQ(fs::path(KX_SaveLoader::GetFilePath(4, true)), DataDir() / "SavedGames" / "4" / "SavedGameB");
    EXPECT_EQ(KX_SaveLoader::GetFilePath(KX_SaveLoader::kEditorSaveIndex, false), "");
}

TEST_F(SaveSlotsTest, CopyDeleteAndRename) {
    fs::create_directories(DataDir() / "SavedGames" / "1");
    const std::string a = KX_SaveLoader::GetFilePath(1, false);
    const std::string b = KX_SaveLoader::GetFilePath(1, true);
    ASSERT_TRUE(FileSystem::WriteText(b, "backup"));
    // Slot 1 has no A file yet. True means that nothing went wrong, not that something was copied,
    // so B has to be read as well.
    EXPECT_TRUE(KX_SaveLoader::CopyFile(a, b)) << "a missing source is a no-op";
    EXPECT_EQ(FileSystem::ReadText(b).value(), "backup");
    ASSERT_TRUE(FileSystem::WriteText(a, "current"));
    EXPECT_TRUE(KX_SaveLoader::CopyFile(a, b));
    EXPECT_EQ(FileSystem::ReadText(b).value(), "current");
    EXPECT_TRUE(KX_SaveLoader::SaveExists(1, true));

    ASSERT_TRUE(FileSystem::WriteText(KX_SaveLoader::GetLogFilePath(1, true, false), "x"));
    // With B gone and only one log present, Delete meets a slot that lacks some of its files,
    // which must not log an error. The log is cleared so that only Delete's own errors count.
    KX_SaveLoader::DeleteFile(b);
    _log.Clear();
    KX_SaveLoader::Delete(1);
    EXPECT_TRUE(_log.Errors().empty());
    EXPECT_FALSE(KX_SaveLoader::SaveExists(1, false));
    EXPECT_FALSE(fs::exists(KX_SaveLoader::GetLogFilePath(1, true, false)));
    EXPECT_TRUE(fs::is_directory(DataDir() / "SavedGames" / "1"));

    ASSERT_TRUE(FileSystem::WriteText(a, "moved"));
    EXPECT_TRUE(KX_SaveLoader::RenameFile(a, b));
    EXPECT_EQ(FileSystem::ReadText(b).value(), "moved");
    EXPECT_FALSE(FileSystem::Exists(a));
    // An empty source path, like the one the editor's index gives, also counts as success.
    EXPECT_TRUE(KX_SaveLoader::RenameFile("", b));
}
