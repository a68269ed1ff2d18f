// High-score records in the preferences and the raid record's analytics events.

#include <gtest/gtest.h>

#include "content/GameTestSupport.h"
#include "content/KX_CampaignScore.h"
#include "content/KX_InventoryItemModel.h"
#include "content/KX_MissionModel.h"
#include "content/KX_RaidData.h"
#include "engine/KX_GameController.h"
#include "framework/QRNPlayerPrefs.h"
#include "platform/fsm/FsmVariables.h"
#include "platform/system/Analytics.h"
#include "platform/system/Clock.h"

using namespace GameTests;
using QRN::Common::QRNPlayerPrefs;

namespace {

// Checks how a finished game becomes a stored score record, and how a raid's time stamps and
// script values become analytics events. Finished sets up the global game data that
// KX_CampaignScore then reads, so it has to run before SetScore. KX_RaidData collects stamps and
// values and turns them into events in SendData, which records nothing unless WithMission has
// supplied a current mission. The list of recorded events is shared static state, so it is emptied
// around every test and again wherever a test counts a second send.
class HighScoreTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Platform::Analytics::ClearRecorded();
    }
    void TearDown() override {
        Platform::Analytics::ClearRecorded();
        GameTest::TearDown();
    }
    // A finished game of the campaign with `players` heroes and the fame given.
    std::shared_ptr<SerializedGame> Finished(const char* campaignId, int players, int fame) {
        // NewGame has to come first, since the campaign, the difficulty and the fame are set on
        // the game it makes. Tests may drop the returned pointer and still reach the same game
        // through KX_GameData.
        auto game = NewGame(players);
        game->Campaign = KX_UserCollectionManager::GetCampaign(campaignId, false);
        game->CampaignDifficulty = static_cast<int>(CampaignDifficulty::Hard);
        KX_GameData::GlobalVariables()->SetFame(fame);
        return game;
    }
    // What the recaps do: fill, and store when at least equal.
    static bool Compile(KX_CampaignScore& score) {
        // The argument does not choose where the record goes: the tests pass "ignored" here and
        // read the record back under the key given to the constructor.
        score.SetScore("ignored");
        // The comparison needs the fame that SetScore has just filled in. A lower score leaves
        // here, before anything is written to the preferences.
        if (!score.IsEqualOrHigherThanCurrentHighScore()) return false;
        score.SetHasNewHighScore();
        return true;
    }
    static std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& e : Platform::Analytics::Recorded()) names.push_back(e.name);
        return names;
    }
    static const Platform::AnalyticsEvent* Event(const std::string& name) {
        // The copy is static so that the returned pointer outlives the call. The next call
        // replaces the copy, so a pointer from an earlier call must not be kept.
        static std::vector<Platform::AnalyticsEvent> events;
        events = Platform::Analytics::Recorded();
        for (const auto& e : events)
            if (e.name == name) return &e;
        return nullptr;
    }
    void WithMission(int missionId) {
        _mission = KX_UserCollectionManager::GetMission(missionId, false);
        // A fatal assertion needs a function returning void, and it leaves only this helper, not
        // the test that called it.
        ASSERT_TRUE(_mission);
        auto* controller = Platform::SceneObject::Create("GameController")->AddComponent<KX_GameController>();
        auto* mission = Platform::SceneObject::Create("Mission")->AddComponent<KX_Mission>();
        mission->Model = _mission;
        controller->SetCurrentMission(mission);
    }
    KX_MissionModel* _mission = nullptr;
};

// The value equals the index, so IntVariables(3, "A") gives A0=0, A1=1 and A2=2. In the sent data
// the prefix then tells which AddData call a value came from and the number tells its place there.
std::vector<std::shared_ptr<Platform::FsmVariable>> IntVariables(int count, const std::string& prefix) {
    std::vector<std::shared_ptr<Platform::FsmVariable>> out;
    for (int i = 0; i < count; ++i) out.push_back(std::make_shared<Platform::FsmVarInt>(prefix + std::to_string(i), i));
    return out;
}

} // namespace

