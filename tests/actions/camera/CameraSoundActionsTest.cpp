// The orbit, the touch-control switch, the location reticles and the music and sound actions on a
// headless board with the camera rig, a small reticle pool and a recording audio output.

#include <gtest/gtest.h>

#include "actions/camera/CameraControlActions.h"
#include "actions/camera/FocusCameraActions.h"
#include "actions/camera/LocationHighlightActions.h"
#include "actions/camera/SoundActions.h"
#include "actions/support/ActionTestSupport.h"
#include "actions/support/ScriptMachine.h"
#include "framework/AudioController.h"

using namespace QRN::Common;
using ActionTests::Go;
using Platform::Json;
using Platform::SceneObject;
using Platform::StateMachineComponent;

namespace {

// Holds its state until "NEXT" comes.
const Json kHold = {{"type", "QRN.Common.Actions.WaitForFlag"}, {"fields", {{"boolVariable", false}, {"EventToFire", "NEXT"}}}};

// The references start empty; a test that leaves C unset uses it as an entry that points to
// nothing.
const Json kVariables = Json::parse(R"([{"name": "A", "type": "object"}, {"name": "B", "type": "object"}, {"name": "C", "type": "object"}])");

class CameraSoundActionsTest : public ActionTests::ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        _audio->CreateSoundGroup("ReticleLoop", Platform::AudioClip::Make("ReticleLoop", 0.5), "ReticleLoop");
        _audio->CreateSoundGroup("Chime", Platform::AudioClip::Make("Chime", 0.5), "Chime");
    }
    // Starts the script and fails on any load error, but leaves the run to Go, so that variables
    // and directly set members can be filled in between.
    StateMachineComponent* Make(const Json& actions) {
        auto* fsm = ActionTests::AddScript(actions, kVariables);
        Step();
        EXPECT_EQ(_log.Errors(), std::vector<std::string>{});
        return fsm;
    }
    // The name must be declared in kVariables, since the variable found is used without a check.
    static void Set(StateMachineComponent* fsm, const char* var, SceneObject* value) {
        fsm->Machine()->Variables().FindObject(var)->Value.Reset(value);
    }
    // The location-reticle pool: `size` markers, each with its main highlight, circle and reticle.
    TemplatePool* MakeReticlePool(int size) {
        MakeHighlightPool(1);
        SceneObject* o = SceneObject::Create("Reticles");
        // The pool is given its template and size while inactive, so activation finds both set.
        o->SetActive(false);
        auto* pool = o->AddComponent<TemplatePool>();
        pool->Template = std::make_shared<Platform::TemplateAsset>();
        // The refs are resolved by id within the tree, so each copy's highlight component points
        // to its own three children.
        pool->Template->tree = Json::parse(R"({"name": "Reticle",
            "components": [{"type": "QRN.Common.GameViewHighlight",
                            "fields": {"MainHighlight": {"ref": "main"}, "Circle": {"ref": "circle"}, "Reticle": {"ref": "reticle"}}}],
            "children": [{"name": "Main", "id": "main"}, {"name": "Circle", "id": "circle"}, {"name": "Reticle", "id": "reticle"}]})");
        pool->Size = size;
        o->SetActive(true);
        GameViewHighlightManager::Instance()->PoolLocationHighlights.Reset(pool);
        return pool;
    }
    static SceneObject* At(const char* name, glm::vec3 position) {
        SceneObject* o = SceneObject::Create(name);
        o->GetTransform().SetPosition(position);
        return o;
    }
};

} // namespace

TEST_F(CameraSoundActionsTest, RotateCameraWaitsForTheOrbitOnlyWhenAsked) {
    CameraController* camera = MakeCameraRig();
    struct Case {
        bool wait;
        const char* afterEnter;
    };
    // The two cases differ only in whether the script waits; the camera must turn the same way in
    // both.
    for (const Case& c : {Case{true, "Act"}, Case{false, "Done"}}) {
        auto* fsm = Make(Json{{"type", "QRN.Common.Actions.RotateCamera"},
                              {"fields", {{"TargetAngle", 90.0}, {"RotationTime", 1.0}, {"WaitForRotationToEnd", c.wait}}}});
        // Turns the focus point back to no rotation. Without this the second case would start at
        // the 90 degrees the first one ended on, and the angle checks would prove nothing.
        camera->_focusPoint->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        EXPECT_EQ(Go(fsm), c.afterEnter) << c.wait;
        // 30 frames lie within the orbit's 1 s, and the 40 that follow take it past the end.
        Step(30);
        EXPECT_GT(camera->_focusPoint->GetTransform().LocalEulerAngles().z, 1.0f) << "the camera turns on either way";
        EXPECT_EQ(fsm->Machine()->ActiveStateName(), c.afterEnter) << c.wait;
        Step(40);
        EXPECT_NEAR(camera->_focusPoint->GetTransform().LocalEulerAngles().z, 90.0f, 0.1f);
        EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Done") << c.wait;
    }
    auto* invalid = Make(Json{{"type", "QRN.Common.Actions.RotateCamera"}, {"fields", {{"RotationTime", -1.0}}}});
    // Only validated, not run: a negative time is reported by Validate and does not stop the
    // action from loading.
    EXPECT_EQ(ActionTests::FirstAction<Actions::RotateCamera>(invalid)->Validate(), "Rotation time cannot be under 0");
}

