// The enemy activation engine: which group activates, what its card says, and how an activation
// goes through its hooks, the queue, Finish, pause, resume and cancel.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/GameTestSupport.h"
#include "content/KX_EnemyActionModel.h"
#include "content/KX_EnemyBonusModel.h"
#include "content/KX_EnemyGroupModel.h"
#include "content/KX_EnemyTargetModel.h"
#include "content/KX_EnemyTypeModel.h"
#include "engine/EnemyActivationTestSupport.h"
#include "engine/EngineRegistration.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/KX_EnemyInfoDialog.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "framework/FrameworkRegistration.h"
#include "framework/IYieldableComponent.h"
#include "ingame/IngameRegistration.h"
#include "ingame/KX_ConfirmationDrawer.h"
#include "ingame/KX_EnemyMenu.h"
#include "ingame/KX_EnemyMiniView.h"
#include "ingame/KX_UI_Game.h"
#include "platform/widgets/Layout.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/object/Template.h"
#include "platform/widgets/Button.h"
#include "platform/system/Json.h"
#include "support/ScriptedRandom.h"
#include "ui/UiTypes.h"

using namespace GameTests;
using EnemyActivationTests::TextOf;
using Platform::SceneObject;
using Scripted = TestSupport::ScriptedRandom;
using State = ActivationState;

namespace {

// Tests the engine that lets enemy groups act, by calling it and tapping its card. A choice weighs
// the groups in play by threat; the chosen activation gets its target, bonus and action, then
// passes its begin hook, the card with the during hook, Finish and the end hook, after which the
// next queued one follows or play returns to the round. Scripted objects feed the random draws and
// record their ranges, and groups with hooks hold the engine until the test releases them. Steps
// of 0.6 s separate taps, since Finish is refused within half a second of the last accepted one.
constexpr float kDt = 0.1f;
constexpr const char* kBegin = "TRIGGER/BEGIN_ENEMY_ACTIVATION";
constexpr const char* kDuring = "TRIGGER/DURING_ENEMY_ACTIVATION";
constexpr const char* kEnd = "TRIGGER/END_ENEMY_ACTIVATION";

// "{3}" stands for a hero's name and occurs only in the bonus text. The names are in lower case
// here, so capitals on the card come from its own formatting.
constexpr const char* kTexts =
    "KEY,English\n"
    "ACT_SHOOT,Attack {0} within {1}.{2}\n"
    "BONUS_PLAIN,Gain 2 health\n"
    "BONUS_HERO,Shove {3} aside\n"
    "TGT_NEAREST,the nearest hero\n"
    "TGT_OVERRIDE,the beacon\n"
    "ENEMY_GUARD,guard\n"
    "ENEMY_GUARDS,guards\n"
    "UI_REGULAR,regular\n"
    "UI_GREY,grey\n"
    "HERO_KAEL_NAME,Kael\n"
    "HERO_SERA_NAME,Sera\n"
    "HERO_DORRUN_NAME,Dorrun\n"
    "ALLY_WREN_NAME,Wren\n"
    "UNIQUE_WARDEN,warden\n";

// A group machine that uses the given hooks; each hook counts itself and keeps the engine waiting
// until the test ends its work through the yieldable.
Platform::Json GroupMachine(const std::vector<const char*>& hooks) {
    // The hook's name serves as the event, as the counter variable and, behind "On ", as the
    // state. The transitions are global, so a hook is taken from whatever state the one before it
    // has left, and the machine needs no links between hooks. Hooks left out of the list are not
    // declared at all.
    Platform::Json machine = {{"name", "Group"}, {"events", Platform::Json::array()}, {"variables", Platform::Json::array()},
                              {"states", {{{"name", "Idle"}}}}, {"globalTransitions", Platform::Json::array()}};
    for (const char* hook : hooks) {
        machine["events"].push_back({{"name", hook}, {"global", true}});
        machine["variables"].push_back({{"name", hook}, {"type", "int"}, {"value", 0}});
        // The action adds 1 whenever the state is entered, so HookCount() tells how often the
        // engine has sent the event: 0 means that it skipped the hook.
        machine["states"].push_back({{"name", std::string("On ") + hook},
                                     {"actions", {{{"type", "Platform.Actions.IntAdd"},
                                                   {"fields", {{"intVariable", {{"var", hook}}}, {"add", 1}}}}}}});
        machine["globalTransitions"].push_back({{"event", hook}, {"to", std::string("On ") + hook}});
    }
    return machine;
}

class EnemyActivationTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        QRN::Common::RegisterFrameworkTypes();
        RegisterUiTypes();
        RegisterEngineTypes();
        RegisterIngameTypes();
        UseTexts(kTexts);
        NewGame(3);

        // Each table holds a single entry, so whatever is drawn the card's content is known: the
        // nearest hero, the plain bonus and one action, with a range of 3 + 2 = 5. Tests that need
        // more change these members.
        _target.Key = "TGT_NEAREST";
        _override.Key = "TGT_OVERRIDE";
        _bonus.Key = "BONUS_PLAIN";
        _bonus.AdditionalRange = 2;
        _action.Key = "ACT_SHOOT";
        _action.DefaultRange = 3;
        _type.KeySingular = "ENEMY_GUARD";
        _type.KeyPlural = "ENEMY_GUARDS";
        _type.MaxUnitCount = 3;
        _type.TargetsReg = {&_target};
        _type.BonusReg = {&_bonus};
        _type.ActionsReg = {&_action};
        _model.EnemyType = &_type;
        _model.Rank = GroupRank::First;

        // The card has to be in the hub, and the mission in the controller, before the first frame
        // runs, since the engine works through both.
        auto* hubObject = SceneObject::Create("UI");
        _hub = hubObject->AddComponent<KX_UI_Game>();
        _card = EnemyActivationTests::MakeCard(hubObject);
        _hub->EnemyActivationPopup.Reset(_card);
        _mission = SceneObject::Create("Mission")->AddComponent<KX_Mission>();
        _controller = SceneObject::Create("GameController")->AddComponent<KX_GameController>();
        _controller->SetCurrentMission(_mission);
        _engine = SceneObject::Create("EnemyActivation")->AddComponent<KX_EnemyActivationController>();
        Step();
        // Past the Finish guard of the engine's first frame.
        Step(6, kDt);
    }

    // A group in play whose rank is its extra threat (the model's own threat is 0).
    KX_EnemyGroup* AddGroup(const char* name, int threat, const std::vector<const char*>& hooks = {}) {
        auto* object = SceneObject::Create(name);
        // A group without hooks gets neither a machine nor a yieldable, and its activation runs
        // through to the card within the call. With hooks both are needed: the machine takes the
        // event, and the yieldable tells the engine that it is still busy.
        if (!hooks.empty()) {
            object->AddComponent<Platform::StateMachineComponent>()->SetDefinition(GroupMachine(hooks), name);
            object->AddComponent<QRN::Common::IYieldableComponent>();
        }
        auto* group = object->AddComponent<KX_EnemyGroup>();
        // All groups share one model and one type, so a change to _type or _model in a test
        // applies to every group that has been added.
        group->Model = &_model;
        group->SetExtraThreat(threat);
        // The key has no entry in the texts, so a label that shows it reads "SURGE_KEY" itself.
        group->SetSurgePriorityKey("SURGE_KEY");
        _mission->EnemiesInPlay.push_back(group);
        return group;
    }
    static int HookCount(KX_EnemyGroup* group, const char* hook) {
        // Valid only for a group that was added with this hook: other groups have no machine or no
        // such variable to read.
        return group->GetComponent<Platform::StateMachineComponent>()->Machine()->Variables().FindInt(hook)->Value;
    }
    // The group's machine is done with the hook it is processing.
    static void EndHook(KX_EnemyGroup* group) { group->GetComponent<QRN::Common::IYieldableComponent>()->SetProcessingState(0); }
    void Finish() {
        _engine->OnFinishButtonClicked();
        // 0.6 s pass after the tap, which lets the card fade out and carries the test beyond the
        // half second in which another Finish would be refused.
        Step(6, kDt);
    }
    KX_Hero& Hero(int seat) { return *(*KX_GameData::Players())[static_cast<size_t>(seat)]->Hero; }

    KX_EnemyTargetModel _target, _override;
    KX_EnemyBonusModel _bonus;
    KX_EnemyActionModel _action;
    KX_EnemyTypeModel _type;
    KX_EnemyGroupModel _model;
    KX_UI_Game* _hub = nullptr;
    KX_EnemyActivationPopup* _card = nullptr;
    KX_Mission* _mission = nullptr;
    KX_GameController* _controller = nullptr;
    KX_EnemyActivationController* _engine = nullptr;
};

