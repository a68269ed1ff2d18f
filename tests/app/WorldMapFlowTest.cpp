// The scene flow on the bundled content: the title screen to the world map of CAM_1, the world
// map to a mission and back, with the campaign's template, its script and its tasks as shipped.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/BootedAppTest.h"
#include "content/KX_CampaignSerializer.h"
#include "content/KX_SaveLoader.h"
#include "engine/KX_Campaign.h"
#include "frontend/KX_CampaignMapOverlays.h"
#include "frontend/KX_GalaxyController.h"
#include "ingame/KX_OperationsPageController.h"
#include "ingame/KX_UI_Game.h"
#include "platform/fsm/FsmVariables.h"
#include "platform/widgets/Widget.h"

namespace {

using namespace AppTests;

class WorldMapFlowTest : public BootedAppTest {
protected:
    static KX_Campaign* Campaign() { return KX_CampaignSerializer::FindCampaign(); }
    static KX_MissionModel* Mission(int id) { return KX_UserCollectionManager::GetMission(id, false); }
    static int GlobalInt(const char* name) {
        auto* v = Platform::FsmVariables::Globals().FindAs<Platform::FsmVarInt>(name);
        return v ? v->Value : -999;
    }
    // Errors, and warnings of what a template or machine could not read. The content's pictures
    // are not shipped yet: their failed loads are left out.
    std::vector<std::string> Faults() const {
        std::vector<std::string> faults;
        for (const std::string& error : _log.Errors())
            if (error.rfind("Unable to load resource at path: Textures/", 0) != 0) faults.push_back(error);
        for (const auto& line : _log.Lines())
            if (line.level == Platform::LogLevel::Warning && line.message.find("unknown") != std::string::npos) faults.push_back(line.message);
        return faults;
    }

    // A new CAM_1 campaign entered on the world map, as a campaign without a starting mission is.
    KX_Campaign* EnterNewCampaign(int players = 2) {
        _game = NewCampaignGame(players);
        KX_LevelLoader::TitlescreenToWorldmap(_game, true, false);
        EXPECT_TRUE(RunTransition());
        return Campaign();
    }

    std::shared_ptr<SerializedGame> _game;
};

} // namespace

TEST_F(WorldMapFlowTest, ANewCampaignIsPlacedOnTheWorldMapAndItsScriptSetsUpTheCampaign) {
    KX_Campaign* campaign = EnterNewCampaign();
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::WorldMap);
    EXPECT_TRUE(IsLoaded(KX_LevelLoader::kWorldMapScene));
    EXPECT_FALSE(IsLoaded(KX_LevelLoader::kTitlescreenScene));
    ASSERT_NE(campaign, nullptr) << "the template's root is tagged as the campaign's";
    EXPECT_EQ(campaign->Object().Name(), "CAM_1") << "placed under its own name";
    EXPECT_EQ(campaign->Model, _game->Campaign);
    ASSERT_TRUE(campaign->TaskManager);
    ASSERT_NE(campaign->CampaignMachine(), nullptr);

    // Every location of the campaign's missions stands on the map with its model.
    for (KX_MissionModel* mission : _game->Campaign->StoryQuests) {
        KX_CampaignLocation* location = campaign->GetLocation(mission->Location);
        ASSERT_NE(location, nullptr) << mission->Id();
        EXPECT_EQ(location->Model, mission->Location);
    }
    EXPECT_EQ(campaign->AllLocations.size(), 5u);

    // The start of the campaign: its script opened the first act, the reserved ally is kept out of
    // the party, the armory has its first stock.
    EXPECT_EQ(campaign->CampaignMachine()->Machine()->ActiveStateName(), "Idle");
    EXPECT_EQ(GlobalInt("Act"), 1);
    EXPECT_EQ(GlobalInt("Campaign/MinWeaponValue"), 200);
    EXPECT_EQ(GlobalInt("Campaign/MaxWeaponValue"), 400);
    EXPECT_EQ(GlobalInt("Campaign/MaxSkillLevel"), 1);
    EXPECT_EQ(campaign->RestrictedAllyIds, std::vector<int>{2});
    KX_UI_Game* hub = KX_UI_Game::Existing();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->OperationsPage->AvailableStoreItems());
    EXPECT_TRUE(hub->PanelWorldmap->ActiveSelf());
    auto* cover = hub->SceneTransitioner->Object().GetComponent<Platform::Widget>();
    ASSERT_NE(cover, nullptr);
    EXPECT_FLOAT_EQ(cover->Alpha(), 0.0f) << "the screen is faded in again";

    // The world map's pieces: the galaxy at the centre of the location circle, a free overlay for
    // every location.
    ASSERT_TRUE(KX_GalaxyController::IsInitialized());
    EXPECT_TRUE(KX_GalaxyController::Instance()->Galaxy3D);
    ASSERT_TRUE(KX_CampaignMapOverlays::IsInitialized());
    EXPECT_EQ(KX_CampaignMapOverlays::Instance()->FreeCount(), 5u);
    EXPECT_TRUE(campaign->CurrentMissions.empty()) << "no mission is offered by the script yet";
    EXPECT_FALSE(KX_SaveLoader::SaveExists(0, false)) << "entering the world map saves nothing";
    EXPECT_TRUE(Faults().empty()) << testing::PrintToString(Faults());
}
