// The transitions' edges: a sequence that cannot start or is cut short keeps no later one out, a
// screen cover left switched off still fades, leaving the world map puts the galaxy's substitute
// picture back under its default parent, and the ways out of a mission to the title screen: the
// menu's quit plays and copies nothing, a campaign's end plays the cutscene it asks for or its
// victory or defeat cutscene.

#include <gtest/gtest.h>

#include "engine/EngineRegistration.h"
#include "content/KX_SaveLoader.h"
#include "engine/KX_LevelLoader.h"
#include "frontend/KX_CampaignRecapController.h"
#include "frontend/KX_CutsceneController.h"
#include "frontend/KX_GalaxyController.h"
#include "frontend/KX_PlanetSubstitutor.h"
#include "frontend/WorldMapRig.h"
#include "ingame/KX_UI_Game.h"
#include "platform/system/FileSystem.h"
#include "platform/widgets/Tweens.h"

using namespace WorldMapTests;

namespace {

// Puts the loader into unusual starting conditions and checks what a transition leaves behind: the
// scene reached, the state of the objects it touched, the cutscene key shown and the save files.
// The tests build just the objects they need (a cutscene player, a galaxy, an interface hub)
// before calling the loader's static methods, then step the runtime until IsLoading is false.
// Where a cutscene may play, the stepping also has to press continue, because the transition waits
// for it.
class LevelLoaderTransitionsTest : public WorldMapTest {
protected:
    void SetUp() override {
        WorldMapTest::SetUp();
        RegisterEngineTypes();
        _loaderObject = SceneObject::Create("Loader");
        _loaderObject->AddComponent<KX_LevelLoader>();
        BuildMap(2);
    }
    bool RunTransition() { return Rt().StepUntil([] { return !KX_LevelLoader::IsLoading(); }, 3000); }
    static std::string Read(const std::string& path) { return Platform::FileSystem::ReadText(path).value_or("<missing>"); }
    // The interface's cutscene player, its text showing the loaded cutscene's key.
    KX_CutsceneController* MakeCutscenePlayer() {
        auto* player = SceneObject::Create("Cutscene")->AddComponent<KX_CutsceneController>();
        player->CutsceneText.Reset(SceneObject::Create("Text", &player->Object())->AddComponent<QRN::Common::UILocalize>());
        // The player starts switched off, the state it is expected to be back in after a cutscene.
        player->Object().SetActive(false);
        return player;
    }
    // Runs the transition, pressing continue whenever a cutscene waits for it.
    bool RunTransitionThroughCutscenes(KX_CutsceneController* player) {
        return Rt().StepUntil(
            [player] {
                // The press sits inside the polled condition, so it is repeated at every check
                // that finds a cutscene playing, and a run without cutscenes passes through
                // untouched.
                if (player->IsPlaying) player->OnContinueButtonClicked();
                return !KX_LevelLoader::IsLoading();
            },
            3000);
    }

    // Kept so that a test can switch the loader off and on; its sequences run on this object and
    // stop with it.
    SceneObject* _loaderObject = nullptr;
};

} // namespace

TEST_F(LevelLoaderTransitionsTest, ATransitionThatCannotStartOrIsCutShortKeepsNoLaterOneOut) {
    _loaderObject->SetActive(false);
    KX_LevelLoader::WorldmapToTitlescreen();
    EXPECT_FALSE(KX_LevelLoader::IsLoading()) << "a switched-off loader runs no sequence";

    _loaderObject->SetActive(true);
    KX_LevelLoader::WorldmapToTitlescreen();
    ASSERT_TRUE(KX_LevelLoader::IsLoading());
    _loaderObject->SetActive(false); // stops its sequences midway
    EXPECT_FALSE(KX_LevelLoader::IsLoading()) << "the cut-short transition loads nothing any more";

    _loaderObject->SetActive(true);
    // Emptied so that the check for an ignored call covers the next transition and not the two
    // attempts before it.
    _log.Clear();
    KX_LevelLoader::WorldmapToTitlescreen();
    EXPECT_FALSE(_log.Contains("is ignored"));
    ASSERT_TRUE(RunTransition());
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Titlescreen);
}

TEST_F(LevelLoaderTransitionsTest, LeavingTheWorldMapPutsTheGalaxysSubstitutePictureBack) {
    auto* galaxy = SceneObject::Create("Galaxy")->AddComponent<KX_GalaxyController>();
    SceneObject* panel = SceneObject::Create("LocationPanel");
    // Where the zoom left it: under the galaxy, shown.
    auto* substitute = SceneObject::Create("Substitute", &galaxy->Object())->AddComponent<KX_PlanetSubstitutor>();
    // The panel is the default parent; the substitute was created under the galaxy, so finding it
    // here later means it was moved.
    substitute->LocationImageParent.Reset(panel);
    galaxy->LocationSubstitutor.Reset(substitute);
    // A precondition: the picture must be visible now, or its being switched off at the end would
    // prove nothing.
    ASSERT_TRUE(substitute->Object().ActiveInHierarchy());

    KX_LevelLoader::WorldmapToTitlescreen();
    ASSERT_TRUE(RunTransition());
    EXPECT_EQ(substitute->Object().Parent(), panel);
    EXPECT_FALSE(substitute->Object().ActiveSelf());
}

