// The playthrough scripts under scripts/playthrough/ played by the built app, headless and seeded,
// from an empty data folder, as docs/playthrough.md tells a user to run them: every tap of the
// script is made, the save slot holds where the party got to, and the texts the players were shown
// tell the story (looked up by their keys in the bundled English tables, so a reworded text still
// counts).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "app/AppProcess.h"
#include "platform/system/Json.h"
#include "platform/widgets/Localization.h"
#include "support/TestRuntime.h"

namespace {
namespace fs = std::filesystem;
using AppTests::ReadAll;
using AppTests::RunResult;

class PlaythroughTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Localization::Clear();
        for (const char* table : {"Localization_en", "CAM_1_en", "RAID_1_en", "Tasks_en"}) {
            std::string error;
            ASSERT_TRUE(Platform::Localization::LoadCSV(ReadAll(Tables() / (std::string(table) + ".csv")), &error)) << table << ": " << error;
        }
        Platform::Localization::SetLanguage("English");
    }
    void TearDown() override { Platform::Localization::Clear(); }
    static fs::path Tables() { return TestSupport::SourceDir() / "assets" / "Packages" / "localization"; }

    static fs::path Scripts() { return TestSupport::SourceDir() / "scripts" / "playthrough"; }
    // The script played headless on a fresh data folder with the seed the document gives.
    RunResult Play(const std::string& script) { return PlayFile(Scripts() / script, Data()); }
    // Any script file played the same way on the data folder `data`.
    RunResult PlayFile(const fs::path& file, const fs::path& data) {
        EXPECT_TRUE(fs::exists(file)) << file;
        return AppTests::RunApp(KX_APP_EXECUTABLE, {"--headless", "--seed", "7", "--data-dir", data.string(), "--script", file.string()},
                                _dir.Path(), {});
    }
    fs::path Data() const { return _dir.Path() / "data"; }
    // A save file of slot `slot` (0 based) as a JSON tree; null when it is missing or unreadable.
    Platform::Json Save(int slot) const { return Save(Data(), slot); }
    static Platform::Json Save(const fs::path& data, int slot) {
        const std::string text = ReadAll(data / "SavedGames" / std::to_string(slot) / "SavedGameA");
        return text.empty() ? Platform::Json() : Platform::Json::parse(text, nullptr, false);
    }
    // The keys of the campaign log of slot 1, in the order written.
    static std::vector<std::string> LoggedKeys(const fs::path& data) {
        std::vector<std::string> keys;
        std::istringstream lines(ReadAll(data / "SavedGames" / "0" / "LogA.txt"));
        for (std::string line; std::getline(lines, line);) {
            const size_t from = line.find('|') + 1;
            if (from == 0) continue;
            keys.push_back(line.substr(from, line.find('|', from) - from));
        }
        return keys;
    }
    // The keys come one after another in the log.
    static ::testing::AssertionResult LoggedTogether(const std::vector<std::string>& logged, const std::vector<std::string>& keys) {
        if (std::search(logged.begin(), logged.end(), keys.begin(), keys.end()) != logged.end()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << ::testing::PrintToString(keys) << " not logged together in " << ::testing::PrintToString(logged);
    }
    static int PartyGold(const Platform::Json& save) {
        for (const auto& v : save["GlobalVarData"]["IntVars"])
            if (v.value("Name", std::string()) == "PartyGold") return v.value("Value", 0);
        ADD_FAILURE() << "no party gold saved";
        return 0;
    }
    // The key's text as the players read it (with `insert` in its "{0}"); the dumps wrap long
    // texts over lines, so both sides are compared with their runs of white space as one space.
    static std::string Text(const std::string& key, const std::string& insert = {}) {
        EXPECT_TRUE(Platform::Localization::Exists(key)) << key;
        std::string text = Platform::Localization::Get(key);
        if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, insert);
        return Flat(text);
    }
    static std::string Flat(const std::string& text) {
        std::string out;
        for (char c : text) {
            const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
            if (space && (out.empty() || out.back() == ' ')) continue;
            out += space ? ' ' : c;
        }
        return out;
    }
    // Where the text was first shown in the run's dumps (npos: never).
    static size_t Shown(const RunResult& run, const std::string& text) { return Flat(run.out).find(text); }
    // The line of the run's account that starts with `start` (the rest of the line after it), or
    // nullopt when the account has none.
    static std::optional<std::string> AccountLine(const RunResult& run, const std::string& start) {
        const size_t played = run.out.find("\nPlayed:\n");
        if (played == std::string::npos) return std::nullopt;
        const size_t at = run.out.find("\n  " + start, played);
        if (at == std::string::npos) return std::nullopt;
        const size_t from = at + 3 + start.size();
        return run.out.substr(from, run.out.find('\n', from) - from);
    }
    // Each text was shown after the one before it: (what it tells, the text).
    static void ExpectToldInOrder(const RunResult& run, const std::vector<std::pair<std::string, std::string>>& told) {
        const std::string flat = Flat(run.out);
        size_t after = 0;
        for (const auto& [what, text] : told) {
            const size_t at = flat.find(text, after);
            ASSERT_NE(at, std::string::npos) << what << ": \"" << text << "\" not shown after the step before";
            after = at;
        }
    }
    // The account as printed, for failure messages.
    static std::string Account(const RunResult& run) {
        const size_t at = run.out.find("Played:");
        return at == std::string::npos ? "(no account printed)" : run.out.substr(at);
    }
    static std::vector<int> Ints(const Platform::Json& list) {
        std::vector<int> out;
        if (list.is_array())
            for (const auto& v : list) out.push_back(v.get<int>());
        return out;
    }

    TestSupport::TempDir _dir;
};

} // namespace

