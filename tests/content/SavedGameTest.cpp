// Saved games on disk: a whole mid-mission game written, read into a fresh runtime and written
// again; records that cannot be decoded; entries that are skipped; slots; failed saves.

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "content/GameTestSupport.h"
#include "content/KX_SaveLoader.h"
#include "platform/system/FileSystem.h"
#include "platform/system/FileWriteQueue.h"
#include "platform/system/Json.h"

using namespace GameTests;
namespace fs = std::filesystem;

namespace {

// Takes games through Save, ReadFromDisk, Decompress and Load, and compares both the files and the
// objects that come back. The reading tests share one scheme: a good save is parsed into a JSON
// tree, one thing in it is altered, and the result is written to slot 1 and read. ReadFromDisk
// gives a record that still holds ids, Decompress turns these into catalogue objects, and Load
// puts the record into the running game. ReadAll gives the text "<missing>" for a file it cannot
// read, so a comparison fails with a readable message instead of an exception.
std::string ReadAll(const std::string& path) { return Platform::FileSystem::ReadText(path).value_or("<missing>"); }

// SavedJson saves into slot 0 and the tests write altered texts to slot 1, so the good save stays
// on disk beside them.
class SavedGameTest : public GameTest {
protected:
    // The slot's file A read and decoded, as the slot page does: null when unreadable.
    std::shared_ptr<SerializedGame> ReadSlot(int slot) {
        auto record = KX_GameData::ReadFromDisk(slot, false);
        // Either step can refuse the slot, and null does not tell which one did. A test that needs
        // to know calls the two steps itself, as the check for the unknown hero does.
        if (!record || !KX_GameSerializer::Decompress(*record)) return nullptr;
        return record;
    }
    // The text of a saved mid-mission game, as parsed JSON.
    Platform::Json SavedJson() {
        MidMissionGame(0);
        // EXPECT is used because a failing ASSERT returns without a value, which does not compile
        // in a function that returns JSON. After a failed parse the caller gets a null JSON value.
        EXPECT_TRUE(KX_GameData::Save(true, false, true));
        auto json = Platform::ParseJson(ReadAll(KX_SaveLoader::GetFilePath(0, false)));
        EXPECT_TRUE(json);
        return json ? *json : Platform::Json();
    }
    // A failing ASSERT leaves only this helper; the calling test carries on. The folder is made
    // first because no game may have been saved in that slot yet.
    void WriteSlot(int slot, const std::string& text) {
        fs::create_directories(fs::path(KX_SaveLoader::GetFilePath(slot, false)).parent_path());
        ASSERT_TRUE(Platform::FileSystem::WriteText(KX_SaveLoader::GetFilePath(slot, false), text));
    }
};

} // namespace