TEST_F(LevelLoaderTransitionsTest, AScreenCoverLeftSwitchedOffStillFadesTheScreen) {
    SceneObject* hubObject = SceneObject::Create("UI");
    hubObject->SetActive(false);
    auto* hub = hubObject->AddComponent<KX_UI_Game>();
    SceneObject* cover = SceneObject::Create("SceneTransitioner", hubObject);
    auto* fader = cover->AddComponent<Platform::TweenAlpha>();
    fader->SetDuration(0.25f);
    hub->SceneTransitioner.Reset(fader);
    // The cover gets its own switch turned off while the hub's is turned on next, so activating
    // the hub does not show it and the transition itself has to.
    cover->SetActive(false);
    hubObject->SetActive(true);

    KX_LevelLoader::WorldmapToTitlescreen();
    ASSERT_TRUE(RunTransition()) << "a fade on a switched-off cover never ends";
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Titlescreen);
    EXPECT_TRUE(cover->ActiveSelf()) << "the cover is shown while it fades";
    EXPECT_EQ(fader->Factor(), 0.0f) << "faded back in";
}

TEST_F(LevelLoaderTransitionsTest, TheMenusQuitFromAMissionPlaysNoCutsceneCompilesNoRecapAndCopiesNoFiles) {
    KX_CutsceneController* player = MakeCutscenePlayer();
    auto* recap = SceneObject::Create("CampaignRecap")->AddComponent<KX_CampaignRecapController>();
    KX_LevelLoader::SetCurrentScene(Scene::Game);
    ASSERT_TRUE(KX_GameData::Save(true, true, true));
    // Set after the save with its backup, so 777 is a marker that can reach the disk only through
    // a later save.
    KX_GameData::GlobalVariables()->SetPartyGold(777);

    KX_LevelLoader::GameToTitlescreen();
    ASSERT_TRUE(RunTransitionThroughCutscenes(player));
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Titlescreen);
    EXPECT_EQ(player->CutsceneText->key, "") << "no cutscene was loaded";
    EXPECT_EQ(recap->Score(), nullptr) << "no recap was compiled";
    const std::string current = Read(KX_SaveLoader::GetFilePath(0, false));
    // A difference from the backup alone would also hold for an unreadable file; finding the gold
    // amount in the text shows that the new save is really there.
    EXPECT_NE(current, Read(KX_SaveLoader::GetFilePath(0, true))) << "the slot keeps the mid-game save of the way out";
    EXPECT_NE(current.find("777"), std::string::npos);
}

TEST_F(LevelLoaderTransitionsTest, ACampaignsEndPlaysTheCutsceneItAsksForElseItsVictoryOrDefeatCutscene) {
    KX_CutsceneController* player = MakeCutscenePlayer();
    struct Case {
        bool victory;
        int overridingCutsceneId;
        const char* shown;
    };
    // With -1 the outcome decides: victory shows VICTORY, defeat shows DEFEAT. An id that names a
    // cutscene wins over the outcome, so a victory with 6004 shows LIGHTHOUSE and a victory with
    // 6003 even shows DEFEAT. A defeat with 6999 ends in the defeat cutscene, just as it does with
    // -1.
    for (const Case c : {Case{true, -1, "CAM_1_CUTSCENE_VICTORY"}, Case{false, -1, "CAM_1_CUTSCENE_DEFEAT"},
                         Case{true, 6004, "CAM_1_CUTSCENE_LIGHTHOUSE"}, Case{false, 6999, "CAM_1_CUTSCENE_DEFEAT"},
                         Case{true, 6003, "CAM_1_CUTSCENE_DEFEAT"}}) {
        SCOPED_TRACE(c.overridingCutsceneId);
        // The case before ended on the title screen, so the mission scene has to be set again for
        // a way out of a mission.
        KX_LevelLoader::SetCurrentScene(Scene::Game);
        // The last two cases expect the same key; without clearing it, the second of them would
        // pass on the text left by the first.
        player->CutsceneText->key.clear();
        KX_LevelLoader::GameToTitlescreenGameOver(_game->Campaign, c.victory, c.overridingCutsceneId);
        ASSERT_TRUE(RunTransitionThroughCutscenes(player));
        EXPECT_EQ(player->CutsceneText->key, c.shown);
        EXPECT_FALSE(player->Object().ActiveSelf()) << "the player is put away after the cutscene";
        EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Titlescreen);
    }
}