// ---- which group activates ----

// Every scripted outcome of the choice's draws, counted by the group that activated. A pick range
// of 0 stands for a choice without a pick draw (a single group in the second tier).
std::map<std::string, int> EnumerateChoice(KX_EnemyActivationController* engine, int pickRange, int weightRange,
                                           std::vector<std::string>* ranges) {
    // Plays through every combination of the two draws, which turns a chance into an exact count.
    // With 2 picks and 8 weights there are 16 outcomes, and a group that wins 10 of them has a
    // chance of 10/16.
    std::map<std::string, int> chosen;
    for (int pick = 0; pick < std::max(pickRange, 1); ++pick)
        for (int r = 0; r < weightRange; ++r) {
            // A fresh script for each outcome. The pick is drawn before the weight, so it has to
            // be pushed first; for a single second group it must not be pushed at all, or it would
            // be used up as the weight.
            Scripted random;
            if (pickRange > 0) random.Push(static_cast<double>(pick));
            random.Push(static_cast<double>(r));
            engine->ActivateEnemies();
            KX_EnemyGroup* group = engine->GetCurrentActivationGroup();
            if (!group) continue;
            ++chosen[group->Object().Name()];
            // The ranges are taken from the first outcome alone, two draws at most. Where no pick
            // is drawn, the second of them belongs to the card and not to the choice.
            if (ranges && ranges->empty())
                for (size_t i = 0; i < 2 && i < random.Calls().size(); ++i)
                    ranges->push_back(std::to_string(static_cast<int>(random.Calls()[i].min)) + "," +
                                      std::to_string(static_cast<int>(random.Calls()[i].max)));
            // Cancelling does not mark the group as activated, so all groups are candidates again
            // for the next outcome. Finishing would shrink the field with each round of the loop.
            engine->KillActivationForGroup(group);
        }
    return chosen;
}

TEST_F(EnemyActivationTest, TheTopGroupWinsByItsShareOfTheTwoTiersThreat) {
    AddGroup("Five", 5);
    AddGroup("ThreeA", 3);
    AddGroup("ThreeB", 3);
    std::vector<std::string> ranges;
    // For each of the two picks, 5 of the 8 weights go to "Five", which makes 10, and the other 3
    // go to the 3 group that was picked, which makes 3 for either of them.
    auto chosen = EnumerateChoice(_engine, 2, 8, &ranges);
    EXPECT_EQ(ranges, (std::vector<std::string>{"0,2", "0,8"})) << "one of the two 3 groups, then [0, 5 + 3)";
    EXPECT_EQ(chosen["Five"], 10) << "5/8 of the 16 outcomes";
    EXPECT_EQ(chosen["ThreeA"], 3);
    EXPECT_EQ(chosen["ThreeB"], 3);
}

TEST_F(EnemyActivationTest, TiedTopGroupsShareTheChoiceAndTheSecondTierNeverActs) {
    AddGroup("FourA", 4);
    AddGroup("FourB", 4);
    AddGroup("Two", 2);
    std::vector<std::string> ranges;
    // The weight still spans both tiers, 4 + 2 = 6, although the 2 group cannot win. Each pick
    // splits its six weights 4 to 2 between the two 4 groups, and the other pick swaps their
    // parts, so each ends with 4 + 2 = 6 of the 12 outcomes.
    auto chosen = EnumerateChoice(_engine, 2, 6, &ranges);
    EXPECT_EQ(ranges, (std::vector<std::string>{"0,2", "0,6"})) << "one 4 group taken out, the other is the second candidate";
    EXPECT_EQ(chosen["FourA"], 6);
    EXPECT_EQ(chosen["FourB"], 6);
    EXPECT_EQ(chosen.count("Two"), 0u);
}

