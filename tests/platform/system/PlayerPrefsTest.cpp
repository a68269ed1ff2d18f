/*
 * Checks the preference store from typed values in memory to its JSON file and back. Setters
 * change memory and mark the store dirty; Flush hands the write to FileWriteQueue and goes on,
 * while Save answers for whether it succeeded. Reload drops the values in memory and reads the
 * file again, which serves as a restart. Changes whose queued write failed become pending again.
 * The store is global and stays with the folder it was loaded from until the next Reload, so a
 * test that changes the folder or the file itself has to call it.
 */
#include "platform/system/PlayerPrefs.h"

#include "platform/system/FileSystem.h"
#include "platform/system/FileWriteQueue.h"
#include "platform/system/JsonRecord.h"

#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <cstdlib>

namespace Platform {
namespace {

namespace fs = std::filesystem;

class PlayerPrefsTest : public Testing::TempFolderTest {
protected:
    fs::path PrefsFile() const { return root / "data" / "prefs.json"; }
    // A file that could not be read holds no key, and the next change replaces it.
    // The end of a frame as the runtime makes it: the flush, then the failures of the writes done.
    static void EndFrame() {
        // The order matters: the write must be queued and then finished before there is a failure
        // to deliver.
        PlayerPrefs::Flush();
        FileWriteQueue::WaitForAll();
        FileWriteQueue::DeliverFailures();
    }
    void ExpectEmptyUntilTheNextChange() {
        EXPECT_FALSE(PlayerPrefs::HasKey("A"));
        PlayerPrefs::SetInt("A", 2);
        ASSERT_TRUE(PlayerPrefs::Save());
        // Reads the file again, so the 2 below comes from disk and not from memory.
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("A"), 2);
    }
};

TEST_F(PlayerPrefsTest, ValuesSurviveARestart) {
    PlayerPrefs::SetInt("PREF_SOUNDFX", 0);
    // The smallest int, written as a difference because the literal 2147483648 does not fit an
    // int.
    PlayerPrefs::SetInt("NEGATIVE", -2147483647 - 1);
    // 0.1 has no exact binary form, so the equality after Reload holds only if the text in the
    // file leads back to the very same float.
    PlayerPrefs::SetFloat("VOLUME", 0.1f);
    PlayerPrefs::SetString("PREF_LANGUAGE", "de");
    PlayerPrefs::SetString("EMPTY", "");
    EXPECT_EQ(PlayerPrefs::GetInt("PREF_SOUNDFX", 1), 0);  // visible before any save
    ASSERT_TRUE(PlayerPrefs::Flush());
    EXPECT_FALSE(PlayerPrefs::IsDirty());

    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("PREF_SOUNDFX", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("NEGATIVE"), -2147483647 - 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("VOLUME"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("PREF_LANGUAGE", "en"), "de");
    // An empty string is a value: the key exists, and the default "x" must not take its place.
    EXPECT_TRUE(PlayerPrefs::HasKey("EMPTY"));
    EXPECT_EQ(PlayerPrefs::GetString("EMPTY", "x"), "");
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreNotOnDisk) {
    PlayerPrefs::SetInt("A", 1);
    PlayerPrefs::Save();
    PlayerPrefs::SetInt("A", 2);
    PlayerPrefs::SetInt("B", 3);
    EXPECT_TRUE(PlayerPrefs::IsDirty());
    // Drops the unsaved changes: A goes from 2 back to the saved 1, and B was not in the file.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("A"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("B"));
}

TEST_F(PlayerPrefsTest, ReadsAFileWrittenByAnEarlierRun) {
    // In each entry "t" names the type and "v" holds the value.
    ASSERT_TRUE(FileSystem::WriteText(PrefsFile(), R"({
        "PREF_MUSIC": {"t": "int", "v": 1},
        "PREF_LANGUAGE": {"t": "string", "v": "fr"},
        "SCALE": {"t": "float", "v": 1.25}
    })"));
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("PREF_MUSIC"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("PREF_LANGUAGE"), "fr");
    EXPECT_EQ(PlayerPrefs::GetFloat("SCALE"), 1.25f);
}

TEST_F(PlayerPrefsTest, WritesTypedEntries) {
    PlayerPrefs::SetInt("KEY", 3);
    PlayerPrefs::SetFloat("F", 0.1f);
    PlayerPrefs::SetString("S", "text");
    ASSERT_TRUE(PlayerPrefs::Save());
    auto json = ParseJson(FileSystem::ReadText(PrefsFile()).value_or(""));
    ASSERT_TRUE(json);
    // Keys come out sorted, not in the order they were set. The float is written as 0.1 and not
    // with the digits its conversion to double would show, 0.10000000149.
    EXPECT_EQ(DumpJson(*json, false),
              R"({"F":{"t":"float","v":0.1},"KEY":{"t":"int","v":3},"S":{"t":"string","v":"text"}})");
}

TEST_F(PlayerPrefsTest, AKeyHoldsOneType) {
    // A getter of another type returns its default and converts nothing: the string "5" is no int,
    // and the int 5 is no float. Setting a key again replaces its type along with its value.
    PlayerPrefs::SetString("K", "5");
    EXPECT_EQ(PlayerPrefs::GetInt("K", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("K", -1.0f), -1.0f);
    PlayerPrefs::SetInt("K", 5);
    EXPECT_EQ(PlayerPrefs::GetString("K", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetFloat("K", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("K"), 5);
}

TEST_F(PlayerPrefsTest, DeletionsPersist) {
    PlayerPrefs::SetInt("A", 1);
    PlayerPrefs::SetInt("B", 2);
    PlayerPrefs::Save();
    PlayerPrefs::DeleteKey("A");
    EXPECT_FALSE(PlayerPrefs::HasKey("A"));
    // A removal must count as a change; otherwise nothing would be written and Reload would bring
    // A back.
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("A"));
    EXPECT_TRUE(PlayerPrefs::HasKey("B"));

    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("B"));
}

TEST_F(PlayerPrefsTest, EmptyKeysAreRefused) {
    // Refused before the store is touched: no key appears and nothing is left to save.
    PlayerPrefs::SetInt("", 4);
    PlayerPrefs::SetString("", "x");
    EXPECT_FALSE(PlayerPrefs::HasKey(""));
    EXPECT_EQ(PlayerPrefs::GetInt("", 9), 9);
    EXPECT_FALSE(PlayerPrefs::IsDirty());
    EXPECT_TRUE(LoggedError("empty keys"));
}

TEST_F(PlayerPrefsTest, SaveWritesOnlyWhenSomethingChanged) {
    PlayerPrefs::SetInt("A", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // With the file gone, any write shows at once, because the file would be back.
    fs::remove(PrefsFile());
    EXPECT_TRUE(PlayerPrefs::Flush());
    EXPECT_FALSE(fs::exists(PrefsFile()));
    PlayerPrefs::SetInt("A", 1);  // same value: nothing changed
    PlayerPrefs::Flush();
    EXPECT_FALSE(fs::exists(PrefsFile()));
    PlayerPrefs::SetInt("A", 2);
    PlayerPrefs::Flush();
    EXPECT_TRUE(FileSystem::Exists(PrefsFile()));
}

// A frame hands the write over and goes on; whatever reads the file next sees it written.
TEST_F(PlayerPrefsTest, AFrameDoesNotWaitForTheWrite) {
    PlayerPrefs::SetInt("A", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Keeps the queued write from running, so the time between handing it over and its reaching
    // the disk can be looked at.
    FileWriteQueue::HoldForTests();
    PlayerPrefs::SetInt("A", 2);
    EXPECT_TRUE(PlayerPrefs::Flush());
    // Clean as soon as the write is queued; only a failure would make the store dirty again.
    EXPECT_FALSE(PlayerPrefs::IsDirty());
    EXPECT_EQ(FileWriteQueue::Pending(), 1);
    std::string onDisk;
    {
        std::ifstream raw(PrefsFile());
        // The plain stream goes around FileSystem and the queue and shows what is on disk. With a
        // null as the delimiter, getline takes in the whole text, line breaks included.
        std::getline(raw, onDisk, '\0');
    }
    EXPECT_NE(onDisk.find("\"v\": 1"), std::string::npos) << "still the old file while the write is held";
    // The write is still held here, yet the value read is 2 and not the 1 on disk, so a queued
    // change is not lost to a reload.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("A"), 2);
    FileWriteQueue::ReleaseForTests();
    EXPECT_TRUE(errors.empty());
}

// A queued write that fails leaves its changes pending, and a Save after it answers for it.
TEST_F(PlayerPrefsTest, AQueuedWriteThatFailsKeepsItsChanges) {
    fs::create_directories(PrefsFile()); // the file is a folder: every write fails
    PlayerPrefs::SetInt("A", 1);
    EXPECT_TRUE(PlayerPrefs::Flush());
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(PlayerPrefs::IsDirty());
    // One error line for the failed Flush and the failed Save together.
    EXPECT_EQ(errors.size(), 1u);
    // The empty folder was the obstacle. Without another change, Save now writes the value that
    // stayed pending.
    fs::remove(PrefsFile());
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("A"), 1);

    // The failure of a store's write after the store moved to another folder is not the new store's.
    fs::remove(PrefsFile());
    fs::create_directories(PrefsFile());
    // Held so that the write to the old folder is still outstanding when the store moves.
    FileWriteQueue::HoldForTests();
    PlayerPrefs::SetInt("A", 2);
    PlayerPrefs::Flush();
    Paths::SetPersistentDataPath(root / "other");
    PlayerPrefs::Reload();
    FileWriteQueue::WaitForAll();
    EXPECT_EQ(FileWriteQueue::DeliverFailures(), 1);
    // The failure is delivered but belongs to the old file, so the new store stays clean and the
    // error count stays at the 1 from before.
    EXPECT_FALSE(PlayerPrefs::IsDirty());
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(PlayerPrefsTest, CorruptFileIsEmptyAndKeptUntilTheNextChange) {
    // Cut off after a comma. The entry for A is complete, but nothing is salvaged from a file that
    // does not parse as a whole.
    const std::string corrupt = R"({"A": {"t": "int", "v": 1}, )";
    ASSERT_TRUE(FileSystem::WriteText(PrefsFile(), corrupt));
    PlayerPrefs::Reload();
    EXPECT_TRUE(LoggedError("corrupt"));
    EXPECT_FALSE(PlayerPrefs::HasKey("A"));
    // Nothing has changed, so nothing is written and the damaged text stays as it was.
    PlayerPrefs::Flush();
    EXPECT_EQ(FileSystem::ReadText(PrefsFile()), corrupt);

    PlayerPrefs::SetInt("B", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("B"), 2);
}

TEST_F(PlayerPrefsTest, ADeeplyNestedFileIsCorruptNotACrash) {
    // The brackets are balanced, so depth is the sole problem: a parser that calls itself for each
    // of the 300000 levels could run out of stack.
    const std::string deep = std::string(300000, '[') + std::string(300000, ']');
    ASSERT_TRUE(FileSystem::WriteText(PrefsFile(), R"({"A": {"t": "int", "v": 1}, "B": )" + deep + "}"));
    PlayerPrefs::Reload();
    EXPECT_TRUE(LoggedError("corrupt"));
    EXPECT_TRUE(LoggedError("nesting"));
    ExpectEmptyUntilTheNextChange();
}

TEST_F(PlayerPrefsTest, AHugeFileIsRefusedUnreadAndReplacedByTheNextChange) {
    ASSERT_TRUE(FileSystem::WriteText(PrefsFile(), ""));
    // 1 << 40 bytes is 1 TiB; the shift needs the 64-bit type, as it would overflow an int.
    fs::resize_file(PrefsFile(), uint64_t{1} << 40); // sparse: reading it whole would exhaust memory
    PlayerPrefs::Reload();
    EXPECT_TRUE(LoggedError("larger than"));
    ExpectEmptyUntilTheNextChange();
}

TEST_F(PlayerPrefsTest, FloatsOutsideTheFloatRangeAreNoValue) {
    // 3.4028235e38 is the largest float and must be kept. 1e39 and -1e300 fit a double but no
    // float, so their keys are dropped instead of becoming infinite.
    ASSERT_TRUE(FileSystem::WriteText(PrefsFile(), R"({
        "LARGEST": {"t": "float", "v": 3.4028235e38},
        "HUGE": {"t": "float", "v": 1e39},
        "NEG_HUGE": {"t": "float", "v": -1e300}
    })"));
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetFloat("LARGEST"), std::numeric_limits<float>::max());
    EXPECT_FALSE(PlayerPrefs::HasKey("HUGE"));
    EXPECT_FALSE(PlayerPrefs::HasKey("NEG_HUGE"));
}

TEST_F(PlayerPrefsTest, NonFiniteFloatsAreRefusedAndNeverWritten) {
    PlayerPrefs::SetFloat("F", 0.5f);
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        // Cleared for each value, so infinity, its negative and NaN must each be logged.
        errors.clear();
        PlayerPrefs::SetFloat("F", bad);
        PlayerPrefs::SetFloat("G", bad);
        EXPECT_TRUE(LoggedError("non-finite"));
    }
    // A refused value changes nothing: F keeps its earlier 0.5, and G does not come into being.
    EXPECT_EQ(PlayerPrefs::GetFloat("F"), 0.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("G"));
    ASSERT_TRUE(PlayerPrefs::Save());
    // JSON has no form for infinity or NaN, and writers commonly put null in their place.
    EXPECT_EQ(FileSystem::ReadText(PrefsFile())->find("null"), std::string::npos);
}

TEST_F(PlayerPrefsTest, MalformedEntriesAreSkipped) {
    // The text parses as JSON, so, unlike in a corrupt file, a bad entry costs only itself.
    // 99999999999 is above the largest int, 2147483647, and is skipped, not cut to fit.
    ASSERT_TRUE(FileSystem::WriteText(PrefsFile(), R"({
        "GOOD": {"t": "int", "v": 7},
        "WRONG_TYPE": {"t": "int", "v": "seven"},
        "TOO_BIG": {"t": "int", "v": 99999999999},
        "NO_TYPE": {"v": 1},
        "UNKNOWN_TYPE": {"t": "bool", "v": true},
        "PLAIN": 5,
        "": {"t": "int", "v": 1}
    })"));
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("GOOD"), 7);
    for (const char* key : {"WRONG_TYPE", "TOO_BIG", "NO_TYPE", "UNKNOWN_TYPE", "PLAIN", ""}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    }
}

TEST_F(PlayerPrefsTest, FailedSaveKeepsChangesPending) {
    ASSERT_TRUE(FileSystem::WriteText(root / "blocker", "x"));
    Paths::SetPersistentDataPath(root / "blocker" / "data");
    // Binds the store to the new folder, which cannot be made because its parent is a regular
    // file.
    PlayerPrefs::Reload();
    PlayerPrefs::SetInt("A", 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(PlayerPrefs::IsDirty());
    EXPECT_EQ(PlayerPrefs::GetInt("A"), 1);
    EXPECT_TRUE(LoggedError("not saved"));
}

// The runtime flushes every frame: a write that keeps failing is one error line, not two a frame.
TEST_F(PlayerPrefsTest, AFailingWriteIsLoggedOnceUntilItSucceeds) {
    struct Case {
        const char* name;
        // `block` makes writes to the file fail and `unblock` makes them possible again.
        std::function<void()> block, unblock;
    };
    const Case cases[] = {
        {"the file is a folder",
         [&] {
             fs::remove(PrefsFile());
             fs::create_directories(PrefsFile());
         },
         [&] { fs::remove(PrefsFile()); }},
        {"the data folder is a file",
         [&] {
             fs::remove_all(root / "data");
             ASSERT_TRUE(FileSystem::WriteText(root / "data", "x"));
         },
         [&] {
             fs::remove(root / "data");
             fs::create_directories(root / "data");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(root / "data");
        PlayerPrefs::Reload();
        c.block();
        errors.clear();
        for (int frame = 0; frame < 5; ++frame) {
            // The number differs from frame to frame, so there is a change to write each time.
            PlayerPrefs::SetInt("A", frame);
            EndFrame();
            EXPECT_TRUE(PlayerPrefs::IsDirty()) << frame;
        }
        // Five failed writes, one line.
        EXPECT_EQ(errors.size(), 1u);
        c.unblock();
        EXPECT_TRUE(PlayerPrefs::Flush());
        EXPECT_FALSE(PlayerPrefs::IsDirty());
        c.block();
        PlayerPrefs::SetInt("A", 9);
        EndFrame();
        EXPECT_TRUE(PlayerPrefs::IsDirty());
        // One line from the first run of failures and one from this failure; the recovery below
        // adds none.
        EXPECT_EQ(errors.size(), 2u);  // failing again after a success is news
        c.unblock();
        EndFrame();
        EXPECT_FALSE(PlayerPrefs::IsDirty());
        EXPECT_EQ(errors.size(), 2u);
    }
}

TEST_F(PlayerPrefsTest, TheStoreStaysWithTheFolderItWasReadFrom) {
    // Loads the store from the first folder, and the Save below goes there although the path has
    // changed by then.
    PlayerPrefs::SetInt("A", 1);
    Paths::SetPersistentDataPath(root / "other");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::exists(PrefsFile()));
    EXPECT_FALSE(fs::exists(root / "other" / "prefs.json"));
    // Now the store moves to the other folder, which has no file, so A is gone.
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("A"));
}

// Without a data folder of its own the store lives in the user's configuration folder, and a file
// an earlier version left in the data folder moves there once.
TEST_F(PlayerPrefsTest, TheDefaultStoreIsInTheConfigurationFolderAndAnOldFileMovesThere) {
    // Sets a variable for as long as the object lives. The destructor also runs when an ASSERT
    // leaves the test early, and a variable that was unset before is unset again.
    struct Env {
        std::string name;
        std::optional<std::string> old;
        Env(std::string n, const fs::path& value) : name(std::move(n)) {
            if (const char* v = std::getenv(name.c_str())) old = v;
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        ~Env() {
            if (old) ::setenv(name.c_str(), old->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    };
    const Env data("XDG_DATA_HOME", root / "xdg-data"), config("XDG_CONFIG_HOME", root / "xdg-config");
    // Drops a data folder given explicitly, so that the defaults from the two variables above
    // apply.
    Paths::ResetForTests();
    const fs::path oldFile = root / "xdg-data" / "kx-companion" / "prefs.json";
    const fs::path newFile = root / "xdg-config" / "kx-companion" / "prefs.json";
    EXPECT_EQ(Paths::ConfigPath(), root / "xdg-config" / "kx-companion");
    fs::create_directories(oldFile.parent_path());
    ASSERT_TRUE(FileSystem::WriteText(oldFile, R"({"PREF_LANGUAGE": {"t": "string", "v": "fr"}})"));

    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("PREF_LANGUAGE"), "fr");
    // The file is moved, not copied, so just one store remains.
    EXPECT_FALSE(fs::exists(oldFile));
    ASSERT_TRUE(fs::exists(newFile));
    PlayerPrefs::SetInt("PREF_SOUNDFX", 0);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_NE(FileSystem::ReadText(newFile)->find("PREF_SOUNDFX"), std::string::npos);
    EXPECT_FALSE(fs::exists(oldFile));

    // Moved once: a file that appears in the data folder later does not replace the store.
    ASSERT_TRUE(FileSystem::WriteText(oldFile, R"({"PREF_LANGUAGE": {"t": "string", "v": "de"}})"));
    PlayerPrefs::Reload();
    // Both files exist at this point, and the one in the configuration folder wins with "fr" over
    // "de".
    EXPECT_EQ(PlayerPrefs::GetString("PREF_LANGUAGE"), "fr");

    // A data folder named for the run keeps its own preferences.
    Paths::SetPersistentDataPath(root / "own");
    EXPECT_EQ(Paths::ConfigPath(), root / "own");
    PlayerPrefs::Reload();
    // Neither of the two default files is taken over into the folder named for the run.
    EXPECT_FALSE(PlayerPrefs::HasKey("PREF_LANGUAGE"));
    PlayerPrefs::SetInt("A", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::exists(root / "own" / "prefs.json"));
}

} // namespace
} // namespace Platform