TEST_F(SavedGameTest, MidMissionGameRoundTripsByteForByte) {
    MidMissionGame(2);
    ASSERT_TRUE(KX_GameData::Save(true, true, true));
    const std::string first = ReadAll(KX_SaveLoader::GetFilePath(2, false));
    EXPECT_EQ(first, ReadAll(KX_SaveLoader::GetFilePath(2, true)));
    EXPECT_EQ(first.find('\n'), std::string::npos) << "the save file is one line";

    // The fresh runtime ensures that the values checked below come from the file and not from the
    // first game still in memory.
    RestartAndBoot();
    // The board must stand before Load, because the spawn point checked below belongs to this new
    // board and Load has to fill it in.
    KX_EnemySpawnPoint* spawn = MissionBoard();
    auto record = KX_GameData::ReadFromDisk(2, false);
    ASSERT_TRUE(record);
    KX_LevelLoader::SetCurrentScene(Scene::Game);
    // The record goes in as ReadFromDisk gave it, without a call to Decompress here, so Load must
    // see to the decoding.
    ASSERT_TRUE(KX_GameData::Load(record, Scene::Game));

    // The party and the globals came back.
    ASSERT_EQ(KX_GameData::PlayerCount(), 4);
    auto& players = *KX_GameData::Players();
    EXPECT_EQ(players[1]->Hero->Model()->Id(), 2);
    EXPECT_EQ(*players[0]->EquippedSkills, (std::vector<int>{101, 102}));
    EXPECT_EQ(*players[0]->RewardSkills, (std::vector<int>{15}));
    EXPECT_EQ(players[1]->EquippedSkills->size(), 8u);
    EXPECT_EQ(players[2]->Hero->ActivationsUsed(), 1);
    ASSERT_EQ(KX_GameData::Allies()->size(), 2u);
    EXPECT_FALSE((*KX_GameData::Allies())[1]->HasExtension()) << "an elite ally never has the extension";
    EXPECT_EQ((*KX_GameData::Allies())[1]->UseCount(), 2);
    ASSERT_EQ(KX_GameData::AlliesInMission()->size(), 1u);
    EXPECT_EQ((*KX_GameData::AlliesInMission())[0]->RemainingActivation(), 1);
    EXPECT_TRUE((*KX_GameData::AlliesInMission())[0]->InMission());
    ASSERT_EQ(KX_GameData::Survivors()->size(), 2u);
    EXPECT_TRUE((*KX_GameData::Survivors())[0]->Available());
    EXPECT_EQ(KX_GameData::GroupItems()->size(), 2u);
    EXPECT_EQ(KX_GameData::GlobalVariables()->PartyGold(), 450);
    // The comparison is exact: 0.1f, and 3.3f below, must pass through decimal text and come back
    // as the same float. The quotation marks in the party name test the escaping in the same way.
    EXPECT_EQ(KX_GameData::GlobalVariables()->MissionThreat(), 0.1f);
    EXPECT_EQ(KX_GameData::GlobalVariables()->PartyName(), "The \"Quoted\" | Party");
    EXPECT_EQ(KX_GameData::Game()->Mission->State()->EnemiesInPlay[0]->EstimatedThreat, 3.3f);
    EXPECT_EQ(spawn->RandomSelectedGroupId(), 5) << "the spawn point's drawn group";

    // Saving the loaded game must give the same bytes again. This also covers fields that have no
    // check above: one that was dropped, reordered or reset by the load would change the text.
    ASSERT_TRUE(KX_GameData::Save(true, false, true));
    EXPECT_EQ(ReadAll(KX_SaveLoader::GetFilePath(2, false)), first);
}

