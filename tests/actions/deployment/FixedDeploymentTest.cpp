// Deploying and revealing particular groups, and naming them.

#include <gtest/gtest.h>

#include "DeploymentTestSupport.h"
#include "actions/deployment/FixedDeployment.h"
#include "engine/KX_NodeEnemy.h"

using namespace DeploymentTests;
using Platform::Json;

namespace {

// Puts the base fixture's helpers under short names. A test builds one action with Run, puts scene
// objects into its variables with Set, and sends GO to enter the state "Act". "Done" means the
// action has finished, after the dialog has been answered if there was one. The tests that loop
// destroy questObject at the end of each case, so that the next Run starts with a new machine.
class FixedDeploymentTest : public DeploymentTest {
protected:
    Platform::StateMachineComponent* Run(const char* type, Json fields) { return RunAction(type, fields); }
    // The JSON fields refer to a variable by name, as in {"var": "A"}, so the object itself goes
    // in after Run and before GO.
    static void Set(Platform::StateMachineComponent* fsm, const char* var, Platform::SceneObject* o) { SetVar(fsm, var, o); }
};

} // namespace

// Enters the action twice per case. The first entry must deploy the given model; the second must
// refuse it because it is still in play, so the list holds one group both times.
TEST_F(FixedDeploymentTest, SpawnGroupDeploysTheModelAndTellsThePlayers) {
    TestType brutes(3, 2, 6, 3);
    KX_EnemyGroupModel* model = brutes.Card(9031, GroupRank::First);
    Own({model});
    struct Case {
        const char* name;
        const char* key;
        bool anchored;
        const char* text; // null: finished at once, no message
    };
    const Case cases[] = {
        {"without a message: deployed and finished at once", "", false, nullptr},
        {"with a message: a colour choice for a group that may pick one", "UI_COLOR_PICK", true, "Pick the colour of their bases below."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Json fields{{"SpawnPosition", {{"var", "A"}}}, {"FocusCamera", k.anchored}};
        // Left out altogether when the case has no key. The action then finishes inside SendEvent,
        // with no step before the check for "Done".
        if (*k.key) fields["Message"] = {{"Key", k.key}};
        auto* fsm = Run("QRN.KX.Actions.SpawnGroup", fields);
        // The test's model is not in the database: given as the content would have named it.
        dynamic_cast<QRN::KX::Actions::SpawnGroup*>(fsm->Machine()->GetState("Act")->Actions()[0].get())->GroupToSpawn = model;
        Set(fsm, "A", Point("Where")->ObjectPtr());
        fsm->Machine()->SendEvent("GO");
        ASSERT_EQ(InPlay().size(), 1u);
        EXPECT_EQ(InPlay()[0], model);
        EXPECT_NE(hub->EnemyMenu->GetMiniView(mission->EnemiesInPlay[0].Get()), nullptr) << "its tracker view at once";
        if (!k.text) {
            EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Done");
        } else {
            ASSERT_TRUE(WaitForDialog());
            EXPECT_EQ(DialogText(), k.text);
            KX_EnemyGroup* group = mission->EnemiesInPlay[0].Get();
            EXPECT_EQ(group->GroupColor(), KX_EnemyGroupModel::ColorGray);
            // With no other group of the type in play the buttons run gray, black, purple, blue,
            // so button 1 is black.
            Tap(&Buttons()->_colorButtons[1]->Object());
            EXPECT_EQ(group->GroupColor(), KX_EnemyGroupModel::ColorBlack);
            Tap(&Buttons()->_buttonConfirmColorPick->Object(), 20);
            EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Done");
        }
        // A second entry finds the model in play: no second group.
        _log.Clear();
        // GO leads from "Done" back into "Act", so the same action runs again with the first group
        // still in play.
        fsm->Machine()->SendEvent("GO");
        if (k.text) {
            ASSERT_TRUE(WaitForDialog());
            EXPECT_FALSE(Buttons()->_colorButtons[0]->Object().ActiveInHierarchy()) << "no group deployed: a plain message";
            Tap(&Buttons()->_buttonNext->Object(), 20);
        }
        EXPECT_EQ(InPlay().size(), 1u);
        EXPECT_TRUE(_log.Contains("Cannot spawn EnemyGroup:9031, it is already in play"));
        // Both cases use the same model. Were its group still listed, the next case would be
        // refused at its first entry and the count of one would prove nothing.
        for (auto& g : mission->EnemiesInPlay) Platform::DestroyImmediate(g->ObjectPtr());
        mission->EnemiesInPlay.clear();
        Platform::DestroyImmediate(questObject);
    }
}

// The group is put together by hand and not added to the tracker, so the view found further down
// must come from the action. The figure that needs at least three players stays hidden at two.
TEST_F(FixedDeploymentTest, RevealEnemyGroupShowsTheFiguresUsedAtThisPlayerCount) {
    TestType brutes(3, 2, 6, 3);
    KX_EnemyGroupModel* model = brutes.Card(9031, GroupRank::Second);
    KX_EnemyGroup* group = Platform::SceneObject::Create("Brutes")->AddComponent<KX_EnemyGroup>();
    group->Model = model;
    KX_GameData::GlobalVariables()->SetPlayerCount(2);
    KX_NodeEnemy* used = Platform::SceneObject::Create("Used")->AddComponent<KX_NodeEnemy>();
    KX_NodeEnemy* unused = Platform::SceneObject::Create("Unused")->AddComponent<KX_NodeEnemy>();
    unused->RequiredPlayersMin = 3;
    group->Enemies = {Platform::Ref<KX_NodeEnemy>(used), Platform::Ref<KX_NodeEnemy>(unused)};
    Step();
    auto* fsm = Run("QRN.KX.Actions.RevealEnemyGroup", Json{{"Group", {{"var", "A"}}}, {"Message", {{"Key", "UI_COLOR_PICK"}}}});
    Set(fsm, "A", group->ObjectPtr());
    fsm->Machine()->SendEvent("GO");
    // No step has run since GO: the figures are revealed on entry, before the dialog is answered.
    EXPECT_TRUE(used->HasBeenRevealed());
    EXPECT_FALSE(unused->HasBeenRevealed()) << "not used at two players";
    ASSERT_TRUE(WaitForDialog());
    KX_EnemyMiniView* view = hub->EnemyMenu->GetMiniView(group);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(group->GroupColor(), KX_EnemyGroupModel::ColorGray) << "the first free colour";
    Tap(&Buttons()->_colorButtons[3]->Object());
    EXPECT_EQ(group->GroupColor(), KX_EnemyGroupModel::ColorBlue) << "the tracker view follows each pick";
    Tap(&Buttons()->_buttonConfirmColorPick->Object(), 20);
    EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Done");
}

// ExtraHealth is multiplied by the player count unless the action says otherwise: with three
// players 2 becomes 6, with MultiplyByPlayerCount false it stays 2. A group counts as a named
// enemy just when its name key is not empty.
TEST_F(FixedDeploymentTest, SetNamedEnemyNamesTheGroupAndScalesItsHealth) {
    struct Case {
        const char* name;
        Json fields;
        int health;
        bool undefeatable;
        const char* nameKey;
    };
    const Case cases[] = {
        {"health times the players", Json{{"ExtraHealth", 2}, {"EnemyName", {{"Key", "UI_COLOR_PICK"}}}}, 6, false, "UI_COLOR_PICK"},
        {"health as given", Json{{"ExtraHealth", 2}, {"MultiplyByPlayerCount", false}, {"Undefeatable", true}}, 2, true, ""},
        {"nothing set: unnamed", Json::object(), 0, false, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        KX_GameData::GlobalVariables()->SetPlayerCount(3);
        TestType brutes(3, 2, 6, 3);
        KX_EnemyGroup* group = Platform::SceneObject::Create("Brutes")->AddComponent<KX_EnemyGroup>();
        group->Model = brutes.Card(9031);
        // A copy, because the case is const and the group variable still has to be added.
        Json fields = k.fields;
        fields["Group"] = {{"var", "A"}};
        auto* fsm = Run("QRN.KX.Actions.SetNamedEnemy", fields);
        Set(fsm, "A", group->ObjectPtr());
        fsm->Machine()->SendEvent("GO");
        EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Done");
        EXPECT_EQ(group->ExtraHealth(), k.health);
        EXPECT_EQ(group->IsUndefeatable(), k.undefeatable);
        EXPECT_EQ(group->UniqueNameKey(), k.nameKey);
        EXPECT_EQ(group->IsNamedEnemy(), *k.nameKey != 0);
        Platform::DestroyImmediate(group->ObjectPtr());
        Platform::DestroyImmediate(questObject);
    }
    // Validation: an unknown name key.
    auto* fsm = Run("QRN.KX.Actions.SetNamedEnemy", Json{{"EnemyName", {{"Key", "NO_SUCH_KEY"}}}});
    // Validate is called without GO, so the action needs no group here.
    EXPECT_EQ(fsm->Machine()->GetState("Act")->Actions()[0]->Validate(), "Unknown key detected");
}