TEST_F(CameraSoundActionsTest, WithoutACameraControllerTheOrbitFinishesAtOnce) {
    // No rig is made in this test. The action is told to wait, but with no camera there is no end
    // to wait for, so it must finish and not hold the script for good.
    auto* fsm = Make(Json{{"type", "QRN.Common.Actions.RotateCamera"}, {"fields", {{"TargetAngle", 45.0}, {"WaitForRotationToEnd", true}}}});
    EXPECT_EQ(Go(fsm), "Done");
}

TEST_F(CameraSoundActionsTest, TheTouchControlSwitchSetsTheCamerasInput) {
    MakeCameraRig(true);
    auto* off = Make(Json{{"type", "QRN.Common.Actions.SetCameraInputEnabled"}, {"fields", {{"IsEnabled", false}}}});
    EXPECT_EQ(Go(off), "Done");
    EXPECT_FALSE(CameraController::InputEnabled());
    // The input is off by now, so a missing value taken as true would show.
    auto* unset = Make(Json{{"type", "QRN.Common.Actions.SetCameraInputEnabled"}});
    EXPECT_EQ(Go(unset), "Done");
    EXPECT_FALSE(CameraController::InputEnabled()) << "an unset switch changes nothing";
    auto* on = Make(Json{{"type", "QRN.Common.Actions.SetCameraInputEnabled"}, {"fields", {{"IsEnabled", true}}}});
    Go(on);
    EXPECT_TRUE(CameraController::InputEnabled());
}

TEST_F(CameraSoundActionsTest, ReticlesMarkTheListedObjectsAsFarAsThePoolReaches) {
    // Two reticles for three objects, so the pool runs out on the last one.
    TemplatePool* pool = MakeReticlePool(2);
    // The null entry takes no reticle: A and B get the two there are, and C gets none. The hold
    // keeps the state open, so the markers can be looked at before the exit returns them.
    auto* fsm = Make(Json::array({{{"type", "QRN.Common.Actions.HighlightLocations"},
                                   {"fields", {{"Positions", {{{"var", "A"}}, nullptr, {{"var", "B"}}, {{"var", "C"}}}}, {"ClearOnExit", true}}}},
                                  kHold}));
    Set(fsm, "A", At("A", {1, 2, 0}));
    Set(fsm, "B", At("B", {3, 0, 0}));
    Set(fsm, "C", At("C", {5, 0, 0}));
    EXPECT_EQ(Go(fsm), "Act");
    EXPECT_EQ(pool->Count(), 2) << "the third object finds no free reticle";
    EXPECT_EQ(Played("ReticleLoop"), 2u);
    std::vector<glm::vec3> placed;
    for (GameViewHighlight* marker : pool->Object().GetComponentsInChildren<GameViewHighlight>(false)) {
        placed.push_back(marker->GetTransform().Position());
        // A location marker shows only its reticle; the parts used by other highlights are
        // switched off.
        EXPECT_FALSE(marker->MainHighlight->ActiveSelf());
        EXPECT_FALSE(marker->Circle->ActiveSelf());
        EXPECT_TRUE(marker->Reticle->ActiveSelf());
    }
    EXPECT_EQ(placed, (std::vector<glm::vec3>{{1, 2, 0}, {3, 0, 0}}));
    fsm->Machine()->SendEvent("NEXT");
    EXPECT_EQ(pool->Count(), 0) << "the kept reticles went back when the state was left";

    // Without ClearOnExit they stay, silent, until ClearLocationHighlights.
    auto* stay = Make(Json::array({{{"type", "QRN.Common.Actions.HighlightLocations"},
                                    {"fields", {{"Positions", {{{"var", "A"}}}}, {"ClearOnExit", false}}}}}));
    // This script has no hold, so its state is left right away and the reticle that remains has
    // already outlived the exit.
    Set(stay, "A", At("A", {1, 2, 0}));
    Go(stay);
    EXPECT_EQ(pool->Count(), 1);
    // Still the two plays from the first script: the kept reticle added none.
    EXPECT_EQ(Played("ReticleLoop"), 2u);
    auto* clear = Make(Json{{"type", "QRN.Common.Actions.ClearLocationHighlights"}});
    EXPECT_EQ(Go(clear), "Done");
    EXPECT_EQ(pool->Count(), 0);
}