TEST_F(SavedGameTest, RecordsThatCannotBeDecodedLeaveTheSlotUnreadable) {
    const Platform::Json good = SavedJson();
    ASSERT_TRUE(ReadSlot(0)) << "the unchanged save reads";
    struct Case {
        const char* name;
        std::function<void(Platform::Json&)> change;
    };
    // Several lists run in parallel, matched by index, so a list that is too short makes the whole
    // record unreadable: erase(3) leaves the fourth hero without an activation count. The range
    // cases lie outside the accepted values, such as 4 for a difficulty or a hero status and -1
    // for the scene.
    const std::vector<Case> cases = {
        {"unknown hero", [](auto& j) { j["HeroIds"][1] = 999; }},
        {"unknown campaign", [](auto& j) { j["CampaignId"] = "CAM_X"; }},
        {"activation counts shorter than the heroes", [](auto& j) { j["RemainingActivationCount"].erase(3); }},
        {"activations used shorter than the heroes", [](auto& j) { j["ActivationsUsed"] = Platform::Json::array({0}); }},
        {"skills shorter than the heroes", [](auto& j) { j["SkillsInfo"].erase(0); }},
        {"availabilities shorter than the survivors", [](auto& j) { j["SurvivorAvailabilities"].erase(1); }},
        {"spawn ids shorter than their paths", [](auto& j) { j["QuestData"]["ActivatedSpawnPointIds"] = Platform::Json::array(); }},
        {"hero states shorter than the seats", [](auto& j) { j["QuestData"]["HeroHealthStates"] = Platform::Json::array({0, 0}); }},
        {"difficulty out of range", [](auto& j) { j["CampaignDifficulty"] = 4; }},
        {"scene out of range", [](auto& j) { j["CurrentScene"] = -1; }},
        {"hero status out of range", [](auto& j) { j["QuestData"]["HeroHealthStates"][2] = 4; }},
        {"a number where a list belongs", [](auto& j) { j["HeroIds"] = 3; }},
    };
    for (const auto& c : cases) {
        // Each case alters a new copy of the good save, so a refusal has a single cause. Clearing
        // the log ties the error to this case in the same way.
        Platform::Json changed = good;
        c.change(changed);
        WriteSlot(1, Platform::DumpJson(changed, false));
        _log.Clear();
        EXPECT_FALSE(ReadSlot(1)) << c.name;
        EXPECT_FALSE(_log.Errors().empty()) << c.name << ": a refused record says why";
    }
    // The unknown hero is named, and the record is refused before any of it changes.
    Platform::Json unknownHero = good;
    unknownHero["HeroIds"][1] = 999;
    WriteSlot(1, Platform::DumpJson(unknownHero, false));
    // The two steps are called apart here: 999 is a well-formed number, so reading succeeds, and
    // only Decompress finds that no hero has that id. Seats count from 0, so HeroIds[1] is
    // reported as seat 1.
    auto record = KX_GameData::ReadFromDisk(1, false);
    ASSERT_TRUE(record);
    _log.Clear();
    EXPECT_FALSE(KX_GameSerializer::Decompress(*record));
    EXPECT_TRUE(_log.Contains("the hero of seat 1, id 999, is not in the catalogue"));
    EXPECT_FALSE(record->Campaign);
    EXPECT_FALSE(record->Players);
    WriteSlot(1, "{\"SaveIndex\": 1, \"HeroIds\": [1, 2");
    EXPECT_FALSE(ReadSlot(1)) << "not JSON";
    WriteSlot(1, "");
    EXPECT_FALSE(ReadSlot(1)) << "empty file";
    std::string huge = Platform::DumpJson(good, false);
    // Inserted right after the opening brace, the padding keeps the text well-formed JSON. Its
    // value alone is as long as the cap, so the rest of the file takes the size over it.
    huge.insert(1, "\"Padding\": \"" + std::string(KX_GameData::kMaxSaveFileBytes, 'x') + "\", ");
    WriteSlot(1, huge);
    _log.Clear();
    EXPECT_FALSE(ReadSlot(1)) << "over the size cap";
    const std::string overCap = "larger than " + std::to_string(KX_GameData::kMaxSaveFileBytes) + " bytes";
    EXPECT_TRUE(_log.Contains(overCap));
    // A sparse terabyte is refused by its size, never read into memory.
    WriteSlot(1, "");
    // 1 << 40 is 1,099,511,627,776 bytes. The shift needs the 64-bit type, as it is wider than an
    // int. Growing the file this way writes no data, so it takes hardly any disk space where
    // sparse files are supported.
    fs::resize_file(KX_SaveLoader::GetFilePath(1, false), uint64_t{1} << 40);
    _log.Clear();
    EXPECT_FALSE(ReadSlot(1)) << "a terabyte";
    EXPECT_TRUE(_log.Contains(overCap));
}