TEST_F(HighScoreTest, RaidTiersFollowTheCampaignThresholds) {
    // The bundled raid's medals: Silver 50, Gold 100, Platinum 150 (Bronze 0 is never consulted).
    struct Case {
        int fame;
        Fame tier;
    };
    // Each threshold is tried at its own value and one below: 49 is still Bronze and 50 is Silver.
    // Zero and negative fame fall through to Bronze.
    const Case cases[] = {{-5, Fame::Bronze}, {0, Fame::Bronze}, {49, Fame::Bronze}, {50, Fame::Silver},
                          {99, Fame::Silver}, {100, Fame::Gold}, {149, Fame::Gold}, {150, Fame::Platinum}, {900, Fame::Platinum}};
    // Supplies the campaign whose thresholds apply. Its fame of 0 is replaced on each turn of the
    // loop.
    Finished("RAID_1", 2, 0);
    for (const Case& c : cases) {
        KX_GameData::GlobalVariables()->SetFame(c.fame);
        KX_CampaignScore score("RAID_1_Hard", true);
        score.SetScore("RAID_1_Hard");
        EXPECT_EQ(score.RaidTier, static_cast<int>(c.tier)) << "fame " << c.fame;
        // The fame is not clamped at zero: -5 stays -5 in the score.
        EXPECT_EQ(score.TotalFame, c.fame);
    }
}

TEST_F(HighScoreTest, ARaidRecordIsStoredAndReadBack) {
    auto* clock = dynamic_cast<Platform::ManualClock*>(Platform::Clock::Current().get());
    ASSERT_TRUE(clock);
    // The completion date comes from this clock, with day and month counted from 1, so 9 March
    // 2026 reads back as 9, 3 and 2026.
    clock->SetNow(Platform::Clock::TicksFromDate(2026, 3, 9, 18, 30));
    Finished("RAID_1", 3, 120);
    auto* globals = KX_GameData::GlobalVariables();
    // The four values differ from one another, so two fields swapped on writing or reading would
    // show.
    globals->SetRaidObjectivesBase(11);
    globals->SetRaidObjectivesBonus(12);
    globals->SetRaidEnemies(13);
    globals->SetRaidPenalties(-4);
    QRNPlayerPrefs::SetInt("RAID_1_Hard_HeroId_3", 7);  // a four-hero party stored before

    KX_CampaignScore first("RAID_1_Hard", true);
    // The hero key left above does not make a record: the score is empty although
    // RAID_1_Hard_HeroId_3 exists.
    EXPECT_TRUE(first.IsEmpty());
    // A missing record reads as -1, which the fame of 120 beats, so the first finish is stored.
    EXPECT_EQ(first.GetHighScore(), -1);
    EXPECT_TRUE(Compile(first)) << "nothing stored yet: a new high score";

    // Constructing a score with the same key loads what is stored, so this object sees only what
    // went through the preferences.
    const KX_CampaignScore read("RAID_1_Hard", true);
    // The bare key is the flag that a record exists; the fields lie under the same key with a
    // suffix, such as _HeroId_3.
    EXPECT_TRUE(QRNPlayerPrefs::GetBool("RAID_1_Hard"));
    EXPECT_EQ(read.PartyName, "Party");
    EXPECT_EQ(read.CampaignNameKey, "RAID_1_TITLE");
    EXPECT_EQ(read.CampaignDifficultyKey, "UI_DIFFICULTY_HARD");
    EXPECT_EQ(read.HeroIds, (std::array<int, 4>{1, 2, 3, -1})) << "a three-hero party clears seat 3";
    EXPECT_EQ(read.CompletionDay, 9);
    EXPECT_EQ(read.CompletionMonth, 3);
    EXPECT_EQ(read.CompletionYear, 2026);
    EXPECT_EQ(read.TotalFame, 120);
    // 120 lies between Gold at 100 and Platinum at 150.
    EXPECT_EQ(read.RaidTier, static_cast<int>(Fame::Gold));
    EXPECT_EQ(read.RaidObjectivesBase, 11);
    EXPECT_EQ(read.RaidObjectivesBonus, 12);
    EXPECT_EQ(read.RaidEnemies, 13);
    EXPECT_EQ(read.RaidPenalties, -4);
    EXPECT_EQ(read.MissionWin, 0) << "a raid record leaves the campaign fields alone";
    EXPECT_FALSE(QRNPlayerPrefs::HasKey("RAID_1_Hard_MissionWin"));

    // ClearScore works on the preferences and can be called on a const score, so a newly
    // constructed one is needed to see the result.
    read.ClearScore();
    const KX_CampaignScore cleared("RAID_1_Hard", true);
    EXPECT_TRUE(cleared.IsEmpty());
    EXPECT_EQ(cleared.HeroIds, (std::array<int, 4>{-1, -1, -1, -1}));
    // An empty record gives -1 and not 0, which keeps it apart from a stored game that ended with
    // no fame.
    EXPECT_EQ(cleared.TotalFame, -1);
    EXPECT_EQ(cleared.RaidTier, -1);
    EXPECT_FALSE(QRNPlayerPrefs::HasKey("RAID_1_Hard"));
}