TEST_F(CameraSoundActionsTest, AKeptReticleReturnedByAnotherIsNeverTakenBackFromItsNextUser) {
    // With a single copy the later user is bound to get the very one the script had held.
    TemplatePool* pool = MakeReticlePool(1);
    // The reticles are held while the state waits for "NEXT".
    auto* fsm = Make(Json::array({{{"type", "QRN.Common.Actions.HighlightLocations"}, {"fields", {{"Positions", {{{"var", "A"}}}}}}}, kHold}));
    Set(fsm, "A", At("A", {1, 0, 0}));
    EXPECT_EQ(Go(fsm), "Act");
    EXPECT_EQ(pool->Count(), 1);
    // Another script clears every reticle, and a later user takes the same copy.
    Go(Make(Json{{"type", "QRN.Common.Actions.ClearLocationHighlights"}}));
    SceneObject* nextUser = pool->Spawn();
    ASSERT_TRUE(nextUser);
    // The exit still remembers the reticle it placed. It has to see that this one was returned
    // meanwhile, or it would take it from its new user.
    fsm->Machine()->SendEvent("NEXT");
    EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Next");
    EXPECT_EQ(pool->Count(), 1) << "the later user keeps its reticle";
    EXPECT_TRUE(nextUser->ActiveSelf());
    EXPECT_EQ(_log.Errors(), std::vector<std::string>{});
}

TEST_F(CameraSoundActionsTest, SoundEffectsPlayAfterTheirDelayWhileTheActionHasFinished) {
    auto* fsm = Make(Json{{"type", "QRN.Common.Actions.PlaySoundFX"}, {"fields", {{"SoundGroup", "Chime"}, {"Delay", 0.5}, {"Volume", 0.8}}}});
    EXPECT_EQ(Go(fsm), "Done");
    // 20 frames fall short of the 0.5 s delay and 35 are past it, so the sound must come in
    // between, long after the state was left.
    Step(20);
    EXPECT_EQ(Played("Chime"), 0u);
    Step(15);
    ASSERT_EQ(Played("Chime"), 1u);
    EXPECT_FLOAT_EQ(_audio->Recording()->Plays("Chime")[0].volume, 0.8f);
    // No group: nothing plays and the action finishes.
    EXPECT_EQ(Go(Make(Json{{"type", "QRN.Common.Actions.PlaySoundFX"}})), "Done");
}

TEST_F(CameraSoundActionsTest, MusicReturnsToTheRememberedPlaylistOnce) {
    ASSERT_TRUE(_audio->CreatePlaylist("Theme", Platform::AudioClip::Make("ThemeSong", 30.0), false));
    AudioController* audio = AudioController::Instance();
    // Fade times of 0 make the theme the current music at once, so there is something to remember
    // when the track replaces it.
    audio->SwitchMusic("Theme", std::string(), 0.0f, 0.0f, 1.0f);
    Step();
    auto track = Platform::AudioClip::Make("Alarm", 20.0);
    auto* play = Make(Json{{"type", "QRN.Common.Actions.PlayMusicOrAmbient"}, {"fields", {{"Loop", true}, {"Volume", 0.6}}}});
    // The track is a clip object and is set on the action directly, before Go.
    ActionTests::FirstAction<Actions::PlayMusicOrAmbient>(play)->Track = track;
    EXPECT_EQ(Go(play), "Done");
    // Long enough for the change from one music to the other to be over before the recording is
    // read.
    Step(130);
    EXPECT_EQ(audio->SavedPlaylistName, "Theme");
    ASSERT_EQ(_audio->Recording()->Plays("Alarm").size(), 1u);

    // Counted before the restart, so the checks below measure new plays only, however often the
    // theme has played so far.
    const size_t themePlays = _audio->Recording()->Plays("ThemeSong").size();
    auto* restart = Make(Json{{"type", "QRN.Common.Actions.StopMusicOrAmbient"}, {"fields", {{"RestartPreviousTrack", true}}}});
    EXPECT_EQ(Go(restart), "Done");
    Step(130);
    EXPECT_EQ(_audio->Recording()->Plays("ThemeSong").size(), themePlays + 1) << "the remembered playlist plays again";
    EXPECT_EQ(audio->SavedPlaylistName, "") << "and is forgotten";

    // A second such stop finds nothing remembered: the music fades out over 1 s.
    const int voice = _audio->Recording()->Plays("ThemeSong").back().voice;
    // The same script is run again and still asks for a restart, but the saved name is empty now,
    // so the stop is an ordinary fade.
    EXPECT_EQ(Go(restart), "Done");
    // 30 frames are inside the 1 s fade, where the voice must still be heard; after 70 it must be
    // over.
    Step(30);
    EXPECT_GT(_audio->Recording()->LastVolume(voice), 0.0f);
    Step(40);
    // Either end is accepted: a voice that was stopped or one left running at volume 0.
    EXPECT_TRUE(_audio->Recording()->WasStopped(voice) || _audio->Recording()->LastVolume(voice) == 0.0f);
    EXPECT_EQ(_audio->Recording()->Plays("ThemeSong").size(), themePlays + 1) << "nothing new starts";
}

