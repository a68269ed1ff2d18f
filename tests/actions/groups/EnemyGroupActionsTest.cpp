// The enemy-group actions on a small mission: each acts on its target and finishes; the queries
// answer by event before they finish; the activation waits for the engine.

#include <functional>

#include <gtest/gtest.h>

#include "actions/groups/EnemyGroupActions.h"
#include "actions/deployment/DeploymentTestSupport.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_EnemyActivationPopup.h"

using namespace DeploymentTests;
using Platform::Json;

namespace {

// Puts two groups of different types in play, plus a spawn point, before each test. A test builds
// a script with Run, fills the variables its fields name, then sends GO. The machine then stands
// in Act while the action still runs, in Done once it has finished, or in Yes or No when a query's
// event moved it first.
class EnemyGroupActionsTest : public DeploymentTest {
public:
    void SetUp() override {
        DeploymentTest::SetUp();
        a = InPlay("Alpha", raiders.Card(9011));
        b = InPlay("Beta", hounds.Card(9021));
        point = Point("Spawn");
    }
    // The model is assigned before the group joins the tracker, so the later lookups by model find
    // the group from the start.
    KX_EnemyGroup* InPlay(const char* name, KX_EnemyGroupModel* model) {
        auto* g = Platform::SceneObject::Create(name)->AddComponent<KX_EnemyGroup>();
        g->Model = model;
        g->AddToTracker(false);
        return g;
    }
    // The fields may name a variable that has no value yet. The caller fills it with Set after
    // this returns and before GO.
    Platform::StateMachineComponent* Run(const std::string& type, Json fields) { return RunAction("QRN.KX.Actions." + type, fields); }
    static void Set(Platform::StateMachineComponent* fsm, const char* var, Platform::SceneObject* o) { SetVar(fsm, var, o); }

    TestType raiders{1, 1, 3, 3}, hounds{2, 2, 4, 2};
    KX_EnemyGroup* a = nullptr;
    KX_EnemyGroup* b = nullptr;
    // In the tables the variable B holds this spawn point, not the group b. A case that needs b
    // through it must first call SetRandomSelectedGroup.
    KX_EnemySpawnPoint* point = nullptr;
};

} // namespace