TEST_F(HighScoreTest, EqualFameRewritesTheRecordAndLowerFameStoresNothing) {
    auto game = Finished("CAM_1", 2, 40);
    game->CampaignData->MissionWon = 5;
    game->CampaignData->MissionLost = 2;
    KX_CampaignScore first("CAM_1_Hard", false);
    ASSERT_TRUE(Compile(first));

    game->PartyName = "Second party";
    game->CampaignData->MissionWon = 6;
    // The fame is still 40, and 40 against 40 passes the comparison, so the new party name and the
    // sixth win replace the first record. The losses stay 2 because the game was not changed
    // there.
    KX_CampaignScore tie("CAM_1_Hard", false);
    ASSERT_TRUE(Compile(tie));
    EXPECT_TRUE(tie.IsEqualToCurrentHighScore());
    KX_CampaignScore stored("CAM_1_Hard", false);
    EXPECT_EQ(stored.PartyName, "Second party") << "a tie overwrites";
    EXPECT_EQ(stored.MissionWin, 6);
    EXPECT_EQ(stored.MissionLoss, 2);
    EXPECT_EQ(stored.RaidTier, 0) << "a campaign record leaves the raid fields alone";

    game->PartyName = "Weaker party";
    // One below the stored 40, the nearest value that must be refused.
    KX_GameData::GlobalVariables()->SetFame(39);
    KX_CampaignScore lower("CAM_1_Hard", false);
    EXPECT_FALSE(Compile(lower));
    EXPECT_FALSE(lower.IsEqualToCurrentHighScore());
    // Read afresh from the preferences, since the refused object itself was filled with the weaker
    // party's data.
    EXPECT_EQ(KX_CampaignScore("CAM_1_Hard", false).PartyName, "Second party");
}

TEST_F(HighScoreTest, CampaignCreditsCountPartyGoldAndBoughtItemsOnly) {
    auto game = Finished("CAM_1", 2, 10);
    KX_GameData::GlobalVariables()->SetPartyGold(75);
    KX_InventoryItemModel starting;
    starting.IsStartingItem = true;
    starting.CostBuy = 1000;
    game->Items->push_back(KX_UserCollectionManager::GetItem(1, false));  // costs 250
    // A starting item adds nothing whatever its price, and the null entry after it is skipped.
    // That leaves 75 gold and the bought item's 250, so 325.
    game->Items->push_back(&starting);
    game->Items->push_back(nullptr);
    KX_CampaignScore score("CAM_1_Hard", false);
    score.SetScore("CAM_1_Hard");
    EXPECT_EQ(score.TotalCredits, 75 + 250);
    // Called without the comparison in Compile, so the missing credits key below cannot be
    // explained by a refused score.
    score.SetHasNewHighScore();
    EXPECT_FALSE(QRNPlayerPrefs::HasKey("CAM_1_Hard_TotalCredits")) << "the credits are for the recap only";
}