TEST_F(CameraSoundActionsTest, FocusActionsMoveTheCameraToTheAverageAndFinishWhenItArrives) {
    CameraController* camera = MakeCameraRig();
    // The null entry must not count towards the average: (0 + 4) / 2 gives x = 2 and (0 + 2) / 2
    // gives z = 1, where dividing by three entries would give about 1.33 and 0.67.
    auto* objects = Make(Json{{"type", "QRN.Common.Actions.FocusCameraOnObjects"},
                              {"fields", {{"SceneObjects", {{{"var", "A"}}, {{"var", "B"}}, nullptr}}, {"ZoomPercentage", 1.0}, {"Duration", 0.5}}}});
    Set(objects, "A", At("A", {0, 0, 0}));
    Set(objects, "B", At("B", {4, 0, 2}));
    EXPECT_EQ(Go(objects), "Act");
    // 20 frames are short of the 0.5 s move and 40 are past it, so the action is seen both waiting
    // and finished.
    Step(20);
    EXPECT_EQ(objects->Machine()->ActiveStateName(), "Act");
    Step(20);
    EXPECT_EQ(objects->Machine()->ActiveStateName(), "Done");
    const glm::vec3 focus = camera->_focusPoint->GetTransform().Position();
    EXPECT_NEAR(focus.x, 2.0f, 1e-3f);
    EXPECT_NEAR(focus.z, 1.0f, 1e-3f);

    // Positions, placed at once with no duration.
    auto* positions = Make(Json{{"type", "QRN.Common.Actions.FocusCameraOnWorldPositions"},
                                {"fields", {{"Positions", {{1, 1, 0}, {3, 1, 0}, nullptr}}, {"ZoomPercentage", 0.0}, {"Duration", 0.0}}}});
    // With a duration of 0 the camera is there before Go returns. The null is left out again: x is
    // (1 + 3) / 2 = 2.
    EXPECT_EQ(Go(positions), "Done");
    EXPECT_NEAR(camera->_focusPoint->GetTransform().Position().x, 2.0f, 1e-3f);

    // Nothing to average: the camera stays and the script goes on.
    auto* empty = Make(Json{{"type", "QRN.Common.Actions.FocusCameraOnObjects"}, {"fields", {{"SceneObjects", {{{"var", "C"}}}}}}});
    // C was never set, so the list has an entry but no object. Taking an average of zero objects
    // would mean dividing by zero, so the action skips the move.
    EXPECT_EQ(Go(empty), "Done");
    EXPECT_FALSE(CameraController::IsCameraMoving());
    auto* action = ActionTests::FirstAction<Actions::FocusCameraOnObjects>(empty);
    // Validate complains about a list without entries, while the reset gives the list one slot to
    // fill in.
    action->SceneObjects.clear();
    EXPECT_EQ(action->Validate(), "At least 1 SceneObject is required.");
    action->OnReset();
    EXPECT_EQ(action->SceneObjects.size(), 1u);
}

TEST_F(CameraSoundActionsTest, WithoutACameraControllerAFocusFinishesAtOnce) {
    // The duration of 2 s must not hold the script when there is no camera to move.
    auto* fsm = Make(Json{{"type", "QRN.Common.Actions.FocusCameraOnWorldPositions"}, {"fields", {{"Positions", {{1, 1, 0}}}, {"Duration", 2.0}}}});
    EXPECT_EQ(Go(fsm), "Done");
}