TEST_F(EnemyActivationTest, TheTiersDoNotDependOnTheOrderOfPlay) {
    struct Case {
        std::vector<std::pair<const char*, int>> groups; // in the order of play
        int pickRange, weightRange;
        std::vector<std::string> ranges;
        std::map<std::string, int> chosen;
    };
    const Case cases[] = {
        // A new top sends the old top down whole, and the later 3 joins it.
        {{{"ThreeA", 3}, {"Five", 5}, {"ThreeB", 3}}, 2, 8, {"0,2", "0,8"}, {{"Five", 10}, {"ThreeA", 3}, {"ThreeB", 3}}},
        {{{"ThreeA", 3}, {"ThreeB", 3}, {"Five", 5}}, 2, 8, {"0,2", "0,8"}, {{"Five", 10}, {"ThreeA", 3}, {"ThreeB", 3}}},
        // A higher second tier replaces a lower one; a single second group is taken without a draw.
        {{{"Two", 2}, {"Five", 5}, {"Three", 3}}, 0, 8, {"0,8"}, {{"Five", 5}, {"Three", 3}}},
        // The tied 2s go down together when the 4 comes, and the 1 falls out.
        {{{"One", 1}, {"TwoA", 2}, {"TwoB", 2}, {"Four", 4}}, 2, 6, {"0,2", "0,6"}, {{"Four", 8}, {"TwoA", 2}, {"TwoB", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groups.front().first + std::string(" first"));
        std::vector<KX_EnemyGroup*> added;
        for (const auto& [name, threat] : c.groups) added.push_back(AddGroup(name, threat));
        std::vector<std::string> ranges;
        // The last case as an example: 2 picks and 4 + 2 = 6 weights give 12 outcomes. The 4 group
        // takes 4 of every 6, so 8, and the two 2 groups take 2 each, one per pick.
        EXPECT_EQ(EnumerateChoice(_engine, c.pickRange, c.weightRange, &ranges), c.chosen);
        // Only as many ranges as the case names are compared. With a single second group the list
        // also holds a draw made for the card, which is cut off here.
        EXPECT_EQ(std::vector<std::string>(ranges.begin(), ranges.begin() + static_cast<long>(std::min(ranges.size(), c.ranges.size()))),
                  c.ranges);
        // The objects and the mission's list are cleared together, so that the next case finds
        // neither these groups nor pointers to them.
        for (KX_EnemyGroup* group : added) Platform::DestroyImmediate(&group->Object());
        _mission->EnemiesInPlay.clear();
    }
}

TEST_F(EnemyActivationTest, ChoiceEdgeCases) {
    KX_EnemyGroup* only = AddGroup("Only", 3);
    // The activated group has by far the highest threat. If it were only weighed and not passed
    // over, it would win the choice.
    KX_EnemyGroup* done = AddGroup("Done", 9);
    done->SetHasActivated(true);
    {
        Scripted random;
        _engine->ActivateEnemies();
        EXPECT_EQ(_engine->GetCurrentActivationGroup(), only) << "activated groups are passed over";
        ASSERT_FALSE(random.Calls().empty());
        EXPECT_EQ(random.Calls()[0].max, 1) << "a single candidate activates without a choice draw; the first draw is the card's";
        _engine->KillActivationForGroup(only);
    }
    only->SetHasActivated(true);
    {
        Scripted random;
        _engine->ActivateEnemies();
        EXPECT_FALSE(_engine->IsRunning()) << "every group has activated";
        EXPECT_TRUE(random.Calls().empty());
    }
    // Threat 0 everywhere: the draw in [0, 0) gives 0, which picks the second candidate.
    KX_EnemyGroup* zeroA = AddGroup("ZeroA", 0);
    KX_EnemyGroup* zeroB = AddGroup("ZeroB", 0);
    {
        // Two draws are needed even without any threat: the first 0 takes "ZeroA" out of the pair,
        // the second is the weight from an empty range. A weight below the first candidate's
        // threat would choose it, but 0 is not below 0, so the choice falls to the other.
        Scripted random({0, 0});
        _engine->ActivateEnemies();
        EXPECT_EQ(_engine->GetCurrentActivationGroup(), zeroB) << "ZeroA was taken out first, ZeroB is the second candidate";
        EXPECT_EQ(random.Calls()[1].max, 0);
        _engine->KillActivationForGroup(zeroB);
    }
    zeroA->SetHasActivated(true);
    zeroB->SetHasActivated(true);
}

TEST_F(EnemyActivationTest, NoEnemyActsOnceTheEndOfTheMissionHasBegun) {
    AddGroup("Guards", 3);
    // The end is only under way, as no frame has run since the call. The engine has to ask the
    // controller and give up before it draws anything.
    _controller->EndGame(true);
    ASSERT_TRUE(_controller->IsEndingGame());
    Scripted random;
    _engine->ActivateEnemies();
    EXPECT_FALSE(_engine->IsRunning());
    EXPECT_TRUE(random.Calls().empty()) << "not even the choice is drawn";
}

// ---- what the card says ----

TEST_F(EnemyActivationTest, TargetOverrideByPercentage) {
    KX_EnemyGroup* group = AddGroup("Guards", 3);
    struct Case {
        const char* name;
        float percentage;
        bool hasOverride;
        std::vector<double> draws;
        std::string expectedTarget;
        size_t expectedCalls;
    };
    // The order of draws is the override's roll, the target and the bonus. A roll counts as a hit
    // up to and including the percentage: 40 of 40 takes the override and saves the target's draw,
    // leaving 2 calls, while 40.5 misses and leads to 3. A percentage of 0 skips the roll, so
    // there are 2 calls again, both whole-number draws.
    const Case cases[] = {
        {"100 always takes the override", 100.0f, true, {100.0}, "TGT_OVERRIDE", 2},
        {"a roll equal to the percentage takes it", 40.0f, true, {40.0}, "TGT_OVERRIDE", 2},
        {"a roll above it draws the usual target", 40.0f, true, {40.5, 0, 0}, "TGT_NEAREST", 3},
        {"0 is never consulted", 0.0f, true, {0, 0}, "TGT_NEAREST", 2},
        {"no override target: the roll is made, the usual target drawn", 100.0f, false, {10.0, 0, 0}, "TGT_NEAREST", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _mission->TargetOverridePercentage = c.percentage;
        _mission->TargetOverride = c.hasOverride ? &_override : nullptr;
        Scripted random;
        for (double d : c.draws) random.Push(d);
        // The activation is made by hand and only calculated, never started, so no hook, card or
        // queue takes part and each case can use the same group.
        KX_EnemyActivation activation(group, true);
        _engine->CalculateActivationVariables(activation);
        EXPECT_EQ(activation.TargetKey, c.expectedTarget);
        EXPECT_EQ(random.Calls().size(), c.expectedCalls) << "the override's roll, the target's draw unless overridden, the bonus";
        EXPECT_EQ(random.Calls()[0].kind, c.percentage != 0.0f ? Scripted::Kind::Float : Scripted::Kind::Int);
        EXPECT_EQ(activation.Bonus, &_bonus);
        EXPECT_EQ(activation.Action, &_action) << "a single action is taken without a draw";
    }
}

// The candidates form one list, and the draw is an index into it. It starts with the type's
// generic targets, followed for each trait entry in turn by the heroes and then the allies that
// match. A hero who matches two entries is listed twice and so has twice the chance: the leader
// here holds 2 of the 5 places.
TEST_F(EnemyActivationTest, TargetTraitsListHeroesInNormalHealthOncePerMatchingEntryThenAllies) {
    KX_GameData::AddAllyToMission(std::make_shared<KX_Ally>(KX_UserCollectionManager::GetAlly(2, false), 1, 0, false));
    // Seats: Kael (Hero, Leader), Sera (Hero), Dorrun (Hero, HeavyWeapon); Wren is an ally.
    _type.TargetTraitsReg = {HeroTraits::Leader, static_cast<HeroTraits>(static_cast<int>(HeroTraits::Hero) | static_cast<int>(HeroTraits::Ally))};
    // The wounded hero would match the second entry; her status alone keeps her out and brings the
    // list to five.
    Hero(1).SetStatus(KX_Hero::HeroStatus::Wounded);
    KX_EnemyGroup* group = AddGroup("Guards", 3);
    // Candidates: Kael (Leader), then Kael, Dorrun, Wren (Hero or Ally); one generic target first.
    const std::vector<std::string> expected = {"TGT_NEAREST", "Kael", "Kael", "Dorrun", "Wren"};
    for (size_t r = 0; r < expected.size(); ++r) {
        Scripted random({static_cast<double>(r)});
        KX_EnemyActivation activation(group, true);
        _engine->CalculateActivationVariables(activation);
        EXPECT_EQ(activation.TargetKey, expected[r]) << r;
        EXPECT_EQ(random.Calls()[0].max, 5) << "four party entries and one generic target";
    }
}

TEST_F(EnemyActivationTest, MissingTablesStillDrawButNameNothing) {
    KX_EnemyTypeModel bare;
    KX_EnemyGroupModel bareModel;
    bareModel.EnemyType = &bare;
    KX_EnemyGroup* group = AddGroup("Bare", 1);
    group->Model = &bareModel;
    {
        Scripted random;
        KX_EnemyActivation activation(group, true);
        // A value from before must not survive a calculation that finds no target, or the card
        // would name someone who was not chosen.
        activation.TargetKey = "stale";
        _engine->CalculateActivationVariables(activation);
        EXPECT_EQ(activation.TargetKey, "");
        EXPECT_EQ(activation.Bonus, nullptr);
        EXPECT_EQ(activation.Action, nullptr);
        // An empty table does not save its draw: the target and the bonus are drawn from a range
        // of 0 to 0. The action is drawn only when there is more than one, so a missing action
        // costs no draw.
        ASSERT_EQ(random.Calls().size(), 2u) << "the target's and the bonus's draws are made on empty ranges; no action draw";
        EXPECT_EQ(random.Calls()[0].max, 0);
        EXPECT_EQ(random.Calls()[1].max, 0);
        EXPECT_TRUE(_log.Contains("no target"));
        EXPECT_TRUE(_log.Contains("no bonus"));
        EXPECT_TRUE(_log.Contains("no action"));
    }
    // Overrides need no tables and no draws.
    group->BonusOverride = &_bonus;
    group->ActionOverride = &_action;
    {
        Scripted random;
        KX_EnemyActivation activation(group, true);
        _engine->CalculateActivationVariables(activation);
        EXPECT_EQ(activation.Bonus, &_bonus);
        EXPECT_EQ(activation.Action, &_action);
        EXPECT_EQ(random.Calls().size(), 1u) << "the target's draw only";
    }
    _log.Clear();
    // An activation without a group has no type to read from, so the calculation logs this and
    // leaves before its first draw.
    KX_EnemyActivation orphan(nullptr, true);
    _engine->CalculateActivationVariables(orphan);
    EXPECT_TRUE(_log.Contains("Unable to calculate activation variables. Group is null"));
}

TEST_F(EnemyActivationTest, TheCardShowsTheActivation) {
    KX_EnemyGroup* group = AddGroup("Guards", 3);
    // A target's text is used as the priority so that no extra entry is needed; it therefore
    // appears twice in the expected sentence, once as {0} and once as {2}.
    _mission->SecondaryPriorityOverride = "TGT_NEAREST";
    _engine->ActivateEnemyGroup(group, true);
    EXPECT_EQ(TextOf(_card->LabelActivationText), "Attack the nearest hero within 5. the nearest hero")
        << "range 3 + the bonus's 2, the mission's secondary priority";
    EXPECT_EQ(TextOf(_card->LabelBonusText), "Gain 2 health");
    EXPECT_EQ(TextOf(_card->LabelSurgesPriorityText), "SURGE_KEY");
    EXPECT_EQ(TextOf(_card->_labelEnemyGroupName), "Guards (Regular)");
    EXPECT_TRUE(_card->Object().ActiveSelf());
    Step(6, kDt);
    EXPECT_TRUE(_card->IsVisible());

    // "{3}" names a random hero in normal health, and nobody when none is.
    _bonus.Key = "BONUS_HERO";
    {
        // The draw is an index among the heroes in normal health. All three are healthy at this
        // point, so 1 names the hero in the second seat.
        Scripted random({1});
        EXPECT_EQ(KX_EnemyActivationPopup::AutoFormatBonusText(&_bonus, "", group), "Shove Sera aside");
    }
    for (int seat = 0; seat < 3; ++seat) Hero(seat).SetStatus(KX_Hero::HeroStatus::Wounded);
    // The placeholder is replaced by nothing, and the blanks on both sides of it stay, which gives
    // two in a row.
    EXPECT_EQ(KX_EnemyActivationPopup::AutoFormatBonusText(&_bonus, "", group), "Shove  aside");
    EXPECT_TRUE(_log.Contains("No hero in normal health"));
}

TEST_F(EnemyActivationTest, AGroupWithoutASurgePriorityShowsNoneOfThePreviousCard) {
    auto* dialogObject = SceneObject::Create("Info", &_card->Object());
    auto* dialog = dialogObject->AddComponent<KX_EnemyInfoDialog>();
    dialog->_labelSurgePriority.Reset(EnemyActivationTests::MakeLabel(dialogObject, "Surge"));
    dialog->_labelInformation.Reset(EnemyActivationTests::MakeLabel(dialogObject, "Information"));
    _type.KeyInstructionsReg = "UI_REGULAR";
    KX_EnemyGroup* first = AddGroup("First", 5);
    KX_EnemyGroup* plain = AddGroup("Plain", 3);
    _engine->ActivateEnemyGroup(first, true);
    // The dialog is loaded by hand here because it was not handed to the card. It is filled from
    // the first group so that there is old text to be cleared.
    dialog->Load(first);
    ASSERT_EQ(TextOf(_card->LabelSurgesPriorityText), "SURGE_KEY");
    ASSERT_EQ(TextOf(dialog->_labelSurgePriority), "SURGE_KEY");
    ASSERT_EQ(TextOf(dialog->_labelInformation), "regular");
    Step(6, kDt);
    // The first activation has to be over before the next request, which would otherwise wait in
    // the queue and leave the card as it is.
    Finish();

    // Both texts are emptied for the second group. The labels have to be written even when there
    // is nothing to show, or they would keep the words of the group before.
    plain->SetSurgePriorityKey("");
    _type.KeyInstructionsReg = "";
    _engine->ActivateEnemyGroup(plain, true);
    dialog->Load(plain);
    EXPECT_EQ(TextOf(_card->LabelSurgesPriorityText), "");
    EXPECT_EQ(TextOf(dialog->_labelSurgePriority), "");
    EXPECT_EQ(TextOf(dialog->_labelInformation), "");
}

TEST_F(EnemyActivationTest, SecondaryPriorityComesFromTheFirstLevelThatHasOne) {
    KX_EnemyGroup* group = AddGroup("Guards", 3);
    _action.Key = "ACT_PRIORITY";
    // The action's text is nothing but the priority in brackets. The blank inside the bracket
    // comes from the formatter, which puts it before the priority even when that is empty, as in
    // "[ ]".
    UseTexts(std::string(kTexts) + "ACT_PRIORITY,[{2}]\nP_GROUP,group\nP_MISSION,mission\nP_ACTION,action\nP_TYPE,type\n");
    struct Case {
        const char* group;
        const char* mission;
        const char* action;
        const char* type;
        const char* expected;
    };
    // Each row empties one more level from the front, so the expected word moves from the group to
    // the mission, the action and at last the type. The levels behind the first filled one stay
    // filled, to show that they are not reached.
    const Case cases[] = {
        {"P_GROUP", "P_MISSION", "P_ACTION", "P_TYPE", "[ group]"},
        {"", "P_MISSION", "P_ACTION", "P_TYPE", "[ mission]"},
        {"", "", "P_ACTION", "P_TYPE", "[ action]"},
        {"", "", "", "P_TYPE", "[ type]"},
        {"", "", "", "", "[ ]"},
    };
    for (const Case& c : cases) {
        group->SetSecondaryPriorityOverride(c.group);
        _mission->SecondaryPriorityOverride = c.mission;
        _action.SecondaryPriority = c.action;
        _type.KeySecondaryPriorityOverride = c.type;
        KX_EnemyActivation activation(group, true);
        activation.Action = &_action;
        // The activation goes straight to the card, bypassing the engine, so the action set by
        // hand is not replaced by a calculated one.
        _card->SetActivation(activation);
        EXPECT_EQ(TextOf(_card->LabelActivationText), c.expected);
    }
}

TEST_F(EnemyActivationTest, CardButtonsAskTheGateAndNoteTheTutorialsElement) {
    KX_EnemyGroup* group = AddGroup("Guards", 3);
    auto* dialogObject = SceneObject::Create("Info", &_card->Object());
    dialogObject->SetActive(false);
    auto* dialog = dialogObject->AddComponent<KX_EnemyInfoDialog>();
    dialog->_labelTitle.Reset(EnemyActivationTests::MakeLabel(dialogObject, "Title"));
    dialog->_spriteManualActivation.Reset(SceneObject::Create("Manual", dialogObject)->AddComponent<Platform::SpriteWidget>());
    _card->_infoDialog.Reset(dialog);
    _engine->ActivateEnemyGroup(group, true);
    Step(6, kDt);
    SceneObject& surge = _card->SurgePriorityWindow->Object();

    // With the hub locked, its gate refuses the info, pause and finish buttons. The tutorial flag
    // is on as well, so that a refused button could be noted; the element has to stay Invalid,
    // which means that the gate is asked before the note is taken.
    _hub->SetIsLocked(true);
    KX_GameData::GlobalVariables()->SetIsTutorial(true);
    _card->OnButtonInfoClicked();
    _card->OnPauseActivationButtonClicked();
    _card->OnButtonFinishedClicked();
    EXPECT_FALSE(dialogObject->ActiveSelf());
    EXPECT_FALSE(_engine->IsPaused());
    EXPECT_TRUE(_engine->IsRunning()) << "refused buttons do nothing";
    EXPECT_EQ(KX_UI_Game::LastTutorialClicked, UI_Element::Invalid);
    // The surge button toggles: one tap opens the fold-out and the next closes it, both while the
    // hub is locked.
    _card->OnSurgePriorityButtonClicked();
    EXPECT_TRUE(surge.ActiveSelf()) << "the surge fold-out is never refused";
    EXPECT_EQ(KX_UI_Game::LastTutorialClicked, UI_Element::ActivationSurgePriority);
    _card->OnSurgePriorityButtonClicked();
    EXPECT_FALSE(surge.ActiveSelf());

    _hub->SetIsLocked(false);
    _card->OnButtonInfoClicked();
    EXPECT_TRUE(dialogObject->ActiveSelf());
    EXPECT_EQ(TextOf(dialog->_labelTitle), "Guards (Grey)") << "the card gave the group its default colour";
    EXPECT_FALSE(dialog->_spriteManualActivation->Object().ActiveSelf()) << "the card's dialog offers no manual activation";
    EXPECT_EQ(KX_UI_Game::LastTutorialClicked, UI_Element::ActivationInfo);
    _card->OnPauseActivationButtonClicked();
    EXPECT_TRUE(_engine->IsPaused());
    _card->OnResumeActivationButtonClicked();
    EXPECT_FALSE(_engine->IsPaused());
    // With the tutorial over, the accepted Finish leaves no note, and the last element is still
    // the one from Resume.
    KX_GameData::GlobalVariables()->SetIsTutorial(false);
    _card->OnButtonFinishedClicked();
    EXPECT_FALSE(_engine->IsRunning());
    EXPECT_EQ(KX_UI_Game::LastTutorialClicked, UI_Element::ActivationResume) << "noted only while the tutorial runs";
    // The noted element is static and outlives the fixture, so it is put back for the tests that
    // follow.
    KX_UI_Game::LastTutorialClicked = UI_Element::Invalid;
}

// The card is built from scene data, where its references are given as paths to its children, in
// place of the hand-made card of the other tests. The clicks go through the buttons' own
// OnClick(), so the test fails if the card does not connect its handlers, even though the handlers
// themselves work.
TEST_F(EnemyActivationTest, ASceneCardsButtonsReachTheirHandlers) {
    auto json = Platform::ParseJson(R"({
        "name": "SceneCard",
        "components": [{"type": "QRN.KX.KX_EnemyActivationPopup", "fields": {
            "ButtonFinish": {"path": "Finish"}, "ButtonPause": {"path": "Pause"}, "ButtonResume": {"path": "Resume"},
            "ButtonSurgePriority": {"path": "Surge"}, "SurgePriorityWindow": {"path": "Window"}}}],
        "children": [
            {"name": "Finish", "components": [{"type": "Platform.Widgets.Button"}]},
            {"name": "Pause", "components": [{"type": "Platform.Widgets.Button"}]},
            {"name": "Resume", "components": [{"type": "Platform.Widgets.Button"}]},
            {"name": "Surge", "components": [{"type": "Platform.Widgets.Button"}]},
            {"name": "Window", "components": [{"type": "Platform.Widgets.Sprite"}]}
        ]})");
    ASSERT_TRUE(json);
    std::vector<std::string> errors;
    SceneObject* object = Platform::Templates::Instantiate(*json, {}, &errors);
    ASSERT_TRUE(object) << (errors.empty() ? "" : errors.front());
    auto* card = object->GetComponent<KX_EnemyActivationPopup>();
    // The hub has to hold this card before the activation starts, since the engine shows the card
    // it finds there.
    _hub->EnemyActivationPopup.Reset(card);
    for (const char* type : {"QRN.KX.KX_EnemyActivationController", "QRN.KX.KX_EnemyInfoDialog"})
        EXPECT_TRUE(Platform::TypeRegistry::Instance().Find(type)) << type << " can be placed by a scene";
    auto click = [object](const char* name) { object->FindChild(name)->GetComponent<Platform::Button>()->OnClick(); };

    _engine->ActivateEnemyGroup(AddGroup("Guards", 3), true);
    click("Pause");
    EXPECT_TRUE(_engine->IsPaused());
    click("Resume");
    EXPECT_FALSE(_engine->IsPaused());
    click("Surge");
    EXPECT_TRUE(card->SurgePriorityWindow->Object().ActiveSelf());
    click("Finish");
    EXPECT_FALSE(_engine->IsRunning());
}

// ---- the activation's steps ----

TEST_F(EnemyActivationTest, HooksRunInOrderAroundTheCard) {
    // Every hook is in use, so the engine stops at each one and the state between two steps can be
    // looked at.
    KX_EnemyGroup* group = AddGroup("Guards", 3, {kBegin, kDuring, kEnd});
    _engine->ActivateEnemyGroup(group, true);
    EXPECT_TRUE(_engine->IsRunning());
    EXPECT_EQ(_engine->GetCurrentActivationState(), State::PreActivationEvent);
    EXPECT_EQ(HookCount(group, kBegin), 1);
    Step(3, kDt);
    EXPECT_FALSE(_card->Object().ActiveSelf()) << "no card while the begin hook runs";

    EndHook(group);
    // The engine looks at the yieldable once a frame, so the hook's end shows its effect only
    // after a step.
    Step();
    EXPECT_EQ(_engine->GetCurrentActivationState(), State::DuringActivationEvent);
    EXPECT_EQ(HookCount(group, kDuring), 1);
    EXPECT_TRUE(_card->Object().ActiveSelf()) << "the card shows while the during hook runs";

    // Finish is taken during the during hook; the hook's end does not take the activation back.
    _engine->OnFinishButtonClicked();
    EXPECT_EQ(_engine->GetCurrentActivationState(), State::PostActivationEvent);
    EXPECT_EQ(HookCount(group, kEnd), 1);
    // The group has a single processing state for all its hooks. This call therefore releases the
    // wait for the during hook, which was never ended by itself, along with that for the end hook.
    // The late return from the during hook must not put the state back to waiting for Finish.
    EndHook(group);
    Step();
    EXPECT_EQ(_engine->GetCurrentActivationState(), State::Inactive);
    EXPECT_FALSE(_engine->IsRunning());
    EXPECT_TRUE(group->HasActivated());
    EXPECT_EQ(_engine->currentActivation(), nullptr);
    Step(6, kDt);
    EXPECT_FALSE(_card->IsVisible());
}

// A request made while another activation runs does not interrupt it. It is put in the queue as
// Inactive and starts when the current one is finished, going straight to its card. The flag of
// the request decides whether the group then counts as activated: true for the first group here,
// false for the second.
TEST_F(EnemyActivationTest, AManualActivationWaitsAndFollowsTheFirstFinishWithoutItsBeginHook) {
    KX_EnemyGroup* first = AddGroup("First", 5);
    KX_EnemyGroup* manual = AddGroup("Manual", 2, {kBegin});
    _engine->ActivateEnemyGroup(first, true);
    _engine->ActivateEnemyGroup(manual, false);
    EXPECT_EQ(_engine->GetCurrentActivationGroup(), first);
    KX_EnemyActivation* queued = _engine->GetActivationForGroup(manual);
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->State, State::Inactive) << "waiting in the queue";
    Step(6, kDt);

    Finish();
    EXPECT_TRUE(first->HasActivated());
    EXPECT_EQ(_engine->GetCurrentActivationGroup(), manual);
    EXPECT_EQ(_engine->GetCurrentActivationState(), State::WaitingForFinish);
    EXPECT_EQ(HookCount(manual, kBegin), 0) << "a queued activation skips the begin hook";
    EXPECT_TRUE(_card->Object().ActiveSelf());
    Finish();
    EXPECT_FALSE(manual->HasActivated()) << "a request without exhaust leaves the group unactivated";
    EXPECT_FALSE(_engine->IsRunning());
}

namespace {

// The hub's enemy tracker with its view template, info dialog and defeat drawer, configured before it
// wakes, as a template would be.
KX_EnemyMenu* MakeTracker(KX_UI_Game* hub) {
    SceneObject* menuObject = SceneObject::Create("EnemyMenu", &hub->Object());
    menuObject->SetActive(false);
    auto* tracker = menuObject->AddComponent<KX_EnemyMenu>();
    SceneObject* view = SceneObject::Create("EnemyView", menuObject);
    view->AddComponent<Platform::Widget>();
    auto* miniView = view->AddComponent<KX_EnemyMiniView>();
    miniView->Image.Reset(view->AddComponent<Platform::SpriteWidget>());
    miniView->SpriteHighlight.Reset(SceneObject::Create("Highlight", view)->AddComponent<Platform::SpriteWidget>());
    // The view is only a template to be copied for each enemy, so it stays off, as do the dialog
    // and the drawer until they are needed. The menu object alone is switched on, after all its
    // references are set.
    view->SetActive(false);
    tracker->_templateItemView.Reset(view);
    tracker->_grid.Reset(SceneObject::Create("Grid", menuObject)->AddComponent<Platform::Grid>());
    SceneObject* infoObject = SceneObject::Create("EnemyInfoDialog", menuObject);
    auto* info = infoObject->AddComponent<KX_EnemyInfoDialog>();
    info->_labelTitle.Reset(EnemyActivationTests::MakeLabel(infoObject, "Title"));
    infoObject->SetActive(false);
    tracker->InfoDialog.Reset(info);
    SceneObject* drawerObject = SceneObject::Create("ConfirmDrawer", menuObject);
    drawerObject->AddComponent<Platform::Widget>();
    auto* drawer = drawerObject->AddComponent<KX_ConfirmationDrawer>();
    drawer->LabelMessage.Reset(SceneObject::Create("Message", drawerObject)->AddComponent<Platform::Label>());
    drawer->SpriteConfirm.Reset(SceneObject::Create("Confirm", drawerObject));
    drawerObject->SetActive(false);
    tracker->_confirmDrawer.Reset(drawer);
    hub->EnemyMenu.Reset(tracker);
    menuObject->SetActive(true);
    KX_LevelLoader::SetCurrentScene(Scene::Game);
    return tracker;
}

} // namespace

TEST_F(EnemyActivationTest, TheEnemyTrackerFollowsTheActivation) {
    KX_EnemyMenu* tracker = MakeTracker(_hub);
    KX_EnemyInfoDialog* info = tracker->InfoDialog.Get();
    KX_EnemyGroup* a = AddGroup("A", 5);
    KX_EnemyGroup* b = AddGroup("B", 4);
    b->SetUniqueNameKey("UNIQUE_WARDEN");
    // The views are created with the weaker group first, and the stronger one is still found at
    // the top: the tracker orders its rows by itself and does not keep the order of creation.
    tracker->CreateEnemyView(b, false);
    tracker->CreateEnemyView(a, false);
    auto highlighted = [tracker](KX_EnemyGroup* g) { return tracker->GetMiniView(g)->SpriteHighlight->Object().ActiveSelf(); };
    auto tint = [tracker](KX_EnemyGroup* g) { return tracker->GetMiniView(g)->Image->GetColor(); };
    ASSERT_TRUE(tracker->Items && tracker->Items->size() == 2u);
    // The tracker's items are held under a common base type, so the cast is needed to ask a row
    // for its group. Row 0 is the topmost.
    auto top = [tracker] { return dynamic_cast<KX_EnemyMiniView*>((*tracker->Items)[0].Get())->Model(); };
    ASSERT_EQ(top(), a);

    _engine->ActivateEnemyGroup(a, true);
    EXPECT_TRUE(highlighted(a)) << "the card's group is marked on the tracker";
    EXPECT_EQ(TextOf(info->_labelTitle), TextOf(_card->_labelEnemyGroupName)) << "the tracker's info dialog describes the card's group";
    EXPECT_NE(TextOf(info->_labelTitle), "");
    Step(6, kDt);
    Finish();
    EXPECT_FALSE(highlighted(a));
    EXPECT_EQ(tint(a), QRN::Common::MiniViewBase<>::LightRed) << "marked as activated";
    // The threats of 5 and 4 have not changed. Having activated puts a group below those still to
    // act, whatever its threat.
    EXPECT_EQ(top(), b) << "the activated group moves below the others";

    // A manual activation that does not count leaves the group unmarked.
    _engine->ActivateEnemyGroup(b, false);
    EXPECT_EQ(TextOf(info->_labelTitle), "Warden") << "and follows the next card";
    Step(6, kDt);
    Finish();
    EXPECT_EQ(tint(b), (Platform::Color{1, 1, 1, 1}));
}

TEST_F(EnemyActivationTest, ADefeatConfirmedOnTheTrackerCancelsTheGroupsActivation) {
    KX_EnemyMenu* tracker = MakeTracker(_hub);
    KX_EnemyGroup* a = AddGroup("A", 5);
    KX_EnemyGroup* b = AddGroup("B", 4);
    KX_EnemyGroup* c = AddGroup("C", 3);
    // The views are made in the opposite order to the activations, so the queue a, b, c cannot be
    // an effect of the rows' order.
    for (KX_EnemyGroup* group : {c, b, a}) tracker->CreateEnemyView(group, false);
    for (KX_EnemyGroup* group : {a, b, c}) _engine->ActivateEnemyGroup(group, true);
    ASSERT_EQ(_engine->GetCurrentActivationGroup(), a);
    // Takes the same way as a player: a tap on the view opens the drawer, 0.6 s let it slide in,
    // and the confirmation defeats the group. The defeat has to reach the engine from there, as
    // the test does not cancel anything itself.
    auto defeatOnTracker = [&](KX_EnemyGroup* group) {
        tracker->GetMiniView(group)->OnMiniViewButtonClicked();
        Step(6, kDt); // the drawer's slide ends
        tracker->_confirmDrawer->OnConfirmClicked();
        Step(6, kDt);
    };

    defeatOnTracker(c); // queued
    EXPECT_EQ(_engine->GetActivationForGroup(c), nullptr) << "taken out of the queue";
    EXPECT_EQ(_engine->GetCurrentActivationGroup(), a);
    defeatOnTracker(a); // current
    // The defeated group was the current one and the third has already left the queue, so the
    // second follows without a Finish. Once it is done nothing is left to run.
    EXPECT_EQ(_engine->GetCurrentActivationGroup(), b) << "the next queued activation begins at once";
    EXPECT_FALSE(a->HasActivated());
    Finish();
    EXPECT_TRUE(b->HasActivated());
    EXPECT_FALSE(_engine->IsRunning()) << "the defeated group's queued activation never comes";
    EXPECT_FALSE(c->HasActivated());
    EXPECT_FALSE(tracker->ContainsViewFor(a));
    EXPECT_FALSE(tracker->ContainsViewFor(c));
}

// Two separate guards are checked. The time guard refuses a tap within 0.5 s of the last accepted
// one; the state guard refuses any tap while the end hook runs, however much time has passed.
TEST_F(EnemyActivationTest, FinishIsIgnoredWithinHalfASecondAndDuringTheEndHook) {
    KX_EnemyGroup* a = AddGroup("A", 5, {kEnd});
    KX_EnemyGroup* b = AddGroup("B", 4);
    KX_EnemyGroup* c = AddGroup("C", 3);
    for (KX_EnemyGroup* group : {a, b, c}) _engine->ActivateEnemyGroup(group, true);
    _engine->OnFinishButtonClicked();
    EXPECT_EQ(_engine->GetCurrentActivationState(), State::PostActivationEvent);
    _engine->OnFinishButtonClicked();
    Step(7, kDt);
    // 0.7 s have gone by, so the time guard would let this tap through; it is the pending end hook
    // that refuses it.
    _engine->OnFinishButtonClicked();
    EXPECT_EQ(_engine->GetCurrentActivationGroup(), a) << "a second tap during a slow end hook changes nothing";
    EndHook(a);
    Step();
    ASSERT_EQ(_engine->GetCurrentActivationGroup(), b);
    // This group has no hooks, so the accepted tap finishes it within the call and the third group
    // is already current on the next lines.
    _engine->OnFinishButtonClicked();
    EXPECT_TRUE(b->HasActivated()) << "0.7 s after the last accepted Finish";
    EXPECT_FALSE(_hub->IsTurnTransitioning) << "no hand-back between queued activations";
    ASSERT_EQ(_engine->GetCurrentActivationGroup(), c);
    // 0.4 s after the accepted tap the next is refused, and 0.2 s later, at 0.6 s, one is taken.
    // The refused tap must not start the half second anew, or that last one would come only 0.2 s
    // into it.
    Step(4, kDt);
    _engine->OnFinishButtonClicked();
    EXPECT_EQ(_engine->GetCurrentActivationGroup(), c) << "within 0.5 s of the last accepted Finish";
    Step(2, kDt);
    _engine->OnFinishButtonClicked();
    EXPECT_FALSE(_engine->IsRunning());
    EXPECT_TRUE(c->HasActivated());
    EXPECT_TRUE(_hub->IsTurnTransitioning) << "the round flow took play back";
}

TEST_F(EnemyActivationTest, PauseHidesTheCardAndResumeBringsItBack) {
    KX_EnemyGroup* group = AddGroup("Guards", 3, {kBegin});
    // With no activation running there is nothing to hide, and the flag must not be set: otherwise
    // the next activation would begin paused.
    _engine->Pause();
    EXPECT_FALSE(_engine->IsPaused()) << "nothing to pause";

    _engine->ActivateEnemyGroup(group, true);
    _engine->Pause();
    EXPECT_TRUE(_engine->IsPaused());
    SceneObject& marker = _card->_tweenPausedActivation->Object();
    EXPECT_TRUE(marker.ActiveSelf());
    _engine->Resume();
    EXPECT_FALSE(_engine->IsPaused());
    EXPECT_FALSE(_card->Object().ActiveSelf()) << "resumed during the begin hook: the card waits for its step";

    // Pauses again so that the hook ends during the pause. The activation moves on to its card
    // step all the same; only the showing of the card is put off until Resume().
    _engine->Pause();
    EndHook(group);
    Step(6, kDt);
    EXPECT_EQ(_engine->GetCurrentActivationState(), State::WaitingForFinish);
    EXPECT_FALSE(_card->IsVisible()) << "an activation that reaches its card while paused does not show it";
    _engine->Resume();
    Step(6, kDt);
    EXPECT_TRUE(_card->IsVisible());
    EXPECT_FLOAT_EQ(_card->_tweenPausedActivation->Factor(), 0.0f) << "the marker slid away";

    _engine->Pause();
    Step(6, kDt);
    EXPECT_FALSE(_card->IsVisible());
    // Finish is taken while paused too. The pause belongs to the activation, so its end clears the
    // flag and puts the marker away for the next one.
    Finish();
    EXPECT_FALSE(_engine->IsPaused()) << "the end of the activation clears the pause";
    EXPECT_FLOAT_EQ(_card->_tweenPausedActivation->Factor(), 0.0f);
}

TEST_F(EnemyActivationTest, CancellingCurrentAndQueuedActivations) {
    KX_EnemyGroup* a = AddGroup("A", 5);
    KX_EnemyGroup* b = AddGroup("B", 4);
    KX_EnemyGroup* c = AddGroup("C", 3);
    _engine->KillActivationForGroup(a);
    EXPECT_FALSE(_engine->IsRunning()) << "a group without an activation: nothing";

    _engine->ActivateEnemyGroup(a, true);
    _engine->ActivateEnemyGroup(b, true);
    _engine->ActivateEnemyGroup(c, true);
    // The same group may wait more than once. The queue is now b, c, b, and the two entries of b
    // differ in their exhaust flag, which lets the test tell them apart.
    _engine->ActivateEnemyGroup(b, false);
    EXPECT_FALSE(_engine->GetActivationForGroup(b)->ExhaustWhenDone) << "the last queued one of the group";
    // A cancel takes one entry, the last of the group, and the earlier one with its flag set to
    // true is found next. It takes a second cancel to clear the group from the queue.
    _engine->KillActivationForGroup(b);
    EXPECT_TRUE(_engine->GetActivationForGroup(b)->ExhaustWhenDone) << "only that entry left the queue";
    _engine->KillActivationForGroup(b);
    EXPECT_EQ(_engine->GetActivationForGroup(b), nullptr);

    // The current one, with another waiting: the next takes over at its card.
    Step(6, kDt);
    _engine->KillActivationForGroup(a);
    EXPECT_FALSE(a->HasActivated()) << "a cancelled activation does not count";
    EXPECT_EQ(_engine->GetCurrentActivationGroup(), c);
    EXPECT_EQ(_engine->GetCurrentActivationState(), State::WaitingForFinish);

    // The last one: the card goes, nothing is current, and play goes back at the end of the frame.
    Step(6, kDt);
    _engine->KillActivationForGroup(c);
    EXPECT_FALSE(_engine->IsRunning());
    EXPECT_EQ(_engine->currentActivation(), nullptr);
    // After a cancel, play does not go back within the call as it does after a Finish, but one
    // frame later, so the flag is checked on both sides of a step.
    EXPECT_FALSE(_hub->IsTurnTransitioning);
    Step();
    EXPECT_TRUE(_hub->IsTurnTransitioning);
    Step(6, kDt);
    EXPECT_FALSE(_card->IsVisible());
    EXPECT_FALSE(c->HasActivated());
}

TEST_F(EnemyActivationTest, AGroupDefeatedDuringItsActivationIsCancelledEvenOnceItsObjectIsGone) {
    KX_EnemyGroup* a = AddGroup("A", 5);
    KX_EnemyGroup* b = AddGroup("B", 4);
    KX_EnemyGroup* c = AddGroup("C", 3);
    for (KX_EnemyGroup* group : {a, b, c}) {
        // A generated group loses its object on defeat, which is what makes the activation outlive
        // its group in this test.
        group->WasGenerated = true;
        _engine->ActivateEnemyGroup(group, true);
    }
    Step(6, kDt);
    // The tracker's defeat: the generated group goes at once, then its activation is cancelled.
    a->DefeatGroup(true);
    ASSERT_EQ(_engine->GetCurrentActivationGroup(), nullptr) << "the group's object is gone";
    // The pointer no longer leads to a living group and serves only to find the activation that
    // was made for it. The engine therefore has to match it without the group's object, although
    // the current group already reads as null.
    _engine->KillActivationForGroup(a);
    EXPECT_EQ(_engine->GetCurrentActivationGroup(), b);
    EXPECT_EQ(_engine->GetCurrentActivationState(), State::WaitingForFinish);

    // Defeated while waiting and never cancelled: its turn is skipped.
    c->DefeatGroup(true);
    Step(6, kDt);
    _engine->OnFinishButtonClicked();
    EXPECT_FALSE(_engine->IsRunning()) << "no card for a group that is no longer there";
    EXPECT_TRUE(_hub->IsTurnTransitioning) << "play went back";
    // The two defeated groups have left the mission's list; the second, which only finished its
    // activation, is still in play.
    EXPECT_EQ(_mission->EnemiesInPlay.size(), 1u);
}

// The routine that waits for the begin hook is still pending when its activation is cancelled and
// the next one takes over. When it wakes it has to notice that the current activation is no longer
// its own, and stop without touching the card, the state or the round.
TEST_F(EnemyActivationTest, ACancelDuringTheBeginHookWithOthersQueuedLetsTheNextOneRun) {
    KX_EnemyGroup* a = AddGroup("A", 5, {kBegin});
    KX_EnemyGroup* b = AddGroup("B", 4);
    _engine->ActivateEnemyGroup(a, true);
    _engine->ActivateEnemyGroup(b, true);
    _engine->KillActivationForGroup(a);
    EXPECT_EQ(_engine->GetCurrentActivationGroup(), b);
    EXPECT_EQ(_engine->GetCurrentActivationState(), State::WaitingForFinish);
    // The pending begin hook returns: it must not show A's card or hand play back under B (a
    // hand-back marks the turn change at once).
    EndHook(a);
    Step();
    EXPECT_FALSE(_hub->IsTurnTransitioning) << "one enemy must not act too many";
    Step(6, kDt);
    EXPECT_EQ(_engine->GetCurrentActivationGroup(), b);
    EXPECT_EQ(_engine->GetCurrentActivationState(), State::WaitingForFinish);
    // Exactly one hand-back is due, and this Finish brings it. Until here the flag has stayed
    // false.
    _engine->OnFinishButtonClicked();
    EXPECT_TRUE(_hub->IsTurnTransitioning);
    EXPECT_FALSE(_engine->IsRunning());
    EXPECT_TRUE(b->HasActivated());
    EXPECT_FALSE(a->HasActivated());
}

// Goes one step further than the test above: when the old begin hook returns, nothing is running
// any more. The engine cannot recognise the late routine by another activation being current, yet
// it still must not hand play back a second time.
TEST_F(EnemyActivationTest, ABeginHookOutlivingTheQueuedActivationHandsPlayBackNoMore) {
    KX_EnemyGroup* a = AddGroup("A", 5, {kBegin});
    KX_EnemyGroup* b = AddGroup("B", 4);
    _engine->ActivateEnemyGroup(a, true);
    _engine->ActivateEnemyGroup(b, true);
    _engine->KillActivationForGroup(a);
    Step(6, kDt);
    _engine->OnFinishButtonClicked();
    ASSERT_TRUE(_hub->IsTurnTransitioning) << "B's Finish hands play back";
    // Waits for the turn change to end, at most 40 frames of 0.1 s, so that a banner that never
    // comes fails the assertion below and does not hang the test.
    for (int frame = 0; frame < 40 && _hub->IsTurnTransitioning; ++frame) Step(1, kDt);
    ASSERT_FALSE(_hub->IsTurnTransitioning) << "the heroes' banner has come";
    // A's begin hook returns only now: play was handed back already, a second hand-back would
    // start another turn change.
    EndHook(a);
    Step();
    EXPECT_FALSE(_hub->IsTurnTransitioning) << "one enemy must not act too many";
    EXPECT_FALSE(_engine->IsRunning());
}

// The end of the mission clears more than a cancel does: the current activation goes and so does
// the whole queue, so the waiting group does not move up.
TEST_F(EnemyActivationTest, TheEndOfTheMissionEndsTheActivationAndTheQueue) {
    KX_EnemyGroup* a = AddGroup("A", 5, {kBegin});
    KX_EnemyGroup* b = AddGroup("B", 4);
    _engine->ActivateEnemyGroup(a, true);
    _engine->ActivateEnemyGroup(b, true);
    _engine->OnGameEndOccured();
    EXPECT_FALSE(_engine->IsRunning());
    EXPECT_EQ(_engine->GetActivationForGroup(b), nullptr) << "no queued enemy acts after the end";
    // The begin hook was still pending at the end and returns only now. Its routine must find
    // nothing to go on with: no card comes up and no activation starts.
    EndHook(a);
    Step(6, kDt);
    EXPECT_FALSE(_card->Object().ActiveSelf()) << "the begin hook's return shows no card";
    EXPECT_FALSE(_engine->IsRunning());
}

} // namespace
