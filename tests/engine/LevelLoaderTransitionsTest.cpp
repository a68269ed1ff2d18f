// The transitions' edges: a sequence that cannot start or is cut short keeps no later one out, a
// screen cover left switched off still fades, and leaving the world map puts the galaxy's substitute
// picture back under its default parent.

#include <gtest/gtest.h>

#include "engine/EngineRegistration.h"
#include "engine/KX_LevelLoader.h"
#include "frontend/KX_GalaxyController.h"
#include "frontend/KX_PlanetSubstitutor.h"
#include "frontend/WorldMapRig.h"
#include "ingame/KX_UI_Game.h"
#include "platform/widgets/Tweens.h"

using namespace WorldMapTests;

namespace {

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
    substitute->LocationImageParent.Reset(panel);
    galaxy->LocationSubstitutor.Reset(substitute);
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
    cover->SetActive(false);
    hubObject->SetActive(true);

    KX_LevelLoader::WorldmapToTitlescreen();
    ASSERT_TRUE(RunTransition()) << "a fade on a switched-off cover never ends";
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Titlescreen);
    EXPECT_TRUE(cover->ActiveSelf()) << "the cover is shown while it fades";
    EXPECT_EQ(fader->Factor(), 0.0f) << "faded back in";
}