TEST_F(SavedGameTest, UnknownEntriesAreDroppedOneByOne) {
    const Platform::Json good = SavedJson();
    struct Case {
        const char* name;
        std::function<void(Platform::Json&)> change;
        std::function<void(const SerializedGame&)> check;
        // Null means that no message is looked for, not that the log must stay empty.
        const char* message;
    };
    // Unknown entries go in at the front of their list. A reader that stopped at the first unknown
    // id, or kept counting by the old index, would lose or mix up the good entries behind it.
    const std::vector<Case> cases = {
        {"ally", [](auto& j) { j["AlliesInfo"].insert(j["AlliesInfo"].begin(), Platform::Json{{"Id", 77}}); },
         [](const SerializedGame& g) {
             ASSERT_EQ(g.Allies->size(), 2u);
             EXPECT_EQ((*g.Allies)[0]->Model()->Id(), 1);
             EXPECT_EQ((*g.Allies)[1]->Model()->Id(), 4);
         },
         "Couldn't find a saved ally."},
        {"ally in the mission", [](auto& j) { j["AlliesInMissionInfo"].insert(j["AlliesInMissionInfo"].begin(), Platform::Json{{"Id", 77}}); },
         [](const SerializedGame& g) { ASSERT_EQ(g.AlliesInMission->size(), 1u); },
         "Couldn't find a saved ally."},
        {"survivor",
         [](auto& j) {
             // Both lists grow together, since differing lengths would get the whole record
             // refused. Dropping 9999 must also drop its false, so that 7001 keeps its own true
             // instead of moving up to the wrong value.
             j["SurvivorIds"].insert(j["SurvivorIds"].begin(), 9999);
             j["SurvivorAvailabilities"].insert(j["SurvivorAvailabilities"].begin(), false);
         },
         [](const SerializedGame& g) {
             ASSERT_EQ(g.Survivors->size(), 2u);
             EXPECT_EQ((*g.Survivors)[0]->Model()->Id(), 7001);
             EXPECT_TRUE((*g.Survivors)[0]->Available()) << "availabilities stay with their survivors";
         },
         "Couldn't find a saved survivor."},
        {"item", [](auto& j) { j["ItemIds"].insert(j["ItemIds"].begin(), 4444); },
         [](const SerializedGame& g) { EXPECT_EQ(g.Items->size(), 2u); }, nullptr},
        {"mission", [](auto& j) { j["CurrentQuestId"] = 4444; },
         [](const SerializedGame& g) { EXPECT_EQ(g.CurrentQuest, nullptr); }, "Unknown Mission detected: 4444"},
        {"skills array missing", [](auto& j) { j.erase("SkillsInfo"); },
         [](const SerializedGame& g) { EXPECT_TRUE((*g.Players)[0]->EquippedSkills->empty()); }, nullptr},
    };
    for (const auto& c : cases) {
        Platform::Json changed = good;
        c.change(changed);
        WriteSlot(1, Platform::DumpJson(changed, false));
        _log.Clear();
        auto record = ReadSlot(1);
        // Here the record must be accepted, in contrast to the refused records above. ASSERT stops
        // the test because the check dereferences the record.
        ASSERT_TRUE(record) << c.name;
        c.check(*record);
        if (c.message) EXPECT_TRUE(_log.Contains(c.message)) << c.name;
    }
}

TEST_F(SavedGameTest, AGameIsSavedToTheSlotItWasReadFrom) {
    // The arguments are the number of heroes and the slot.
    auto game = NewGame(2, 3);
    ASSERT_TRUE(KX_GameData::Save(true, false, true));
    // A copy of slot 3's file in slot 1 still says 3 inside.
    WriteSlot(1, ReadAll(KX_SaveLoader::GetFilePath(3, false)));
    KX_SaveLoader::Delete(3);

    auto record = KX_GameData::ReadFromDisk(1, false);
    ASSERT_TRUE(record);
    // The slot asked for wins over the index stored in the file, which is 3. Otherwise the next
    // save would bring back slot 3 and leave slot 1 as it was.
    EXPECT_EQ(record->SaveIndex, 1);
    ASSERT_TRUE(KX_GameData::Load(record, Scene::WorldMap));
    KX_LevelLoader::SetCurrentScene(Scene::WorldMap);
    ASSERT_TRUE(KX_GameData::Save(true, false, true));
    EXPECT_FALSE(KX_SaveLoader::SaveExists(3, false));
    EXPECT_NE(ReadAll(KX_SaveLoader::GetFilePath(1, false)).find("\"SaveIndex\":1"), std::string::npos);

    // These are the nearest values on either side of the valid slots 0 to 4. Their paths are
    // empty, and Save must refuse them rather than make a folder named "-1" or "5".
    for (int slot : {-1, 5}) {
        EXPECT_EQ(KX_SaveLoader::GetFilePath(slot, false), "");
        EXPECT_EQ(KX_SaveLoader::GetLogFilePath(slot, true, true), "");
        EXPECT_FALSE(KX_GameData::ReadFromDisk(slot, false));
        KX_GameData::Game()->SerializedGame->SaveIndex = slot;
        EXPECT_FALSE(KX_GameData::Save(true, true, true));
        EXPECT_FALSE(fs::exists(DataDir() / "SavedGames" / std::to_string(slot)));
    }
}