TEST_F(HighScoreTest, RaidStamps) {
    Step(150);  // 2.5 s of game time
    // The argument is the time the raid was selected; the constructor takes the campaign start
    // from the game clock itself.
    KX_RaidData raid(3);
    EXPECT_EQ(raid.SelectRaidTime, 3);
    EXPECT_EQ(raid.StartCampaignTime, 2) << "the clock cut to whole seconds";
    // This stamp keeps its first value: 40 stays and the later 90 is ignored.
    raid.FinishFirstActivationTimeStamp(40);
    raid.FinishFirstActivationTimeStamp(90);
    raid.EndRaidTimeStamp(100);
    raid.EndRaidTimeStamp(120);
    EXPECT_EQ(raid.FinishFirstActivationTime, 40);
    EXPECT_EQ(raid.EndRaidTime, 120) << "the other stamps take the later call";
}

TEST_F(HighScoreTest, ScriptValuesAreSentInPacksOfTenOnce) {
    Finished("RAID_1", 2, 77);
    WithMission(3001);
    (*KX_GameData::Players())[1]->Hero->SetStatus(KX_Hero::HeroStatus::Wounded);
    KX_GameData::GlobalVariables()->SetRound(6);
    KX_RaidData raid(2);
    // Replaces the clock time set by the constructor, so that the spans below come out as fixed
    // numbers.
    raid.StartCampaignTime = 5;
    raid.SelectArmoryTimeStamp(9);
    raid.BeginRaidTimeStamp(30);
    raid.FinishFirstActivationTimeStamp(70);
    raid.EndRaidTimeStamp(400);
    raid.AddData(IntVariables(8, "A"));
    // The packs are filled across calls. After A0 to A7 the first has room for B0 and B1, the
    // second takes B2 to B11 and the third B12 to B14, which makes 10, 10 and 3.
    raid.AddData(IntVariables(15, "B"));
    ASSERT_EQ(raid.Packs().size(), 3u);
    EXPECT_EQ(raid.Packs()[0].size(), 10u);
    EXPECT_EQ(raid.Packs()[1].size(), 10u);
    EXPECT_EQ(raid.Packs()[2].size(), 3u);

    // The argument becomes "Win?" in the summary. The events go out as summary, playtime, then one
    // for each pack, numbered from 0.
    raid.SendData(true);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"RaidFinished-summary", "RaidFinished-playtime", "RaidFinished-fsm_data0",
                                                      "RaidFinished-fsm_data1", "RaidFinished-fsm_data2"}));
    // Comparing the dumped text checks the order of the keys as well as the values.
    EXPECT_EQ(Event("RaidFinished-summary")->data.dump(),
              R"({"RaidId":3001,"Difficulty":"Hard","Win?":true,"Rounds":6,"Fame":77,)"
              R"("Hero0_HeroId_HeroState":"HERO_KAEL_NAME_Normal","Hero1_HeroId_HeroState":"HERO_SERA_NAME_Wounded"})");
    // Each span is the later stamp minus the earlier: 5-2=3, 9-5=4, 30-9=21, 70-30=40, 400-70=330,
    // and over the whole raid 400-2=398.
    EXPECT_EQ(Event("RaidFinished-playtime")->data.dump(),
              R"({"SelectRaid_to_StartCampaign":3,"StartCampaign_to_SelectArmory":4,"SelectArmory_to_BeginRaid":21,)"
              R"("BeginRaid_to_FinishFirstActivation":40,"FinishFirstActivation_to_EndRaid":330,"SelectRaid_to_EndRaid":398})");
    EXPECT_EQ(Event("RaidFinished-fsm_data0")->data.dump(),
              R"({"A0":0,"A1":1,"A2":2,"A3":3,"A4":4,"A5":5,"A6":6,"A7":7,"B0":0,"B1":1})");
    EXPECT_EQ(Event("RaidFinished-fsm_data2")->data.dump(), R"({"B12":12,"B13":13,"B14":14})");

    Platform::Analytics::ClearRecorded();
    raid.SendData(false);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"RaidFinished-summary", "RaidFinished-playtime"}))
        << "the packs were emptied by the first send";
}

