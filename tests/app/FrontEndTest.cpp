// The front end as a player meets it: the title screen, the new-game set-up page by page and the
// save slots, from an empty data folder, checked by the save files and the texts on screen.

#include <string>

#include "app/BootedAppTest.h"
#include "content/KX_SaveLoader.h"
#include "engine/KX_GameController.h"
#include "framework/QRNPlayerPrefs.h"
#include "frontend/KX_CampaignSelectController.h"
#include "frontend/KX_StartUpMenuController.h"
#include "ingame/KX_UI_Game.h"
#include "ingame/ViewLooks.h"
#include "platform/system/FileSystem.h"
#include "platform/widgets/Label.h"

namespace {

using namespace AppTests;

class FrontEndTest : public BootedAppTest {
protected:
    static std::string P(const std::string& path) { return TitlePath(path); }
    static std::string Slot(int index, const std::string& rest) { return P("GameSetup/SavePage/Slot" + std::to_string(index + 1) + "/" + rest); }
    std::string Text(const std::string& path) {
        Platform::SceneObject* o = Rt().Find(path, true);
        auto* label = o ? o->GetComponent<Platform::Label>() : nullptr;
        return label ? label->Text() : std::string("<no label at ") + path + ">";
    }
    bool IsShown(const std::string& path) {
        Platform::SceneObject* o = Rt().Find(path);
        return o && o->ActiveInHierarchy();
    }
    static std::string File(int slot, bool backup) { return Platform::FileSystem::ReadText(KX_SaveLoader::GetFilePath(slot, backup)).value_or("<missing>"); }
    static void Write(int slot, bool backup, const std::string& text) {
        const std::string path = KX_SaveLoader::GetFilePath(slot, backup);
        Platform::FileSystem::CreateDirectory(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(Platform::FileSystem::WriteText(path, text));
    }
    // A game of CAM_1 in the slot, then the app quit and started again.
    void SavedGameThenRestart(int slot, const std::string& partyName = "Tide Wardens") {
        NewGameByTaps game;
        game.slot = slot;
        game.heroIds = {1, 2, 3};
        game.partyName = partyName;
        ASSERT_NO_FATAL_FAILURE(StartNewGameByTaps(game));
        RunSeconds(4.0);
        ASSERT_TRUE(KX_SaveLoader::SaveExists(slot, false));
        RestartApp();
    }
    void OpenLoadPage() {
        ASSERT_NO_FATAL_FAILURE(ShowTitleMenu());
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("StartUpMenu/MenuButtons/GridButtons/ButtonLoad")));
        ASSERT_TRUE(WaitForPath(P("GameSetup/SavePage")));
        ASSERT_TRUE(WaitUntilSettled());
    }
};