TEST_F(PlaythroughTest, TheCampaignIsPlayedFromTheTitleScreenToItsEndByTaps) {
    const RunResult run = Play("cam1.txt");
    ASSERT_EQ(run.exitCode, 0) << "a step of the script was not made\n" << run.err;
    EXPECT_EQ(run.err.find("nothing to tap"), std::string::npos) << run.err;

    // Slot 1 holds the party. At the campaign's end the slot goes back to its backup, taken as the
    // finale began: every mission before it done, in the order played, one lost on the way.
    const Platform::Json save = Save(0);
    ASSERT_TRUE(save.is_object()) << "no save in slot 1";
    EXPECT_EQ(save.value("PartyName", std::string()), "Tide Wardens");
    EXPECT_EQ(save.value("CampaignId", std::string()), "CAM_1");
    EXPECT_EQ(save.value("CurrentQuestId", 0), 3004);
    const Platform::Json& campaign = save["CampaignData"];
    EXPECT_EQ(Ints(campaign["CompletedMissionIds"]), (std::vector<int>{3001, 3101, 3002, 3103, 3003}));
    EXPECT_EQ(campaign.value("MissionWon", 0), 5);
    EXPECT_EQ(campaign.value("MissionLost", 0), 1);

    // The story as told, in the order played.
    const std::string mission3101 = Text("CAM_1_MISSION_3101");
    ExpectToldInOrder(run, {
        {"the prologue", Text("CAM_1_CUTSCENE_PROLOGUE")},
        {"the first mission's opening", Text("CAM_1_M3001_OPENING")},
        {"its question", Text("CAM_1_M3001_QUESTION")},
        {"answered with the bell", Text("CAM_1_M3001_BELL_OUTCOME")},
        {"the raiders' arrival", Text("CAM_1_M3001_RAIDERS")},
        {"an enemy card of the first mission", Text("ENEMY_CUTTHROAT_PLURAL")},
        {"its victory told", Text("CAM_1_M3001_VICTORY")},
        {"the first mission won", Text("UI_VICTORY", Text("CAM_1_MISSION_3001"))},
        {"the side mission's opening", Text("CAM_1_M3101_OPENING")},
        {"its question", Text("CAM_1_M3101_QUESTION")},
        {"answered with the channel", Text("CAM_1_M3101_CHANNEL_OUTCOME")},
        {"the hounds heard", Text("CAM_1_M3101_RAIDERS")},
        {"its defeat told", Text("CAM_1_M3101_DEFEAT")},
        {"the side mission lost", Text("UI_DEFEAT", mission3101)},
        {"replayed, answered with the boardwalk", Text("CAM_1_M3101_BOARDWALK_OUTCOME")},
        {"its victory told", Text("CAM_1_M3101_VICTORY")},
        {"the side mission replayed and won", Text("UI_VICTORY", mission3101)},
        {"a task's story", Text("TASK_4001_STORY")},
        {"its question", Text("TASK_4001_QUESTION")},
        {"answered yes", Text("TASK_4001_OUTCOME_YES")},
        {"the tide mill's opening", Text("CAM_1_M3002_OPENING")},
        {"its question", Text("CAM_1_M3002_QUESTION")},
        {"answered with the supply boat", Text("CAM_1_M3002_BOAT_OUTCOME")},
        {"the wardens seen", Text("CAM_1_M3002_RAIDERS")},
        {"its reinforcements told", Text("CAM_1_M3002_REINFORCE")},
        {"its victory told", Text("CAM_1_M3002_VICTORY")},
        {"the mission held for six rounds", Text("UI_VICTORY", Text("CAM_1_MISSION_3002"))},
        {"another task's question", Text("TASK_4005_QUESTION")},
        {"answered no", Text("TASK_4005_OUTCOME_NO")},
        {"the mission that pays nothing", Text("CAM_1_MISSION_3103")},
        {"its opening", Text("CAM_1_M3103_OPENING")},
        {"answered by keeping to the shadows", Text("CAM_1_M3103_GATE_OUTCOME")},
        {"the cutthroats seen", Text("CAM_1_M3103_RAIDERS")},
        {"its victory told", Text("CAM_1_M3103_VICTORY")},
        {"the lighthouse's opening", Text("CAM_1_M3003_OPENING")},
        {"its question", Text("CAM_1_M3003_QUESTION")},
        {"answered with the cliff stair", Text("CAM_1_M3003_STAIR_OUTCOME")},
        {"the wardens on the cliff", Text("CAM_1_M3003_RAIDERS")},
        {"its victory told", Text("CAM_1_M3003_VICTORY")},
        {"the lighthouse mission won", Text("UI_VICTORY", Text("CAM_1_MISSION_3003"))},
        {"the finale", Text("CAM_1_MISSION_3004")},
        {"its opening", Text("CAM_1_M3004_OPENING")},
        {"the diver's question", Text("CAM_1_M3004_QUESTION")},
        {"answered with the stair", Text("CAM_1_M3004_STAIR_OUTCOME")},
        {"the stalkers' arrival", Text("CAM_1_M3004_RAIDERS")},
        {"the tide's rule read from the rule bar", Text("RULE_2")},
        {"its victory told", Text("CAM_1_M3004_VICTORY")},
        {"the campaign's victory", Text("CAM_1_CUTSCENE_VICTORY")},
        {"its recap", Text("CAM_1_TITLE")},
        {"the recap's high score", Text("UI_NEW_HIGH_FAME_SCORE")},
        {"the title screen again", Text("UI_NEW_GAME")},
        {"the party in the hall of fame", "Tide Wardens"},
    });
    if (HasFatalFailure()) return;
    // The run's account: each mission as it went, in the order played, the totals and the slot.
    struct Played {
        int id;
        const char* account; // after "<name> (<id>): "
    };
    const Played played[] = {{3001, "won in round 2, 2 enemy cards"}, {3101, "lost in round 1, 0 enemy cards"},
                             {3101, "won in round 2, 2 enemy cards"}, {3002, "won in round 6, 15 enemy cards"},
                             {3103, "won in round 2, 2 enemy cards"}, {3003, "won in round 2, 2 enemy cards"},
                             {3004, "won in round 2, 2 enemy cards"}};
    size_t line = run.out.find("\nPlayed:\n");
    ASSERT_NE(line, std::string::npos) << run.out;
    for (const Played& p : played) {
        const std::string expected = "\n  " + Platform::Localization::Get("CAM_1_MISSION_" + std::to_string(p.id)) + " (" +
                                     std::to_string(p.id) + "): " + p.account + ", ";
        const size_t at = run.out.find(expected, line);
        ASSERT_NE(at, std::string::npos) << expected << " not in the account after the line before\n" << Account(run);
        line = at + 1;
    }
    EXPECT_TRUE(AccountLine(run, "7 missions (6 won, 1 lost), 17 rounds, 25 enemy cards, ")) << Account(run);
    EXPECT_TRUE(AccountLine(run, "slot 1: CAM_1, mission 3004, party \"Tide Wardens\""));
    // The first mission's credits as its reward dialog told them.
    const std::string rewardShown = Text("UI_CREDITS_TOTAL") + " ";
    const std::string flat = Flat(run.out);
    const size_t reward = flat.find(rewardShown);
    ASSERT_NE(reward, std::string::npos);
    const size_t amount = reward + rewardShown.size();
    const std::string earned = flat.substr(amount, flat.find(' ', amount) - amount);
    const auto first = AccountLine(run, Text("CAM_1_MISSION_3001") + " (3001): won in round 2, 2 enemy cards, ");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->substr(0, first->find(',')), "+" + earned + " credits");

    // No answer's other outcome was told.
    EXPECT_EQ(Shown(run, Text("CAM_1_M3001_CACHE_OUTCOME")), std::string::npos);
    EXPECT_EQ(Shown(run, Text("CAM_1_M3002_ROAD_OUTCOME")), std::string::npos);
    EXPECT_EQ(Shown(run, Text("CAM_1_M3003_ROPE_OUTCOME")), std::string::npos);
    EXPECT_EQ(Shown(run, Text("TASK_4001_OUTCOME_NO")), std::string::npos);
    EXPECT_EQ(Shown(run, Text("TASK_4005_OUTCOME_YES")), std::string::npos);
    EXPECT_EQ(Shown(run, Text("CAM_1_M3103_STASH_OUTCOME")), std::string::npos);
    EXPECT_EQ(Shown(run, Text("CAM_1_M3004_SEAGATE_OUTCOME")), std::string::npos);
    // Each task's question is logged with the answer given, the "no" as the "yes".
    const std::vector<std::string> logged = LoggedKeys(Data());
    EXPECT_TRUE(LoggedTogether(logged, {"TASK_4001_QUESTION", "TASK_4001_YES", "TASK_4001_OUTCOME_YES"}));
    EXPECT_TRUE(LoggedTogether(logged, {"TASK_4005_QUESTION", "TASK_4005_NO", "TASK_4005_OUTCOME_NO"}));
}