TEST_F(SavedGameTest, AFailedSaveLeavesBothFilesAndAnswersFalse) {
    auto game = NewGame(2, 0);
    KX_LevelLoader::SetCurrentScene(Scene::WorldMap);
    ASSERT_TRUE(KX_GameData::Save(true, true, true));
    const std::string a = ReadAll(KX_SaveLoader::GetFilePath(0, false));
    const std::string b = ReadAll(KX_SaveLoader::GetFilePath(0, true));
    const std::string logB = ReadAll(KX_SaveLoader::GetLogFilePath(0, false, true));
    // This leaves a line waiting in the campaign log, so the count of pending lines shows whether
    // a save got as far as the logs.
    KX_GameData::Instance()->MessageCacheCampaign->AddMessage("UI_TODO", 0, 0);
    game->PartyName = "Renamed";

    // The flag is static and would carry over into later tests. The checks up to its reset are
    // EXPECT, not ASSERT, so that a failure cannot leave the test with the flag still set.
    KX_GameSerializer::s_failJsonForTests = true;
    EXPECT_FALSE(KX_GameData::Save(true, true, true));
    EXPECT_EQ(ReadAll(KX_SaveLoader::GetFilePath(0, false)), a);
    EXPECT_EQ(ReadAll(KX_SaveLoader::GetFilePath(0, true)), b);
    EXPECT_EQ(KX_GameData::Instance()->MessageCacheCampaign->PendingLineCount(), 1u) << "the log lines wait for the next save";
    KX_GameSerializer::s_failJsonForTests = false;

    // B cannot be replaced (a folder stands in its place): A is new, the logs are flushed, and the
    // answer is still false.
    fs::remove(KX_SaveLoader::GetFilePath(0, true));
    fs::create_directory(KX_SaveLoader::GetFilePath(0, true));
    // The result shows the order inside Save: file A and the logs come first, then B, then B's
    // copy of the log. Stopping at B therefore leaves log B in its earlier state, in step with the
    // earlier game it belonged to.
    EXPECT_FALSE(KX_GameData::Save(true, true, true));
    EXPECT_NE(ReadAll(KX_SaveLoader::GetFilePath(0, false)).find("Renamed"), std::string::npos);
    EXPECT_EQ(KX_GameData::Instance()->MessageCacheCampaign->PendingLineCount(), 0u);
    EXPECT_NE(ReadAll(KX_SaveLoader::GetLogFilePath(0, false, false)), logB) << "log A has the new line";
    EXPECT_EQ(ReadAll(KX_SaveLoader::GetLogFilePath(0, false, true)), logB) << "nothing after B is done";

    // Permission bits do not hold root back, so this part needs an ordinary user. The folder in
    // B's place is removed first, which leaves the read-only slot folder as the one obstacle.
    if (::geteuid() != 0) {
        fs::remove(KX_SaveLoader::GetFilePath(0, true));
        const fs::path folder = fs::path(KX_SaveLoader::GetFilePath(0, false)).parent_path();
        const std::string before = ReadAll(KX_SaveLoader::GetFilePath(0, false));
        ::chmod(folder.c_str(), 0555);
        game->PartyName = "Again";
        // Mode 0555 still lets existing files be read but allows no new entry or rename in the
        // folder. The check is an EXPECT, so the folder's mode is put back even when it fails, and
        // later cleanup can delete the contents.
        EXPECT_FALSE(KX_GameData::Save(true, false, true));
        ::chmod(folder.c_str(), 0755);
        EXPECT_EQ(ReadAll(KX_SaveLoader::GetFilePath(0, false)), before);
    }
}

