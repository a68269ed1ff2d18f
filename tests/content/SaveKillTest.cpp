// A process saving games is killed at random moments: every slot still holds the old game or the
// new one, whole.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "content/GameTestSupport.h"
#include "content/KX_SaveLoader.h"

using namespace GameTests;

// Forks a child that saves over every slot's two files without end, kills it after a random delay,
// and then reads all the files back in the parent. The child works on its own copy of the record,
// so the parent's reference texts stay fixed, while the files on disk carry over from one kill to
// the next. A file counts as whole when, with its party name normalised, it equals the "Old" text
// byte for byte.
class SaveKillTest : public GameTest {};

TEST_F(SaveKillTest, EverySlotIsOldOrNewAfterAKill) {
    MidMissionGame(0);
    auto* record = KX_GameData::Game()->SerializedGame.get();
    std::vector<std::string> texts;
    for (const char* name : {"Old", "New"}) {
        record->PartyName = name;
        KX_GameSerializer::Compress(*record);
        std::string text;
        ASSERT_TRUE(KX_GameSerializer::WriteJSONToDisk(&text, record));
        texts.push_back(text);
    }
    for (int slot = 0; slot < KX_SaveLoader::kSlotCount; ++slot) {
        // Each file must exist before the first kill: a child killed early may not have reached
        // the later slots, and the check below fails on a missing file.
        record->PartyName = "Old";
        ASSERT_TRUE(KX_GameData::WriteToDisk(record, KX_SaveLoader::GetFilePath(slot, false)));
        ASSERT_TRUE(KX_GameData::WriteToDisk(record, KX_SaveLoader::GetFilePath(slot, true)));
    }

    // The fixed seed repeats the same delays on each run; where a kill lands still depends on
    // scheduling.
    std::mt19937 random(7);
    constexpr int kKills = 200;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Save new and old games over each other until killed.
            for (int round = 0;; ++round) {
                // Round 0 writes "New" over "Old", round 1 writes "Old" back, so consecutive
                // rounds differ. The child never leaves this loop and so never runs the checks
                // below.
                record->PartyName = round % 2 == 0 ? "New" : "Old";
                for (int slot = 0; slot < KX_SaveLoader::kSlotCount; ++slot) {
                    KX_GameData::WriteToDisk(record, KX_SaveLoader::GetFilePath(slot, false));
                    KX_GameData::WriteToDisk(record, KX_SaveLoader::GetFilePath(slot, true));
                }
            }
        }
        ::usleep(std::uniform_int_distribution<int>(200, 15000)(random));
        ::kill(child, SIGKILL);
        // Waiting for the child ensures that it has stopped writing before the files are read.
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        for (int slot = 0; slot < KX_SaveLoader::kSlotCount; ++slot) {
            for (bool backup : {false, true}) {
                auto text = Platform::FileSystem::ReadText(KX_SaveLoader::GetFilePath(slot, backup));
                ASSERT_TRUE(text) << "kill " << kill << " slot " << slot;
                // Only PartyName differs; everything else must be whole.
                std::string normalized = *text;
                // A "New" file becomes "Old" in the first pass; the second pass then replaces
                // "Old" with itself.
                for (const char* name : {"\"PartyName\":\"New\"", "\"PartyName\":\"Old\""}) {
                    auto at = normalized.find(name);
                    if (at != std::string::npos) normalized.replace(at, std::strlen(name), "\"PartyName\":\"Old\"");
                }
                ASSERT_EQ(normalized, texts[0]) << "kill " << kill << " slot " << slot << (backup ? " B" : " A");
            }
        }
    }
    // Some kills landed in the middle of a write: their temporary files are still there.
    int leftovers = 0;
    // The loop removes nothing, so this counts what all 200 kills left behind.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataDir() / "SavedGames"))
        leftovers += entry.path().filename().string().find(".tmp-") != std::string::npos ? 1 : 0;
    EXPECT_GT(leftovers, 0);
    auto read = KX_GameData::ReadFromDisk(3, false);
    ASSERT_TRUE(read);
    EXPECT_TRUE(KX_GameSerializer::Decompress(*read));
}
