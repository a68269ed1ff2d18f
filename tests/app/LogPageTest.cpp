// The log page on the bundled content: fame, threat and the two logs as the players see them,
// after a mission and after the slot is loaded in a new run of the app.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/BootedAppTest.h"
#include "content/MasterMessageCache.h"
#include "engine/KX_Campaign.h"
#include "ingame/KX_LogPageController.h"
#include "ingame/KX_UI_Game.h"
#include "platform/input/Input.h"
#include "platform/widgets/InterfaceCamera.h"

namespace {

using namespace AppTests;

// Drives the log page through one booted app, a mission and a restart, reading the labels, list
// and tabs as they stand after each step. The test puts its own lines into the campaign and
// mission message caches, so it knows which text belongs to which log. Those lines must be added
// before the save, since the run after the restart is checked against what was stored. The static
// helpers look the page up through the current interface and hold no state.
class LogPageTest : public BootedAppTest {
protected:
    // The interface is dereferenced unchecked, so a scene that has it must be loaded before this
    // is called.
    static KX_LogPageController* Page() { return KX_UI_Game::Existing()->LogPage.Get(); }
    // A null component counts as not shown, and an active object under an inactive parent does
    // too.
    static bool Shown(const Platform::Component* c) { return c && c->Object().ActiveInHierarchy(); }
    // Searches the list's data rather than its drawn rows, by substring, so a line may carry more
    // text around the words. An empty list gives false.
    static bool Lists(const std::string& text) {
        const auto& lines = Page()->MessageScrollList->dataList;
        return std::any_of(lines.begin(), lines.end(), [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    // IsInitialized is tested first because Instance is dereferenced right after it.
    static bool CampaignIdle() { return KX_Campaign::IsInitialized() && !KX_Campaign::Instance()->IsProcessing(); }
};

TEST_F(LogPageTest, AfterAReloadThePageShowsTheCampaignAndTheMissionLog) {
    std::shared_ptr<SerializedGame> game = NewCampaignGame(2);
    KX_LevelLoader::TitlescreenToWorldmap(game, true, false);
    ASSERT_TRUE(RunTransition());
    ASSERT_TRUE(Rt().StepUntil(CampaignIdle, 1200));

    // Before the first mission the campaign log holds only its opening group: nothing to show.
    KX_GameData::Instance()->MessageCacheCampaign->AddMessage("UI_FAME_TOTAL", 0, 0);
    // This pointer serves on the world map and in the mission, up to the restart.
    KX_LogPageController* page = Page();
    page->Open();
    RunSeconds(1);
    ASSERT_TRUE(page->IsVisible());
    EXPECT_FALSE(page->IsMissionLog) << "the world map shows the campaign's log";
    EXPECT_TRUE(Shown(page->LabelNoMessages.Get()));
    EXPECT_FALSE(Shown(page->MessageScrollList.Get()));
    EXPECT_FALSE(Shown(page->LabelThreatLevel.Get())) << "no threat on the world map";
    EXPECT_EQ(page->LabelPartyName->Text(), "Harbour Watch");
    Tap(page->ButtonClose.Get());
    RunSeconds(1);
    ASSERT_FALSE(page->IsVisible());

    // A mission: its log gets a line, and the page shows the mission's threat level.
    KX_LevelLoader::WorldMapToGame(KX_UserCollectionManager::GetMission(3001, false));
    ASSERT_TRUE(RunTransition());
    Step(30);
    KX_GameData::Instance()->MessageCacheMission->AddMessage("UI_FAME_EARNED", 1, 0);
    page->Open();
    RunSeconds(1);
    EXPECT_TRUE(page->IsMissionLog);
    EXPECT_TRUE(Shown(page->LabelThreatLevel.Get()));
    EXPECT_EQ(page->LabelThreatLevel->Text(),
              "Threat level: " + std::to_string(KX_UserCollectionManager::GetMission(3001, false)->ThreatLevel));
    EXPECT_TRUE(Lists("Fame earned"));
    Tap(page->ButtonClose.Get());
    RunSeconds(1);
    KX_LevelLoader::GameToWorldmap(KX_UserCollectionManager::GetMission(3001, false), true);
    ASSERT_TRUE(RunTransition());
    ASSERT_TRUE(Rt().StepUntil(CampaignIdle, 1200));
    KX_GameData::Instance()->MessageCacheCampaign->AddMessage("UI_FAME_TOTAL", 1, 0);
    // Both added lines are in the caches by now; the checks after the restart depend on this save.
    ASSERT_TRUE(KX_GameData::Save(true, false, true));

    RestartApp();
    LoadSlotByTaps(0);
    ASSERT_TRUE(Rt().StepUntil(CampaignIdle, 1200));

    // Fetched again, because the earlier pointer belongs to the interface of the run before the
    // restart.
    page = Page();
    page->Open();
    RunSeconds(1);
    EXPECT_FALSE(page->IsMissionLog);
    ASSERT_TRUE(Shown(page->MessageScrollList.Get()));
    EXPECT_TRUE(Lists("Total fame")) << "the campaign's log, read back from its file";
    // This line went only into the mission's cache, so finding it here would mean the two logs
    // were mixed.
    EXPECT_FALSE(Lists("Fame earned"));
    EXPECT_EQ(page->LabelCurrentLogRoundTitle->GetComponent<Platform::Label>()->Text(), "Intermission");
    EXPECT_EQ(page->LabelCurrentLogRound->Text(), "1") << "one mission completed";

    Tap(page->TabMissionLog.Get());
    EXPECT_TRUE(page->IsMissionLog);
    EXPECT_TRUE(Lists("Fame earned")) << "the last mission's log";
    EXPECT_EQ(page->LabelCurrentLogRoundTitle->GetComponent<Platform::Label>()->Text(), "Round");
    EXPECT_GT(page->TabMissionLog->Depth(), page->TabCampaignLog->Depth()) << "the shown log's tab lies in front";
    // A tab that merely toggled would switch back to the campaign log on this second tap.
    Tap(page->TabMissionLog.Get());
    EXPECT_TRUE(page->IsMissionLog) << "the shown tab changes nothing";
    Tap(page->TabCampaignLog.Get());
    EXPECT_FALSE(page->IsMissionLog);
    EXPECT_GT(page->TabCampaignLog->Depth(), page->TabMissionLog->Depth());

    // The fame table of the campaign: each range ends one below the next title.
    const KX_CampaignModel* campaign = KX_GameData::CurrentCampaign();
    const auto& t = campaign->CampaignFameThresholds;
    EXPECT_EQ(page->FameRange[0]->FameTitle->Text(), "Insignificant");
    // Built from the campaign's own thresholds: if Noteworthy were 10, the first row would have to
    // end in 9.
    EXPECT_EQ(page->FameRange[0]->FameRange->Text(), std::to_string(t.Insignificant) + " to " + std::to_string(t.Noteworthy - 1));
    // The last row has no next title to end below, so it is open upwards.
    EXPECT_EQ(page->FameRange[5]->FameRange->Text(), std::to_string(t.Legendary) + " and more");
    EXPECT_EQ(page->LabelFameLevel->Text(), "Fame: " + std::to_string(KX_GameData::GlobalVariables()->Fame()));
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

} // namespace