// All cases share one mission, so each one depends on the reset at the end of the loop.
TEST_F(EnemyGroupActionsTest, EachActionChangesItsTargetAndFinishes) {
    struct Case {
        const char* name;
        const char* type;
        Json fields;
        // Runs after the variables are set and before GO. A null skips it.
        std::function<void(EnemyGroupActionsTest&)> before;
        // A null leaves only the arrival in Done to be tested, as in the ally threat case.
        std::function<void(EnemyGroupActionsTest&)> check;
    };
    using T = EnemyGroupActionsTest;
    // In the wrap case 2147483647 + 1 becomes -2147483648. It is written as -2147483647 - 1
    // because the literal 2147483648 does not fit an int.
    const std::vector<Case> cases = {
        {"exhaust", "EnemyGroupExhaust", Json{{"EnemyGroup", {{"var", "A"}}}}, nullptr, [](T& t) { EXPECT_TRUE(t.a->HasActivated()); }},
        {"exhaust through the spawn point's draw", "EnemyGroupExhaust", Json{{"OpenGroup", {{"var", "B"}}}},
         [](T& t) { t.point->SetRandomSelectedGroup(t.b); }, [](T& t) { EXPECT_TRUE(t.b->HasActivated()); }},
        {"refresh", "EnemyGroupRefresh", Json{{"EnemyGroup", {{"var", "A"}}}}, [](T& t) { t.a->SetActivated(true); },
         [](T& t) { EXPECT_FALSE(t.a->HasActivated()); }},
        {"extra threat", "EnemyGroupAddExtraThreat", Json{{"Group", {{"var", "A"}}}, {"ExtraThreat", 3}}, [](T& t) { t.a->SetExtraThreat(1); },
         [](T& t) { EXPECT_EQ(t.a->ExtraThreat(), 4); }},
        {"extra threat wraps", "EnemyGroupAddExtraThreat", Json{{"Group", {{"var", "A"}}}, {"ExtraThreat", 1}},
         [](T& t) { t.a->SetExtraThreat(2147483647); }, [](T& t) { EXPECT_EQ(t.a->ExtraThreat(), -2147483647 - 1); }},
        {"extra threat without a group still finishes", "EnemyGroupAddExtraThreat", Json{{"ExtraThreat", 3}}, nullptr,
         [](T& t) { EXPECT_EQ(t.a->ExtraThreat(), 0); }},
        {"remove extra threat", "EnemyGroupRemoveExtraThreat", Json{{"Group", {{"var", "A"}}}}, [](T& t) { t.a->SetExtraThreat(5); },
         [](T& t) { EXPECT_EQ(t.a->ExtraThreat(), 0); }},
        {"colour", "EnemyGroupSetColor", Json{{"Group", {{"var", "A"}}}, {"Color", 3}}, nullptr,
         [](T& t) { EXPECT_EQ(t.a->GroupColor(), KX_EnemyGroupModel::ColorPurple); }},
        {"surge priority key", "EnemyGroupSetSurgePriority", Json{{"Group", {{"var", "A"}}}, {"SurgePriorityKey", {{"Key", "SURGE_X"}}}},
         nullptr, [](T& t) { EXPECT_EQ(t.a->SurgePriorityKey(), "SURGE_X"); }},
        {"remove by group", "EnemyGroupRemove", Json{{"Group", {{"var", "A"}}}}, nullptr,
         [](T& t) {
             // Removal by group takes away both halves: the index -1 means the mission no longer
             // lists the model, and the menu has no view left.
             EXPECT_EQ(t.mission->GetIndexOf(t.a->Model), -1);
             EXPECT_EQ(t.hub->EnemyMenu->GetMiniView(t.a), nullptr);
         }},
        {"remove through the spawn point keeps the view", "EnemyGroupRemove", Json{{"SpawnPoint", {{"var", "B"}}}},
         [](T& t) { t.point->SetRandomSelectedGroup(t.b); },
         [](T& t) {
             // Here only the mission's entry goes. The view stays in the menu, which the reset
             // below has to allow for.
             EXPECT_EQ(t.mission->GetIndexOf(t.b->Model), -1);
             EXPECT_NE(t.hub->EnemyMenu->GetMiniView(t.b), nullptr);
         }},
        {"remove all", "EnemyGroupRemoveAll", Json::object(), nullptr,
         [](T& t) {
             EXPECT_TRUE(t.mission->EnemiesInPlay.empty());
             EXPECT_EQ(t.hub->EnemyMenu->GetMiniView(t.b), nullptr);
         }},
        {"secondary priority of all", "EnemyOverrideAllSecondaryPriority", Json{{"OverrideKey", "PRIO_NEAREST"}}, nullptr,
         [](T& t) { EXPECT_EQ(t.mission->SecondaryPriorityOverride, "PRIO_NEAREST"); }},
        {"a target override outside 0..100 changes nothing", "AddMissionTargetOverride", Json{{"Percentage", 150}}, nullptr,
         [](T& t) { EXPECT_EQ(t.mission->TargetOverride, nullptr); }},
        {"ally threat with no allies", "GetAllyThreatCost", Json{{"ResultThreat", {{"var", "Out"}}}, {"Selection", 3}}, nullptr, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* fsm = Run(k.type, k.fields);
        Set(fsm, "A", a->ObjectPtr());
        Set(fsm, "B", point->ObjectPtr());
        if (k.before) k.before(*this);
        // No frame is stepped between GO and the checks, so each of these actions has to finish
        // within the event itself.
        fsm->Machine()->SendEvent("GO");
        EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Done");
        if (k.check) k.check(*this);
        // The script's object goes at once, since no frame passes in this loop and the next case
        // builds its own.
        Platform::DestroyImmediate(questObject);
        // The next case starts from both groups in play, fresh.
        for (KX_EnemyGroup* g : {a, b}) {
            // Only activation, extra threat, tracker entry and view are restored. The colour, the
            // surge key, the secondary priority and the spawn point's selected group carry over,
            // so a new case must not count on their defaults.
            g->SetActivated(false);
            g->SetExtraThreat(0);
            // A removed group comes back at the end of the list: once Alpha is removed, the order
            // is Beta, Alpha. Cases should look groups up by model and not by position.
            if (mission->GetIndexOf(g->Model) < 0) mission->EnemiesInPlay.emplace_back(g);
            // The check keeps a group whose view survived its removal from getting a second one.
            if (!hub->EnemyMenu->GetMiniView(g)) hub->EnemyMenu->CreateEnemyView(g, false);
        }
    }
}

// A query with a matching event leaves Act by that event, so the machine ends in Yes or No. It
// reaches Done only when the answer that applies has no event set.
TEST_F(EnemyGroupActionsTest, QueriesAnswerByEventBeforeTheyFinish) {
    struct Case {
        const char* name;
        const char* type;
        Json fields;
        bool emptyMission;
        const char* state;
    };
    // In the last case two groups are in play, so the answer is "not empty". No event is given for
    // that, and the finish leads to Done.
    const Case cases[] = {
        {"tracker not empty", "IsEnemyTrackerEmpty", Json{{"IsEmpty", "YES"}, {"NotEmpty", "NO"}}, false, "No"},
        {"tracker empty", "IsEnemyTrackerEmpty", Json{{"IsEmpty", "YES"}, {"NotEmpty", "NO"}}, true, "Yes"},
        {"an unset answer lets the state finish", "IsEnemyTrackerEmpty", Json{{"IsEmpty", "YES"}}, false, "Done"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The copy holds the references while the mission's list is cleared, and puts the same
        // groups back before the next case.
        std::vector<Platform::Ref<KX_EnemyGroup>> kept = mission->EnemiesInPlay;
        if (k.emptyMission) mission->EnemiesInPlay.clear();
        auto* fsm = Run(k.type, k.fields);
        fsm->Machine()->SendEvent("GO");
        EXPECT_EQ(fsm->Machine()->ActiveStateName(), k.state);
        mission->EnemiesInPlay = kept;
        Platform::DestroyImmediate(questObject);
    }
    // The group check compares models: a group of the same model as one in play is on the tracker.
    for (bool inPlay : {true, false}) {
        SCOPED_TRACE(inPlay ? "model in play" : "model not in play");
        auto* probe = Platform::SceneObject::Create("Probe")->AddComponent<KX_EnemyGroup>();
        // The probe itself never joins the tracker. Card 9012 comes from the same type as Alpha's
        // 9011, so the No also shows that sharing a type is not enough.
        probe->Model = inPlay ? a->Model : raiders.Card(9012);
        auto* fsm = Run("EnemyGroupCheck", Json{{"EnemyOnTracker", "YES"}, {"EnemyNotOnTracker", "NO"}});
        // The probe is put straight into the action instead of going through a variable. This must
        // happen before GO, and relies on the action being the first one in Act.
        dynamic_cast<QRN::KX::Actions::EnemyGroupCheck*>(fsm->Machine()->GetState("Act")->Actions()[0].get())->enemyGroup.Reset(probe);
        fsm->Machine()->SendEvent("GO");
        EXPECT_EQ(fsm->Machine()->ActiveStateName(), inPlay ? "Yes" : "No");
        Platform::DestroyImmediate(questObject);
    }
    for (bool inPlay : {true, false}) {
        auto* fsm = Run("IsEnemyTypeOnTracker", Json{{"OnTracker", "YES"}, {"NotOnTracker", "NO"}});
        // The action keeps a pointer to this local type, so the script must be destroyed before
        // the iteration ends.
        TestType other(7, 1, 1, 1);
        // Beta is of the hounds type and in play, which gives Yes. No group in play has the other
        // type.
        dynamic_cast<QRN::KX::Actions::IsEnemyTypeOnTracker*>(fsm->Machine()->GetState("Act")->Actions()[0].get())->EnemyType =
            inPlay ? &hounds.type : &other.type;
        fsm->Machine()->SendEvent("GO");
        EXPECT_EQ(fsm->Machine()->ActiveStateName(), inPlay ? "Yes" : "No");
        Platform::DestroyImmediate(questObject);
    }
}

TEST_F(EnemyGroupActionsTest, AGrayIsGivenForAnyOtherColourValue) {
    using C = QRN::KX::Actions::EnemyGroupSetColor;
    // The value 7 names no choice, so it takes the fallback and not an error.
    EXPECT_EQ(C::ColorOf(static_cast<C::ColorChoice>(7)), KX_EnemyGroupModel::ColorGray);
    EXPECT_EQ(C::ColorOf(C::ColorChoice::Red), KX_EnemyGroupModel::ColorRed);
    EXPECT_EQ(C::ColorOf(C::ColorChoice::Blue), KX_EnemyGroupModel::ColorBlue);
}

// An activation asked for while another runs is queued; the action waits for both, and the
// group it activated is not exhausted when the script says so.
TEST_F(EnemyGroupActionsTest, ActivateWaitsUntilNoActivationRuns) {
    auto* engine = Platform::SceneObject::Create("EnemyActivation")->AddComponent<KX_EnemyActivationController>();
    // Twelve frames of 0.05 s give the controller 0.6 s to start before the popup is read from the
    // hub.
    Step(12, 0.05f);
    KX_EnemyActivationPopup* card = hub->EnemyActivationPopup.Get();
    ASSERT_NE(card, nullptr);
    // Alpha's activation is started directly on the controller, so it is already running when the
    // script asks for Beta's.
    engine->ActivateEnemyGroup(a, true);
    Step(12, 0.05f);
    auto* fsm = Run("EnemyGroupActivate", Json{{"EnemyGroup", {{"var", "B"}}}, {"ExhaustWhenFinished", false}});
    // Here B is the group itself, unlike in the tables, where it is the spawn point.
    Set(fsm, "B", b->ObjectPtr());
    fsm->Machine()->SendEvent("GO");
    Step(12, 0.05f);
    EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Act");
    // Finishing Alpha's card ends the first activation and lets the queued one start. The action
    // must stay in Act through this change, or the script would go on while Beta is still
    // activating.
    Tap(card->ButtonFinish.Get(), 24);
    EXPECT_TRUE(a->HasActivated());
    EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Act") << "the queued activation runs now";
    ASSERT_NE(engine->GetActivationForGroup(b), nullptr);
    // The second activation ends as a defeat would end it.
    engine->KillActivationForGroup(b);
    // A few frames pass so that the controller can come to rest and the waiting action can notice
    // it.
    Step(4, 0.05f);
    EXPECT_FALSE(engine->IsRunning());
    EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Done");
    EXPECT_FALSE(b->HasActivated()) << "not exhausted at the end";
}

// Validate is called without GO, so no action runs. An empty text means the fields are accepted.
// Validation does not block running: extra threat without a group is refused here, yet finishes in
// the test of the actions.
TEST_F(EnemyGroupActionsTest, ValidationTexts) {
    struct Case {
        const char* type;
        Json fields;
        const char* text;
    };
    // A spawn point can stand in for the group in a defeat, and a random surge priority needs no
    // key.
    const Case cases[] = {
        {"EnemyGroupAddExtraThreat", Json::object(), "A valid EnemyGroup is required."},
        {"EnemyGroupAddExtraThreat", Json{{"Group", {{"var", "A"}}}, {"ExtraThreat", -1}}, "Extra Threat must be positive."},
        {"EnemyGroupRemoveExtraThreat", Json::object(), "A valid EnemyGroup is required."},
        {"EnemyGroupDefeat", Json::object(), "A valid EnemyGroup or SpawnPoint is required."},
        {"EnemyGroupDefeat", Json{{"SpawnPoint", {{"var", "B"}}}}, ""},
        {"EnemyGroupRemove", Json::object(), "A valid EnemyGroup or SpawnPoint is required."},
        {"EnemyGroupSetSurgePriority", Json{{"Group", {{"var", "A"}}}}, "SurgePriorityKey cannot be null"},
        {"EnemyGroupSetSurgePriority", Json{{"Group", {{"var", "A"}}}, {"Random", true}}, ""},
        {"EnemyOverrideSecondaryPriority", Json::object(), "A valid enemy group is required."},
        {"AddMissionTargetOverride", Json::object(), "A valid Target Asset is required."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        auto* fsm = Run(k.type, k.fields);
        // The variables are filled before Validate, so a field that names A or B refers to a real
        // object.
        Set(fsm, "A", a->ObjectPtr());
        Set(fsm, "B", point->ObjectPtr());
        EXPECT_EQ(fsm->Machine()->GetState("Act")->Actions()[0]->Validate(), k.text);
        Platform::DestroyImmediate(questObject);
    }
}