// The task "Market Rumours" begun from the one world map cam1.txt saves on its way to it and
// answered either way by taps: each answer's outcome told, paid and logged with the question, the
// other answer's never.
TEST_F(PlaythroughTest, OneTaskBegunFromTheSameSavedMapIsAnsweredEitherWayByTaps) {
    const std::string campaign = ReadAll(Scripts() / "cam1.txt");
    const size_t task = campaign.find("# ---- world map: the task Market Rumours");
    ASSERT_NE(task, std::string::npos) << "cam1.txt no longer marks where it reaches the task";
    const fs::path toTheTask = _dir.Path() / "to-the-task.txt";
    std::ofstream(toTheTask) << campaign.substr(0, task) << "quit\n";
    const RunResult reached = PlayFile(toTheTask, Data());
    ASSERT_EQ(reached.exitCode, 0) << reached.err;
    const Platform::Json saved = Save(0);
    ASSERT_TRUE(saved.is_object()) << "no save in slot 1";
    const int goldSaved = PartyGold(saved);

    // The script answers with the second choice; the first is the other answer.
    const std::string script = ReadAll(Scripts() / "market-rumours.txt");
    const std::string declined = "MessageDialogTask/Buttons/Choices/Choice1";
    const size_t answerAt = script.find(declined);
    ASSERT_NE(answerAt, std::string::npos);
    struct Case {
        const char* answer;
        char choice;
        int credits;
    };
    const Case cases[] = {{"NO", '1', 20}, {"YES", '0', 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const std::string answer = c.answer, other = answer == "YES" ? "NO" : "YES";
        const fs::path data = _dir.Path() / ("data-" + answer);
        fs::copy(Data(), data, fs::copy_options::recursive);
        std::string played = script;
        played[answerAt + declined.size() - 1] = c.choice;
        const fs::path file = _dir.Path() / ("market-" + answer + ".txt");
        std::ofstream(file) << played;
        const RunResult run = PlayFile(file, data);
        ASSERT_EQ(run.exitCode, 0) << "a step of the script was not made\n" << run.err;
        ExpectToldInOrder(run, {{"the task's story", Text("TASK_4001_STORY")},
                                {"its question", Text("TASK_4001_QUESTION")},
                                {"its outcome", Text("TASK_4001_OUTCOME_" + answer)},
                                {"the title screen", Text("UI_NEW_GAME")}});
        EXPECT_EQ(Shown(run, Text("TASK_4001_OUTCOME_" + other)), std::string::npos);

        const Platform::Json save = Save(data, 0);
        ASSERT_TRUE(save.is_object());
        EXPECT_EQ(PartyGold(save) - goldSaved, c.credits) << "what the answer paid";
        for (const auto& t : save["CampaignData"]["Tasks"])
            if (t.value("Id", 0) == 4001) EXPECT_FALSE(t.value("IsActive", true)) << "the task is retired";
        const std::vector<std::string> logged = LoggedKeys(data);
        EXPECT_TRUE(LoggedTogether(logged, {"TASK_4001_QUESTION", "TASK_4001_" + answer, "TASK_4001_OUTCOME_" + answer}));
        EXPECT_EQ(std::find(logged.begin(), logged.end(), "TASK_4001_" + other), logged.end());
    }
}

TEST_F(PlaythroughTest, TheRaidIsPlayedFromTheTitleScreenToItsEndByTaps) {
    const RunResult run = Play("raid1.txt");
    ASSERT_EQ(run.exitCode, 0) << "a step of the script was not made\n" << run.err;

    // Slot 1 holds the raid's party at its mission; the raid keeps its timing record.
    const Platform::Json save = Save(0);
    ASSERT_TRUE(save.is_object()) << "no save in slot 1";
    EXPECT_EQ(save.value("CampaignId", std::string()), "RAID_1");
    EXPECT_EQ(save.value("PartyName", std::string()), "Cliff Runners");
    EXPECT_EQ(save.value("CurrentQuestId", 0), 41);
    ASSERT_TRUE(save["RaidData"].is_object());
    // The weapon bought in the raid's armory went into the mission with the party, and the raid's
    // record has the armory's visit between the raid's start and its mission's.
    const std::vector<int> items = Ints(save["ItemIds"]);
    EXPECT_NE(std::find(items.begin(), items.end(), 5), items.end()) << "the storm maul bought";
    const Platform::Json& stamps = save["RaidData"];
    EXPECT_GT(stamps.value("StartCampaignTime", 0), 0);
    EXPECT_GT(stamps.value("SelectArmoryTime", 0), stamps.value("StartCampaignTime", 0));
    EXPECT_GT(stamps.value("BeginRaidTime", 0), stamps.value("SelectArmoryTime", 0));

    // The raid chosen, its map with the tower and the armory, where the party's starting credits pay
    // for a weapon, its briefing, its mission's enemy played, the end told, and the title screen back
    // at its end.
    ExpectToldInOrder(run, {{"the raid's tile", Text("RAID_1_TITLE")},
                            {"the raid's credits for two heroes", "1200 Credits"},
                            {"the tower on its map", Text("RAID_1_LOC_LANTERN_TOWER")},
                            {"the armory's stock", Text("UI_ARMORY_STOCK")},
                            {"the weapon on offer", Text("ITEM_STORM_MAUL")},
                            {"the balance after the purchase", "Balance: 600 Credits"},
                            {"the tower's mission", Text("RAID_1_MISSION_41_DESC")},
                            {"its briefing", Text("RAID_1_STORY_BRIEFING")},
                            {"an enemy card", Text("ENEMY_BRINE_HOUND_PLURAL")},
                            {"the end told", Text("RAID_1_STORY_VICTORY")},
                            {"its recap's high score", Text("UI_NEW_HIGH_FAME_SCORE")},
                            {"the title screen", Text("UI_NEW_GAME")},
                            {"the party in the hall of fame", "Cliff Runners"}});
    if (HasFatalFailure()) return;
    // The account: the raid's one mission won, and its slot.
    const std::string raid = Platform::Localization::Get("RAID_1_TITLE");
    EXPECT_TRUE(AccountLine(run, raid + " (41): won in round 2, 2 enemy cards, ")) << Account(run);
    EXPECT_TRUE(AccountLine(run, "1 mission (1 won, 0 lost), 2 rounds, 2 enemy cards, "));
    EXPECT_TRUE(AccountLine(run, "slot 1: RAID_1, mission 41, party \"Cliff Runners\""));
}

TEST_F(PlaythroughTest, ANewPlayersCampaignIsSetUpByTapsWithTheTutorialsParty) {
    const RunResult run = Play("tutorial.txt");
    ASSERT_EQ(run.exitCode, 0) << "a step of the script was not made\n" << run.err;

    // Slot 1 holds the named party of two the set-up gave for two players (no hero page).
    const Platform::Json save = Save(0);
    ASSERT_TRUE(save.is_object()) << "no save in slot 1";
    EXPECT_EQ(save.value("CampaignId", std::string()), "CAM_1");
    EXPECT_EQ(save.value("PartyName", std::string()), "Harbour Cadets");
    EXPECT_EQ(Ints(save["HeroIds"]).size(), 2u);

    // The new player's questions, then the party's heroes.
    ExpectToldInOrder(run, {{"played before?", Text("UI_FIRST_TIME_PLAYING")},
                            {"how many players?", Text("UI_PLAYER_AMOUNT_TUTORIAL")},
                            {"the party's first hero", Text("HERO_TOBB_NAME")},
                            {"the party's second hero", Text("HERO_DORRUN_NAME")}});
}