TEST_F(SavedGameTest, TheRoundSaveIsWrittenOffTheFrameAndItsFailureToldOnce) {
    auto game = NewGame(2, 0);
    KX_LevelLoader::SetCurrentScene(Scene::WorldMap);
    ASSERT_TRUE(KX_GameData::Save(true, true, true));
    const std::string fileA = KX_SaveLoader::GetFilePath(0, false);
    // Reads the file directly, because ReadSlot would wait for the queued write and so hide that
    // it had not happened yet. A file that cannot be opened gives an empty text.
    const auto onDisk = [&fileA] {
        std::ifstream in(fileA, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    game->PartyName = "Renamed";
    // Without the hold, the write could finish before the next check looks at the disk. No call
    // here ends the hold, so the read in ReadSlot has to get the queued write through by itself.
    Platform::FileWriteQueue::HoldForTests();
    ASSERT_TRUE(KX_GameData::SaveInBackground(true));
    EXPECT_EQ(onDisk().find("Renamed"), std::string::npos) << "the frame only queued the write";
    auto read = ReadSlot(0);
    ASSERT_TRUE(read) << "a load waits for the queued write";
    EXPECT_EQ(read->PartyName, "Renamed");

    // A folder stands where file A belongs: the write fails off the frame, and the next frame
    // tells the players, once.
    fs::remove(fileA);
    fs::create_directory(fileA);
    _log.Clear();
    ASSERT_TRUE(KX_GameData::SaveInBackground(true)) << "the record was made and queued";
    // When this returns, the write has been tried and has failed, yet the failure is only kept
    // until a frame runs on the main thread.
    Platform::FileWriteQueue::WaitForAll();
    EXPECT_FALSE(_log.Contains("could not be saved")) << "nothing is said off the main thread";
    // Three frames are run, not one, so that a message repeated on each frame would be counted
    // more than once.
    Step(3);
    const auto told = std::count_if(_log.Lines().begin(), _log.Lines().end(), [](const auto& line) {
        return line.message.find("The game could not be saved: file A of slot 0 was not written") != std::string::npos;
    });
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(_log.Contains(fileA)) << "the reason names the file";
    EXPECT_EQ(ReadAll(KX_SaveLoader::GetFilePath(0, true)).find("Renamed"), std::string::npos) << "the backup is kept";
}

TEST_F(SavedGameTest, SkillListsAreClampedToEightEntries) {
    auto game = NewGame(2, 0);
    (*game->Players)[0]->EquippedSkills = std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108, 201, 202};
    // Nothing goes to disk: Save fills the lists of the record in memory, and the checks read
    // those. Ten skills go in and the first eight stay in their order, so 201 and 202 are dropped.
    ASSERT_TRUE(KX_GameData::Save(false, false, true));
    EXPECT_EQ(*(*game->SkillsInfo)[0]->EquippedSkills, (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108}));
    EXPECT_EQ(*game->HeroXP, (std::vector<int>{0, 0}));
}

TEST_F(SavedGameTest, SaveInMemoryOnlyTouchesNoFile) {
    NewGame(2, 0);
    KX_LevelLoader::SetCurrentScene(Scene::Game);
    // The second flag is set, yet without the first no file is written. With the third one false,
    // the record holds no mission data even though the scene is the game board.
    ASSERT_TRUE(KX_GameData::Save(false, true, false));
    EXPECT_FALSE(fs::exists(DataDir() / "SavedGames"));
    EXPECT_EQ(KX_GameData::Game()->SerializedGame->CurrentScene, 2);
    EXPECT_EQ(KX_GameData::Game()->SerializedGame->IsMidGameSave, 0);
    EXPECT_FALSE(KX_GameData::Game()->SerializedGame->QuestData);
}

