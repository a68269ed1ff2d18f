// The playthrough scripts under scripts/playthrough/ played by the built app, headless and seeded,
// from an empty data folder, as docs/playthrough.md tells a user to run them: every tap of the
// script is made, the save slot holds where the party got to, and the texts the players were shown
// tell the story (looked up by their keys in the bundled English tables, so a reworded text still
// counts).

#include <gtest/gtest.h>

#include <filesystem>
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
        for (const char* table : {"Localization_en", "CAM_1_en"}) {
            std::string error;
            ASSERT_TRUE(Platform::Localization::LoadCSV(ReadAll(Tables() / (std::string(table) + ".csv")), &error)) << table << ": " << error;
        }
        Platform::Localization::SetLanguage("English");
    }
    void TearDown() override { Platform::Localization::Clear(); }
    static fs::path Tables() { return TestSupport::SourceDir() / "assets" / "Packages" / "localization"; }

    // The script played headless on a fresh data folder with the seed the document gives.
    RunResult Play(const std::string& script) {
        const fs::path file = TestSupport::SourceDir() / "scripts" / "playthrough" / script;
        EXPECT_TRUE(fs::exists(file)) << file;
        return AppTests::RunApp(KX_APP_EXECUTABLE, {"--headless", "--seed", "7", "--data-dir", Data().string(), "--script", file.string()},
                                _dir.Path(), {});
    }
    fs::path Data() const { return _dir.Path() / "data"; }
    // A save file of slot `slot` (0 based) as a JSON tree; null when it is missing or unreadable.
    Platform::Json Save(int slot) const {
        const std::string text = ReadAll(Data() / "SavedGames" / std::to_string(slot) / "SavedGameA");
        return text.empty() ? Platform::Json() : Platform::Json::parse(text, nullptr, false);
    }
    // The dumped texts hold the first words of the key's text (a long text is wrapped on screen).
    static void ExpectShown(const RunResult& run, const std::string& key, size_t words = 6) {
        ASSERT_TRUE(Platform::Localization::Exists(key)) << key;
        const std::string text = Platform::Localization::Get(key);
        size_t end = 0;
        for (size_t i = 0; i < words && end != std::string::npos; ++i) end = text.find(' ', end + (i ? 1 : 0));
        const std::string start = text.substr(0, end);
        EXPECT_NE(run.out.find(start), std::string::npos) << key << ": \"" << start << "\" was not shown";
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

TEST_F(PlaythroughTest, TheCampaignIsPlayedFromTheTitleScreenByTaps) {
    const RunResult run = Play("cam1.txt");
    ASSERT_EQ(run.exitCode, 0) << "a step of the script was not made\n" << run.err;
    EXPECT_EQ(run.err.find("nothing to tap"), std::string::npos) << run.err;

    // Slot 1 holds the party, past the starting mission and on to the next.
    const Platform::Json save = Save(0);
    ASSERT_TRUE(save.is_object()) << "no save in slot 1";
    EXPECT_EQ(save.value("PartyName", std::string()), "Tide Wardens");
    EXPECT_EQ(save.value("CampaignId", std::string()), "CAM_1");
    EXPECT_EQ(save.value("CurrentQuestId", 0), 3002);
    EXPECT_EQ(Ints(save["CampaignData"]["CompletedMissionIds"]), std::vector<int>{3001});

    // The story as told: the prologue, the first enemy card, the won mission's reward, the world
    // map's location, the next mission's deployment.
    for (const char* key : {"CAM_1_CUTSCENE_PROLOGUE", "ENEMY_CUTTHROAT_PLURAL", "CAM_1_MISSION_3001", "UI_CREDITS_VICTORY", "CAM_1_LOC_SALTMARSH", "CAM_1_MISSION_3002"})
        ExpectShown(run, key, 3);
}
