// The scene flow waits on the cutscene player and on the recaps from its own sequence: a player or a
// recap destroyed meanwhile ends that wait instead of being read after its end.

#include <gtest/gtest.h>

#include "content/GameTestSupport.h"
#include "framework/CutsceneModel.h"
#include "frontend/FrontendRegistration.h"
#include "frontend/KX_CampaignRecapController.h"
#include "frontend/KX_CutsceneController.h"
#include "frontend/KX_PlanetSubstitutor.h"
#include "frontend/KX_RaidRecapController.h"
#include "ui/UiTypes.h"

using namespace GameTests;
using Platform::SceneObject;

namespace {

class FlowWaitsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RegisterUiTypes();
        RegisterFrontendTypes();
        // Any component can host the scene flow's sequence.
        _flow = SceneObject::Create("Flow")->AddComponent<KX_PlanetSubstitutor>();
    }
    // Runs the wait on the flow's host, destroys the waited-for object and lets frames pass.
    bool EndsWhenDestroyed(Platform::Routine wait, SceneObject* waitedFor) {
        Platform::RoutineHandle handle = _flow->StartCoroutine(std::move(wait));
        Step(5);
        if (!handle.IsRunning()) return false; // it must be waiting before the object goes
        Platform::Destroy(waitedFor);
        Step(3);
        return !handle.IsRunning();
    }
    KX_PlanetSubstitutor* _flow = nullptr;
};

} // namespace

TEST_F(FlowWaitsTest, ACutscenePlayerDestroyedWhileItPlaysEndsThePlay) {
    auto* player = SceneObject::Create("Cutscene")->AddComponent<KX_CutsceneController>();
    QRN::Common::CutsceneModel prologue;
    prologue.TextKey = "CUTSCENE_PROLOGUE";
    auto load = _flow->StartCoroutine(player->CoroutineLoadCutscene(&prologue, true));
    Step(2);
    ASSERT_TRUE(player->IsLoaded());
    EXPECT_TRUE(EndsWhenDestroyed(player->CoroutinePlayCutscene(), player->ObjectPtr()));
}

TEST_F(FlowWaitsTest, ARecapDestroyedWhileItShowsEndsTheWait) {
    NewGame(2);
    auto* campaign = SceneObject::Create("CampaignRecap")->AddComponent<KX_CampaignRecapController>();
    auto* raid = SceneObject::Create("RaidRecap")->AddComponent<KX_RaidRecapController>();
    campaign->CompileStats();
    raid->CompileStats();
    EXPECT_TRUE(EndsWhenDestroyed(campaign->CoroutineShowRecap(), campaign->ObjectPtr()));
    EXPECT_TRUE(EndsWhenDestroyed(raid->CoroutineShowRecap(), raid->ObjectPtr()));
}
