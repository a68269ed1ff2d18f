// The typed view of the scripts' globals and its two resets.

#include <gtest/gtest.h>

#include "content/GameTestSupport.h"

using namespace GameTests;

// Checks that the typed accessors and the scripts' global table are one store, and that resets go
// back to the values declared when the fixture boots. Those start values are recorded apart from
// the live ones, so they can still be looked up after changes.
class GameFsmVariablesTest : public GameTest {};

TEST_F(GameFsmVariablesTest, ResetsReturnTheirGroupsToTheStartValues) {
    auto& v = *KX_GameData::GlobalVariables();
    v.SetPartyGold(500);
    v.SetFame(40);
    v.SetPartyName("Heroes");
    v.SetRound(6);
    v.SetPeril(4);
    v.SetMedpackCount(0);
    v.SetMissionThreat(7.0f);
    v.SetCampaignThreat(3.0f);
    // Takes back only what belongs to one mission: round, peril, medpacks and mission threat.
    // Gold, fame, party name and campaign threat survive. The player count comes from the
    // argument, 3, not from its declared 2.
    v.ResetGameSceneVariables(3);
    EXPECT_EQ(v.PlayerCount(), 3);
    EXPECT_EQ(v.PartyGold(), 500);
    EXPECT_EQ(v.Fame(), 40);
    EXPECT_EQ(v.PartyName(), "Heroes");
    EXPECT_EQ(v.Round(), 1);
    EXPECT_EQ(v.Peril(), 1);
    EXPECT_EQ(v.MedpackCount(), 2);
    EXPECT_EQ(v.MissionThreat(), 2.0f);
    EXPECT_EQ(v.CampaignThreat(), 3.0f);
    v.ResetAll(4);
    EXPECT_EQ(v.PlayerCount(), 4);
    EXPECT_EQ(v.PartyGold(), 1);
    EXPECT_EQ(v.PartyName(), "Start");
    EXPECT_EQ(v.CampaignThreat(), 1.25f);
}

TEST_F(GameFsmVariablesTest, TheViewAndTheScriptsShareOneValue) {
    KX_GameData::GlobalVariables()->SetItemCurrencyBalance(33);
    EXPECT_EQ(Platform::FsmVariables::Globals().FindInt("Campaign/ItemCurrencyBalance")->Value, 33);
    // The other direction: a write to the raw global shows in the typed getter.
    Platform::FsmVariables::Globals().FindBool("IsTutorial")->Value = true;
    EXPECT_TRUE(KX_GameData::GlobalVariables()->IsTutorial());
    EXPECT_EQ(GameFsmVariables::GetDefaultFsmIntValue("Never recorded"), 0);
    EXPECT_EQ(GameFsmVariables::GetDefaultFsmStringValue("PartyName"), "Start");
}

TEST_F(GameFsmVariablesTest, AMissingGlobalIsReported) {
    _log.Clear();
    EXPECT_FALSE(GameFsmVariables::FindFsmInt("NoSuchGlobal"));
    // PartyName exists, but as a string, so a float lookup must come back empty.
    EXPECT_FALSE(GameFsmVariables::FindFsmFloat("PartyName")) << "a global of another type";
    EXPECT_TRUE(_log.Contains("Global Variable NoSuchGlobal does not exist in GlobalVariables list. This is required."));
}