TEST_F(HighScoreTest, PlaytimeLeavesOutSpansWithAMissingStamp) {
    Finished("RAID_1", 2, 0);
    WithMission(3001);
    KX_RaidData raid(0);  // chosen before the clock ran: no select time either
    raid.StartCampaignTime = 4;
    raid.BeginRaidTimeStamp(20);  // the armory was never opened
    raid.EndRaidTimeStamp(50);
    raid.SendData(false);
    // A stamp of 0 counts as missing and drops both spans that touch it. No span is bridged, so
    // nothing is sent for 4 to 20, but the event still goes out with an empty object.
    EXPECT_EQ(Event("RaidFinished-playtime")->data.dump(), "{}");

    Platform::Analytics::ClearRecorded();
    KX_RaidData withSelect(2);
    withSelect.StartCampaignTime = 4;
    withSelect.BeginRaidTimeStamp(20);
    withSelect.EndRaidTimeStamp(50);
    withSelect.SendData(false);
    // With a select time of 2 the spans 4-2=2 and 50-2=48 appear, while those touching the armory
    // or the first activation stay out.
    EXPECT_EQ(Event("RaidFinished-playtime")->data.dump(), R"({"SelectRaid_to_StartCampaign":2,"SelectRaid_to_EndRaid":48})");
}

TEST_F(HighScoreTest, ARepeatedNameTakesTheNewerValueAndARaidFromASaveStillCollects) {
    KX_RaidData raid;  // as read from a save
    auto first = std::make_shared<Platform::FsmVarInt>("Kills", 1);
    first->SetDisplayName("Enemies defeated");
    auto again = std::make_shared<Platform::FsmVarInt>("Kills2", 9);
    // Values are matched by display name, not by variable name, so Kills and Kills2 make one
    // entry. It keeps the first one's place and takes the later value 9, with the door flag after
    // it.
    again->SetDisplayName("Enemies defeated");
    auto flag = std::make_shared<Platform::FsmVarBool>("Door", true);
    raid.AddData({first, flag, again});
    ASSERT_EQ(raid.Packs().size(), 1u);
    ASSERT_EQ(raid.Packs()[0].size(), 2u);
    EXPECT_EQ(raid.Packs()[0][0].first, "Enemies defeated");
    EXPECT_EQ(raid.Packs()[0][0].second, 9);
    EXPECT_EQ(raid.Packs()[0][1].second, true);
}

TEST_F(HighScoreTest, NoCurrentMissionDropsTheEvents) {
    Finished("RAID_1", 2, 0);
    KX_RaidData raid(2);
    raid.AddData(IntVariables(3, "A"));
    // Without a mission even the playtime event is dropped, though the raid holds values to send;
    // only a log entry remains.
    raid.SendData(true);
    EXPECT_TRUE(Platform::Analytics::Recorded().empty());
    EXPECT_TRUE(_log.Contains("no current mission"));
}

TEST_F(HighScoreTest, StampsFromADamagedSaveGiveTheirTrueSpans) {
    Finished("RAID_1", 2, 0);
    WithMission(3001);
    KX_RaidData raid;
    ASSERT_TRUE(Platform::ReadRecord(R"({"SelectRaidTime": -2147483648, "StartCampaignTime": 2147483647,
        "SelectArmoryTime": -7, "BeginRaidTime": 5, "FinishFirstActivationTime": 0, "EndRaidTime": 2147483647})", raid));
    raid.SendData(true);
    // The subtraction has to be wider than 32 bits: 2147483647 - (-2147483648) = 4294967295 and -7
    // - 2147483647 = -2147483654. A negative stamp counts as present, so 5 - (-7) = 12 is sent,
    // while the 0 for the first activation drops its two spans.
    EXPECT_EQ(Event("RaidFinished-playtime")->data.dump(),
              R"({"SelectRaid_to_StartCampaign":4294967295,"StartCampaign_to_SelectArmory":-2147483654,)"
              R"("SelectArmory_to_BeginRaid":12,"SelectRaid_to_EndRaid":4294967295})");
}