TEST_F(FrontEndTest, ANewCampaignGameIsSetUpByTapsAndStartsItsFirstMissionInTheChosenSlot) {
    // The first start reminds the players that the board game is needed; closing it is remembered.
    ASSERT_TRUE(WaitForPath(P("StartUpMenu/CompanionReminder")));
    EXPECT_EQ(Text(P("StartUpMenu/CompanionReminder/Text")), Platform::Localization::Get("UI_COMPANION_REMINDER"));
    NewGameByTaps game;
    game.slot = 1;
    game.heroIds = {1, 2, 3};
    game.partyName = "Tide Wardens";
    ASSERT_NO_FATAL_FAILURE(StartNewGameByTaps(game));
    EXPECT_FALSE(QRN::Common::QRNPlayerPrefs::GetBool(KX_StartUpMenuController::kFirstStartupPref, true));
    ASSERT_EQ(KX_LevelLoader::CurrentScene(), Scene::Game);
    ASSERT_TRUE(KX_GameController::Existing());
    EXPECT_EQ(KX_GameController::Existing()->CurrentMission()->Model, KX_UserCollectionManager::GetCampaign("CAM_1", false)->StartingMission);
    RunSeconds(4.0);
    auto record = KX_GameData::ReadFromDisk(1, false);
    ASSERT_TRUE(record) << "the game is written to slot 2";
    EXPECT_EQ(record->PartyName, "Tide Wardens");
    EXPECT_EQ(record->CampaignId, "CAM_1");
    ASSERT_TRUE(record->HeroIds);
    EXPECT_EQ(*record->HeroIds, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(KX_SaveLoader::SaveExists(0, false));
    EXPECT_EQ(Faults(), std::vector<std::string>{});

    // The next start shows no reminder and loads the game from its slot, which keeps saving to it.
    RestartApp();
    RunSeconds(3.0);
    EXPECT_FALSE(IsShown(P("StartUpMenu/CompanionReminder")));
    ASSERT_NO_FATAL_FAILURE(OpenLoadPage());
    EXPECT_EQ(Text(Slot(1, "SlotButton/Information/PartyName")), "Tide Wardens");
    EXPECT_TRUE(IsShown(Slot(0, "SlotButton/Empty")));
    ASSERT_TRUE(TapPath(Slot(1, "SlotButton")));
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_EQ(KX_LevelLoader::CurrentScene(), Scene::Game);
    EXPECT_EQ(KX_GameData::Game()->SerializedGame->SaveIndex, 1);
    EXPECT_EQ(KX_GameData::Game()->SerializedGame->PartyName, "Tide Wardens");
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(FrontEndTest, ResettingAMissionRestoresItsStartFromTheBackupAndABrokenBackupIsRefusedFirst) {
    ASSERT_NO_FATAL_FAILURE(SavedGameThenRestart(0));
    ASSERT_TRUE(KX_SaveLoader::SaveExists(0, true)) << "the mission's start is kept as the backup";
    const std::string backup = File(0, true);
    // A broken backup: the reset is refused on the page before anything is copied.
    Write(0, true, "{ not a saved game");
    const std::string current = File(0, false);
    ASSERT_NO_FATAL_FAILURE(OpenLoadPage());
    ASSERT_TRUE(TapPath(Slot(0, "ButtonGear")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(Slot(0, "WhiteCover/ButtonResetMission")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/SavePage/ResetDialog/ButtonConfirm")));
    ASSERT_TRUE(WaitForPath(P("GameSetup/SavePage/LoadError")));
    RunSeconds(2.0);
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Titlescreen);
    EXPECT_TRUE(IsShown(P("GameSetup/SavePage/Slot1/SlotButton")));
    EXPECT_EQ(File(0, false), current);
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/SavePage/LoadError/ButtonClose")));

    // With its backup back, the reset loads the mission's start, which is now the slot's game too.
    Write(0, true, backup);
    RestartApp();
    ASSERT_NO_FATAL_FAILURE(OpenLoadPage());
    ASSERT_TRUE(TapPath(Slot(0, "ButtonGear")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(Slot(0, "WhiteCover/ButtonResetMission")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/SavePage/ResetDialog/ButtonConfirm")));
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Game);
    EXPECT_EQ(KX_GameData::Game()->SerializedGame->PartyName, "Tide Wardens");
}

// Saved games the page cannot load: each is told on the page, which stays, and none fades to black.
TEST_F(FrontEndTest, ADamagedSlotIsShownAsSuchCannotBeLoadedAndIsDeleted) {
    Write(0, false, "{ not a saved game");
    ASSERT_NO_FATAL_FAILURE(OpenLoadPage());
    EXPECT_EQ(Text(Slot(0, "SlotButton/Information/PartyName")), Platform::Localization::Get("UI_SAVESLOT_DAMAGED"));
    ASSERT_TRUE(TapPath(Slot(0, "SlotButton")));
    ASSERT_TRUE(WaitForPath(P("GameSetup/SavePage/LoadError")));
    RunSeconds(2.0);
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Titlescreen);
    EXPECT_TRUE(IsShown(Slot(0, "SlotButton")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/SavePage/LoadError/ButtonClose")));
    RunSeconds(1.0);
    ASSERT_TRUE(TapPath(Slot(0, "ButtonGear")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(Slot(0, "WhiteCover/ButtonDelete")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/SavePage/DeleteDialog/ButtonConfirm")));
    RunSeconds(1.0);
    EXPECT_FALSE(KX_SaveLoader::SaveExists(0, false));
    EXPECT_TRUE(IsShown(Slot(0, "SlotButton/Empty")));
}

TEST_F(FrontEndTest, AGameNamingNoPlaceToGoIsRefusedOnThePage) {
    ASSERT_NO_FATAL_FAILURE(SavedGameThenRestart(0));
    std::string text = File(0, false);
    const std::string scene = "\"CurrentScene\":2";
    const size_t at = text.find(scene);
    ASSERT_NE(at, std::string::npos) << text.substr(0, 400);
    text.replace(at, scene.size(), "\"CurrentScene\":4");
    Write(0, false, text);
    ASSERT_NO_FATAL_FAILURE(OpenLoadPage());
    ASSERT_TRUE(TapPath(Slot(0, "SlotButton")));
    ASSERT_TRUE(WaitForPath(P("GameSetup/SavePage/LoadError")));
    RunSeconds(2.0);
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Titlescreen);
    EXPECT_TRUE(IsShown(Slot(0, "SlotButton")));
}

// Confirming the overwrite of an occupied slot and then backing out of the set-up keeps the old game.
TEST_F(FrontEndTest, AnOverwriteReplacesTheOldGameOnlyWhenTheNewOneStarts) {
    ASSERT_NO_FATAL_FAILURE(SavedGameThenRestart(0, "First Watch"));
    const std::string game = File(0, false), backup = File(0, true);
    ASSERT_NO_FATAL_FAILURE(ShowTitleMenu());
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("StartUpMenu/MenuButtons/GridButtons/ButtonNewGame")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("StartUpMenu/MenuButtons/NewGameTab/Buttons/ButtonNewCampaign")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/CampaignPage/ButtonContinue")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(Slot(0, "SlotButton")));
    EXPECT_EQ(Text(P("GameSetup/SavePage/DeleteDialog/Text")), ViewLooks::FormatKey("UI_SAVESLOT_OVERWRITE", {"1"}));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/SavePage/DeleteDialog/ButtonConfirm")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/SavePage/FirstTimeDialog/ButtonYes")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/HeroPage/ButtonBack")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/SavePage/ButtonBack")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/CampaignPage/ButtonBack")));
    RunSeconds(3.0);
    EXPECT_EQ(File(0, false), game);
    EXPECT_EQ(File(0, true), backup);

    // Overwritten for real: the new game replaces the old one in the slot, backup and logs included.
    NewGameByTaps next;
    next.partyName = "Second Watch";
    ASSERT_NO_FATAL_FAILURE(StartNewGameByTaps(next));
    RunSeconds(4.0);
    auto record = KX_GameData::ReadFromDisk(0, false);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->PartyName, "Second Watch");
    EXPECT_EQ(File(0, true).find("First Watch"), std::string::npos);
}

// The notice names the products it can and counts every other one, unknown codes included.
TEST_F(FrontEndTest, TheMissingProductsNoticeCountsWhatItDoesNotName) {
    ASSERT_NO_FATAL_FAILURE(SavedGameThenRestart(0));
    std::string text = File(0, false);
    const std::string key = "\"ProductIds\":[";
    const size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos) << text.substr(0, 400);
    text.insert(at + key.size(), "\"TRV02\",\"XX01\",\"XX02\",");
    Write(0, false, text);
    ASSERT_NO_FATAL_FAILURE(OpenLoadPage());
    ASSERT_TRUE(TapPath(Slot(0, "SlotButton")));
    ASSERT_TRUE(WaitForPath(P("GameSetup/SavePage/MissingProducts")));
    EXPECT_EQ(Text(P("GameSetup/SavePage/MissingProducts/List")),
              Platform::Localization::Get("PRODUCT_TRV02_NAME") + "\n" + ViewLooks::FormatKey("UI_MISSING_PRODUCTS_MORE_FORMAT", {"2"}));
    RunSeconds(1.0);
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Titlescreen);
}

// A panel wipe stops the transitioner's sequences in the middle of a page change: the set-up's
// chained change ends with them, so its pages take taps again.
TEST_F(FrontEndTest, AStoppedPageChangeLeavesTheSetUpUsable) {
    ASSERT_NO_FATAL_FAILURE(ShowTitleMenu());
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("StartUpMenu/MenuButtons/GridButtons/ButtonNewGame")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("StartUpMenu/MenuButtons/NewGameTab/Buttons/ButtonNewCampaign")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/CampaignPage/ButtonContinue")));
    KX_GameSetupController* setup = KX_UI_Game::Existing()->GameSetupController.Get();
    ASSERT_TRUE(setup->InTransition) << "the campaign page is on its way out";
    Platform::Ref<Platform::SceneObject> campaigns(setup->CampaignSelectController->ObjectPtr());
    Platform::Ref<Platform::SceneObject> saves(setup->SavedGameController->ObjectPtr());
    setup->MenuTransitioner->ShowMenuPanelFade(campaigns, saves);
    EXPECT_FALSE(setup->InTransition);
    ASSERT_TRUE(WaitUntilSettled());
    // Wiped back, the campaign page's Continue works again and the set-up goes on.
    setup->MenuTransitioner->ShowMenuPanelFade(saves, campaigns);
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/CampaignPage/ButtonContinue")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(Slot(0, "SlotButton")));
    EXPECT_TRUE(WaitForPath(P("GameSetup/SavePage/FirstTimeDialog"))) << "the set-up goes on to the save page";
}

// A player who chose any of the five languages is offered the campaign and the raid: each is set up
// by taps to its first place, the set-up's page showing it with no language warning, and the game
// speaks the language from the campaign's own table.
TEST_F(FrontEndTest, EachLanguageSetsUpTheCampaignAndTheRaidInItsOwnTexts) {
    struct Case {
        const char* code;
        const char* language;
        const char* campaignMission; // the first mission's name in the campaign's table
        const char* raidMission;
    };
    const Case cases[] = {
        {"en", "English", "A Light on the Water", "Siege of the Lantern"},
        {"de", "German", "Ein Licht auf dem Wasser", "Belagerung der Laterne"},
        {"es", "Spanish", "Una luz sobre el agua", "Asedio de la Linterna"},
        {"fr", "French", "Une lumière sur l'eau", "Le Siège de la Lanterne"},
        {"it", "Italian", "Una luce sull'acqua", "L'assedio della Lanterna"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        for (const char* id : {"CAM_1", "RAID_1"}) {
            SCOPED_TRACE(id);
            QRN::Common::QRNPlayerPrefs::SetString("PREF_LANGUAGE", c.code);
            RestartApp();
            ASSERT_EQ(Platform::Localization::Language(), c.language);
            NewGameByTaps game;
            game.campaignId = id;
            game.slot = std::string(id) == "CAM_1" ? 0 : 1;
            // The Continue of a campaign without the language's texts stays off, and the set-up stops there.
            ASSERT_NO_FATAL_FAILURE(StartNewGameByTaps(game));
            KX_CampaignSelectController* page = KX_UI_Game::Existing()->GameSetupController->CampaignSelectController.Get();
            ASSERT_TRUE(page);
            EXPECT_FALSE(page->Sprite_LanguageWarning->Object().ActiveSelf());
            KX_CampaignModel* campaign = KX_GameData::CurrentCampaign();
            ASSERT_TRUE(campaign);
            EXPECT_EQ(campaign->Id(), id);
            EXPECT_EQ(page->LabelPageTitle->Text(), Platform::Localization::Get(campaign->Title.Key));
            // The campaign begins with its starting mission; the raid on its map, where its mission is begun.
            KX_MissionModel* first = campaign->IsRaid ? KX_UserCollectionManager::GetMission(41, false) : campaign->StartingMission;
            ASSERT_TRUE(first);
            if (campaign->IsRaid) {
                ASSERT_EQ(KX_LevelLoader::CurrentScene(), Scene::WorldMap);
                ASSERT_NO_FATAL_FAILURE(BeginMissionFromMapByTaps(first->Id()));
            }
            ASSERT_EQ(KX_LevelLoader::CurrentScene(), Scene::Game);
            ASSERT_TRUE(KX_GameController::Existing());
            EXPECT_EQ(KX_GameController::Existing()->CurrentMission()->Model, first);
            EXPECT_EQ(Platform::Localization::Get(first->NameKey), campaign->IsRaid ? c.raidMission : c.campaignMission);
            EXPECT_EQ(Faults(), std::vector<std::string>{});
        }
    }
}

} // namespace