TEST_F(SavedGameTest, ALogFileThatCannotBeOpenedFailsTheSaveAndKeepsItsLines) {
    NewGame(2, 0);
    KX_LevelLoader::SetCurrentScene(Scene::WorldMap);
    // A folder stands where the campaign log belongs.
    fs::create_directories(KX_SaveLoader::GetLogFilePath(0, false, false));
    auto& campaign = *KX_GameData::Instance()->MessageCacheCampaign;
    campaign.AddMessage("UI_TODO", 0, 0);
    KX_GameData::Instance()->MessageCacheMission->AddMessage("UI_TODO", 0, 0);

    EXPECT_FALSE(KX_GameData::Save(true, false, true));
    EXPECT_TRUE(KX_SaveLoader::SaveExists(0, false)) << "the game file is written";
    EXPECT_EQ(campaign.PendingLineCount(), 1u) << "the line waits for a save that can write it";
    EXPECT_EQ(ReadAll(KX_SaveLoader::GetLogFilePath(0, true, false)), "[0|UI_TODO|0]\n") << "the other log is flushed";

    fs::remove(KX_SaveLoader::GetLogFilePath(0, false, false));
    EXPECT_TRUE(KX_GameData::Save(true, false, true));
    // The whole file is compared, so this shows that the failed attempt neither lost the line nor
    // caused it to be written twice.
    EXPECT_EQ(ReadAll(KX_SaveLoader::GetLogFilePath(0, false, false)), "[0|UI_TODO|0]\n");
}

TEST_F(SavedGameTest, OnlyARaidReadsBackARaidRecord) {
    for (const char* campaignId : {"CAM_1", "RAID_1"}) {
        auto game = std::make_shared<SerializedGame>();
        game->Campaign = KX_UserCollectionManager::GetCampaign(campaignId, true);
        ASSERT_TRUE(game->Campaign) << campaignId;
        game->Players.emplace();
        game->Players->push_back(std::make_shared<KX_Player>(KX_UserCollectionManager::GetHero(1, false)));
        KX_GameData::GlobalVariables()->ResetAll(1);
        // 17 is passed for both campaigns, but it may come back, as SelectRaidTime, only for the
        // raid.
        KX_GameData::Initialize(game, 17);
        KX_LevelLoader::SetCurrentScene(Scene::WorldMap);
        ASSERT_TRUE(KX_GameData::Save(true, false, true));

        auto read = ReadSlot(0);
        ASSERT_TRUE(read) << campaignId;
        if (game->Campaign->IsRaid) {
            ASSERT_TRUE(read->RaidData) << "a raid keeps its stamps";
            EXPECT_EQ(read->RaidData->SelectRaidTime, 17);
        } else {
            EXPECT_FALSE(read->RaidData) << "the empty record written in its place is no raid record";
        }
    }
}

TEST_F(SavedGameTest, KeysAnOlderFileLacksReadAsTheConstructorValues) {
    SerializedGame record;
    // Each {} is an object that is present but has no keys: the nested record gets created and its
    // fields must keep their defaults. Leaving the object out would not test those fields.
    ASSERT_TRUE(Platform::ReadRecord(R"({"CampaignData": {"SceneData": {}}, "QuestData": {"EnemiesInPlay": [{}], "SceneData": {}}})", record));
    ASSERT_TRUE(record.CampaignData && record.CampaignData->SceneData);
    const SerializedCampaign& campaign = *record.CampaignData;
    EXPECT_EQ(campaign.PendingTaskId, -1) << "no task pending";
    EXPECT_EQ(campaign.Difficulty, 0);
    EXPECT_FALSE(campaign.ActiveMissionIds) << "absent lists stay absent, so a load leaves the campaign's own";
    EXPECT_FALSE(campaign.StoreItemsCycling);
    EXPECT_EQ(campaign.SceneData->SceneId, -1);
    ASSERT_TRUE(record.QuestData && record.QuestData->SceneData);
    const SerializedMission& quest = *record.QuestData;
    EXPECT_TRUE(quest.HasRewardInfo);
    // These must read as -1; a reader that filled in 0 for a missing number would fail here.
    for (int value : {quest.CurrentRewardXP, quest.CurrentRewardGold, quest.CreditsAtStart, quest.FameAtStart, quest.OverridingCutsceneId})
        EXPECT_EQ(value, -1);
    // Four entries are there even without the key, one for each seat. Decompress refuses a list of
    // hero states shorter than the seats, as tested above.
    EXPECT_EQ(quest.HeroActivationStates.size(), 4u);
    EXPECT_EQ(quest.HeroHealthStates.size(), 4u);
    ASSERT_EQ(quest.EnemiesInPlay.size(), 1u);
    ASSERT_TRUE(quest.EnemiesInPlay[0]);
    EXPECT_EQ(quest.EnemiesInPlay[0]->ActionOverrideId, -1);
    EXPECT_EQ(quest.EnemiesInPlay[0]->BonusOverrideId, -1);
    EXPECT_FALSE(quest.EnemiesInPlay[0]->IsOpenGroup);
}

