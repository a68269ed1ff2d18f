// The front end as a player meets it: the title screen, the new-game set-up page by page, the save
// slots, from an empty data folder.

#include <string>

#include "app/BootedAppTest.h"
#include "content/KX_SaveLoader.h"
#include "engine/KX_GameController.h"
#include "framework/QRNPlayerPrefs.h"
#include "ingame/KX_UI_Game.h"

namespace {

using namespace AppTests;

class FrontEndTest : public BootedAppTest {
protected:
    static std::string P(const std::string& path) { return "UI Root/PanelTitlescreen/" + path; }
};

TEST_F(FrontEndTest, ANewCampaignGameIsSetUpByTapsAndStartsItsFirstMissionInTheChosenSlot) {
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("StartUpMenu/CompanionReminder/ButtonClose")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("StartUpMenu/MenuButtons/GridButtons/ButtonNewGame")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("StartUpMenu/MenuButtons/NewGameTab/Buttons/ButtonNewCampaign")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/CampaignPage/ButtonContinue")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/SavePage/Slot2/SlotButton")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/SavePage/FirstTimeDialog/ButtonYes")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/HeroPage/HeroScroll/HeroGrid/Hero_1")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/HeroPage/HeroScroll/HeroGrid/Hero_2")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/HeroPage/HeroScroll/HeroGrid/Hero_3")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/HeroPage/ButtonContinue")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/PartyPage/PartyNameInput")));
    TypeText("Tide Wardens");
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/PartyPage/ButtonContinue")));
    ASSERT_TRUE(Rt().StepUntil([] { return KX_LevelLoader::CurrentScene() == Scene::Game && !KX_LevelLoader::IsLoading(); }, 6000));
    RunSeconds(4.0);
    ASSERT_TRUE(KX_GameController::Existing());
    EXPECT_TRUE(KX_SaveLoader::SaveExists(1, false));
    auto record = KX_GameData::ReadFromDisk(1, false);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->PartyName, "Tide Wardens");
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

} // namespace