TEST_F(SavedGameTest, ASkillSelectionTheyClearedSavesAsCleared) {
    MidMissionGame(0);
    KX_GameData::SkillSelectionValues()->clear();
    for (int value : {3, 5}) KX_GameData::AddSkillValueToSelection(value);
    ASSERT_TRUE(KX_GameData::Save(true, false, true));
    EXPECT_EQ(*ReadSlot(0)->SkillSelection, (std::vector<int>{3, 5}));

    KX_GameData::SkillSelectionValues()->clear();
    // The same game is saved with two values, then none, then one. Values left over from an
    // earlier save would show up in the second or third file.
    ASSERT_TRUE(KX_GameData::Save(true, false, true));
    auto record = ReadSlot(0);
    ASSERT_TRUE(record);
    // The list has to be present and empty. An absent list would not tell that the selection had
    // been cleared.
    ASSERT_TRUE(record->SkillSelection);
    EXPECT_TRUE(record->SkillSelection->empty()) << "the cleared selection, not the values it held";

    KX_GameData::AddSkillValueToSelection(7);
    ASSERT_TRUE(KX_GameData::Save(true, false, true));
    EXPECT_EQ(*ReadSlot(0)->SkillSelection, (std::vector<int>{7})) << "a shorter selection keeps no older value";
}

TEST_F(SavedGameTest, AFloatThatIsNoNumberIsSavedAsZeroAndNamedAndLaterSavesStillWork) {
    MidMissionGame(0);
    // JSON has no way to write NaN, so the save must put a number in its place or fail.
    Platform::FsmVariables::Globals().FindFloat("Threat")->Value = std::numeric_limits<float>::quiet_NaN();
    // The second pass must report the value again. The live variable therefore stays NaN, and only
    // the saved value becomes 0.
    for (int save = 0; save < 2; ++save) {
        _log.Clear();
        EXPECT_TRUE(KX_GameData::Save(true, false, true)) << "save " << save;
        EXPECT_TRUE(_log.Contains("Saved game: GlobalVarData.FloatVars[")) << "save " << save << ": the field is named";
        EXPECT_TRUE(_log.Contains("is not a finite number; it is saved as 0"));
        EXPECT_FALSE(_log.Contains("could not be saved"));
    }
    auto record = ReadSlot(0);
    ASSERT_TRUE(record && record->GlobalVarData && record->GlobalVarData->FloatVars);
    // The variable is looked up by name, as its index is not fixed here. Without this flag, a
    // missing "Threat" would skip the comparison and pass.
    bool found = false;
    for (const auto& var : *record->GlobalVarData->FloatVars)
        if (var && var->Name == "Threat") {
            found = true;
            EXPECT_EQ(var->Value, 0.0f);
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(KX_GameData::Game()->SerializedGame->PartyName, record->PartyName) << "the rest of the record is saved as it is";
}
