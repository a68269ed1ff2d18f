// The hero, ally, item and survivor actions on a small mission with the interface scene: heroes
// defeated, healed and given activations by seat or for all, the questions that branch on the
// party, seats drawn at random from the scripted source, allies granted and withdrawn as the
// trackers show them, the party's items, the players' pick on the party-assets page by taps, and
// the survivors of a survivor campaign.

#include <gtest/gtest.h>

#include "actions/MachineCheck.h"
#include "actions/support/ScriptMachine.h"
#include "actions/deployment/DeploymentTestSupport.h"
#include "ingame/KX_AllyMenu.h"
#include "ingame/KX_HeroMenu.h"
#include "ingame/KX_HeroMiniView.h"
#include "ingame/KX_PartyAssetsPageController.h"

namespace {

using namespace QRN::KX;
using ActionTests::Go;
using Platform::Json;
using Platform::StateMachineComponent;
using Status = KX_Hero::HeroStatus;

// Start values that the tests' expected answers do not use: 7 for Index and Status, 9 for S0 to
// S2, "unchanged" for Key. Finding one of them after a run therefore shows that the action left
// its result variable alone, which is a different outcome from writing -1.
const Json kVariables = Json::parse(R"([{"name": "Index", "type": "int", "value": 7}, {"name": "Status", "type": "int", "value": 7},
    {"name": "Key", "type": "string", "value": "unchanged"}, {"name": "S0", "type": "int", "value": 9},
    {"name": "S1", "type": "int", "value": 9}, {"name": "S2", "type": "int", "value": 9}])");

// Fixture that wraps one action in a small script, drives it and reads back where the script
// stands. The state name is the answer: "Done" when the action finished, "Yes" or "No" when it
// sent the YES or NO event, and "Act" when it is still in its own state.
class PartyActionsTest : public DeploymentTests::DeploymentTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the line below makes the inherited _db the
        // current database.
        DeploymentTest::SetUp();
        // Script fields name the bundled content.
        KX_Database::SetCurrent(_db);
    }
    // Replaces _script, so Int and String read the variables of the latest script and not those of
    // an earlier run. One frame passes before the script is handed back; the caller then drives it
    // with Go.
    StateMachineComponent* Script(const Json& action) {
        _script = ActionTests::AddScript(action, kVariables);
        Step();
        return _script;
    }
    // One action of `type` with `fields`, entered once; where the script stands after it.
    std::string Run(const char* type, const Json& fields) { return Go(Script(Json{{"type", type}, {"fields", fields}})); }
    // The name has to be one of the int entries of kVariables, because the lookup's result is used
    // without a check.
    int Int(const char* name) const { return _script->Machine()->Variables().FindInt(name)->Value; }
    std::string String(const char* name) const { return _script->Machine()->Variables().FindString(name)->Value; }

    // A party of the bundled heroes 1.. in the mission, its statuses as given.
    void Party(std::vector<Status> statuses) {
        // One seat per status. Starting a new game also drops the allies, wounds and items of the
        // previous party, which lets the table-driven tests call this once per case.
        NewGame(static_cast<int>(statuses.size()));
        for (size_t i = 0; i < statuses.size(); ++i) Hero(static_cast<int>(i)).SetStatus(statuses[i]);
    }
    // Seats count from 0 while the bundled heroes count from 1, so seat 1 holds the hero that
    // scripts name "Hero:2". The seat must be filled: nothing here checks for an empty one.
    static KX_Hero& Hero(int seat) { return *(*KX_GameData::Players())[static_cast<size_t>(seat)]->Hero; }
    // One entry per seat, in seat order. An empty seat is reported as Normal to keep the positions
    // aligned, so this cannot tell an empty seat from a healthy hero.
    static std::vector<Status> Statuses() {
        std::vector<Status> out;
        for (const auto& p : *KX_GameData::Players()) out.push_back(p && p->Hero ? p->Hero->Status() : Status::Normal);
        return out;
    }
    static KX_AllyModel* AllyModel(int id) { return KX_UserCollectionManager::GetAlly(id, false); }
    // Puts an ally straight into the mission without running AddAlly, so a test can arrange the
    // mission before the action under test. The tracker is then refreshed by hand, if the
    // interface exists, so that it has a view for this ally too.
    static std::shared_ptr<KX_Ally> InMission(int id) {
        auto ally = std::make_shared<KX_Ally>(AllyModel(id), 1, 0, true);
        KX_GameData::AddAllyToMission(ally);
        if (KX_UI_Game* ui = KX_UI_Game::Existing(); ui && ui->AllyMenu) ui->AllyMenu->RefreshAllies(*KX_GameData::AlliesInMission());
        return ally;
    }
    // Ids in the order of the mission's list. The tests compare that order as well, since
    // CheckAlly answers with a position and DefeatAlly can take one.
    static std::vector<int> MissionAllyIds() {
        std::vector<int> ids;
        for (const auto& a : *KX_GameData::AlliesInMission())
            if (a) ids.push_back(a->Model()->Id());
        return ids;
    }
    // The party's assets may have no list at all, which reads as empty here. The mission's list
    // above is used without such a check.
    static std::vector<int> AssetAllyIds() {
        std::vector<int> ids;
        if (auto* allies = KX_GameData::Allies())
            for (const auto& a : *allies)
                if (a) ids.push_back(a->Model()->Id());
        return ids;
    }
    // The allies the tracker shows, by model id.
    std::vector<int> TrackedAllyIds() const {
        std::vector<int> ids;
        // Keeps the entries that are ally views, are switched on and have an ally. The first
        // Model() gives the ally in the mission and the second its model. A view that is still
        // sliding out counts until it is switched off.
        for (const auto& ref : *hub->AllyMenu->Items)
            if (auto* view = dynamic_cast<KX_AllyMiniView*>(ref.Get()); view && view->Object().ActiveSelf() && view->Model())
                ids.push_back(view->Model()->Model()->Id());
        return ids;
    }
    // Copies stay separate and in the order they were added, so a test can see that one of two
    // equal items was removed.
    static std::vector<int> ItemIds() {
        std::vector<int> ids;
        for (const KX_InventoryItemModel* item : *KX_GameData::GroupItems()) ids.push_back(item->Id());
        return ids;
    }

    // Set by Script() and null until then, so Int and String may be used only after a first script
    // was made.
    StateMachineComponent* _script = nullptr;
};

} // namespace

// Each case sets a fresh party, runs one action and compares all seats, so a change to a seat that
// was not named fails too. Every case expects "Done", because these actions finish whether or not
// they found a hero to change.
TEST_F(PartyActionsTest, HeroesAreDefeatedAndHealedBySeatOrAllTogether) {
    // A mission that cannot be lost, so no wound here ends it.
    missionModel.CanFail = false;
    const Status N = Status::Normal, W = Status::Wounded, I = Status::Incapacitated, X = Status::Withdrawn;
    struct Case {
        const char* type;
        Json fields;
        std::vector<Status> before, after;
    };
    // Defeat moves a hero one step down: Normal to Wounded, Wounded to Withdrawn, and
    // Incapacitated stays. Healing turns Wounded into Normal, and both Withdrawn and Incapacitated
    // into Wounded. So {N, W, I} becomes {W, X, I} when all are defeated, and {W, X, I} becomes
    // {N, W, W} when all are healed.
    const Case cases[] = {
        {"QRN.KX.Actions.DefeatHero", {{"AllHeroes", true}}, {N, W, I}, {W, X, I}},
        {"QRN.KX.Actions.DefeatHero", {{"AllHeroes", false}, {"HeroIndex", 1}}, {N, N, N}, {N, W, N}},
        {"QRN.KX.Actions.HealHero", {{"AllHeroes", true}}, {W, X, I}, {N, W, W}},
        {"QRN.KX.Actions.HealHero", {{"AllHeroes", false}, {"HeroIndex", 0}}, {N, W, W}, {N, W, W}},
        // A seat outside the party acts on nobody; the state still finishes.
        {"QRN.KX.Actions.DefeatHero", {{"AllHeroes", false}, {"HeroIndex", 5}}, {N, N, N}, {N, N, N}},
        {"QRN.KX.Actions.HealHero", {{"AllHeroes", false}, {"HeroIndex", -1}}, {W, W, W}, {W, W, W}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.fields.dump());
        Party(c.before);
        EXPECT_EQ(Run(c.type, c.fields), "Done");
        EXPECT_EQ(Statuses(), c.after);
    }

    // Where the mission says so a second wound incapacitates; an empty seat is skipped.
    missionModel.IncapacitatedInsteadOfWithdrawn = true;
    // Seat 0 is already wounded and shows the second wound. Seat 2 is healthy and sits behind the
    // seat emptied below, so its wound shows that the walk goes on past the gap.
    Party({W, N, N});
    // The seat is emptied under a tracker that was built with it; its view keeps the player.
    std::shared_ptr<KX_Player> emptied = std::move((*KX_GameData::Players())[1]);
    EXPECT_EQ(Run("QRN.KX.Actions.DefeatHero", {{"AllHeroes", true}}), "Done");
    // Seats are read one at a time here, because Hero(1) would dereference the player that was
    // moved out.
    EXPECT_EQ(Hero(0).Status(), I);
    EXPECT_EQ(Hero(2).Status(), W);

    // Without a party there is nobody to act on.
    KX_GameData::Game()->SerializedGame->Players.reset();
    EXPECT_EQ(Run("QRN.KX.Actions.HealHero", {{"AllHeroes", true}}), "Done");
}

TEST_F(PartyActionsTest, AnExtraActivationShowsOnTheHeroTrackerAndTheRoundResetClearsIt) {
    Party({Status::Normal, Status::Normal, Status::Normal});
    // Hero 1 starts as if its turn were spent, with one activation used and none remaining, so the
    // gains below count up from zero: 0 + 2 = 2, then 2 + 1 = 3.
    Hero(1).SetActivationsUsed(1);
    Hero(1).SetRemainingActivation(0);
    // The tracker's views are taken by seat number. The assertions below confirm that this view
    // belongs to the very hero being changed before the test relies on its token.
    auto* view = dynamic_cast<KX_HeroMiniView*>((*hub->HeroMenu->Items)[1].Get());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Hero(), &Hero(1));
    ASSERT_TRUE(view->SecondToken);
    // Hidden by hand, so that finding the token visible afterwards proves that the action
    // refreshed the tracker.
    view->SecondToken->SetActive(false);

    EXPECT_EQ(Run("QRN.KX.Actions.GiveExtraActivation", {{"AllHeroes", false}, {"HeroIndex", 1}, {"ExtraActivationsCount", 2}}), "Done");
    EXPECT_EQ(Hero(1).RemainingActivation(), 2);
    EXPECT_EQ(Hero(0).RemainingActivation(), KX_GameData::DefaultStartingActivation()) << "only the seat named";
    EXPECT_TRUE(view->SecondToken->ActiveSelf()) << "the tracker shows the activation it gained";

    // With AllHeroes the count is added to what each hero has: hero 1 goes from 2 to 3, while hero
    // 2, untouched so far, goes one above the default.
    Run("QRN.KX.Actions.GiveExtraActivation", {{"AllHeroes", true}, {"ExtraActivationsCount", 1}});
    EXPECT_EQ(Hero(1).RemainingActivation(), 3);
    EXPECT_EQ(Hero(2).RemainingActivation(), KX_GameData::DefaultStartingActivation() + 1);

    // The ally is given a spent round as well, so each of the two resets below can be seen to
    // touch its own group and leave the other alone.
    auto ally = InMission(2);
    ally->SetRemainingActivation(0);
    ally->SetActivationsUsed(1);
    // The reset sets the remaining activations back to the default instead of adding to them: hero
    // 1 drops from 3, and its used count returns from 1 to 0.
    EXPECT_EQ(Run("QRN.KX.Actions.ResetHeroes", {{"ResetHeroPortraits", true}, {"ResetAllyPortraits", false}}), "Done");
    EXPECT_EQ(Hero(1).ActivationsUsed(), 0);
    EXPECT_EQ(Hero(1).RemainingActivation(), KX_GameData::DefaultStartingActivation());
    EXPECT_EQ(ally->RemainingActivation(), 0) << "the allies keep their round";
    Run("QRN.KX.Actions.ResetHeroes", {{"ResetHeroPortraits", false}, {"ResetAllyPortraits", true}});
    EXPECT_EQ(ally->RemainingActivation(), 1);
}

TEST_F(PartyActionsTest, QuestionsAboutThePartyLeaveByTheirAnswer) {
    // Seat 1 is withdrawn on purpose. CheckHero still finds its hero in play, and CheckSkill still
    // finds the skill equipped there, so neither question depends on the hero's status.
    Party({Status::Normal, Status::Withdrawn, Status::Wounded});
    (*KX_GameData::Players())[1]->EquippedSkills = std::vector<int>{201};
    // The expected state and the expected variable are checked together, because an action can
    // write its result and still stay in its state. A value of 7 means that the variable was not
    // written.
    struct Case {
        const char* type;
        Json fields;
        const char* state;
        const char* variable;
        int value;
    };
    const Json in{{"HeroInPlayEvent", "YES"}, {"HeroNotInPlayEvent", "NO"}};
    const Json skill{{"SkillIsLearnedEvent", "YES"}, {"SkillIsNotLearnedEvent", "NO"}};
    const Json ally{{"AllyInPlayEvent", "YES"}, {"AllyNotInPlayEvent", "NO"}, {"ResultIndex", {{"var", "Index"}}}};
    // Takes the base by value, so the shared event templates above stay as they are. Keys in the
    // second argument are added, or replace those of the base.
    auto with = [](Json base, const Json& more) {
        base.update(more);
        return base;
    };
    // "Hero:2" sits at seat 1, so the answer is 1, and "Hero:4" is not in this party of three, so
    // it is -1. The status comes out as a number: 0 for the normal hero, 1 for the wounded one, 2
    // for the withdrawn one. For the absent "Hero:4" CheckHeroStatus finishes without writing,
    // unlike CheckHero. CheckSkill without a skill takes the "not learned" branch.
    const Case cases[] = {
        {"QRN.KX.Actions.CheckHero", with(in, {{"hero", "Hero:2"}, {"ResultIndex", {{"var", "Index"}}}}), "Yes", "Index", 1},
        {"QRN.KX.Actions.CheckHero", with(in, {{"hero", "Hero:4"}, {"ResultIndex", {{"var", "Index"}}}}), "No", "Index", -1},
        // Without its events it never finishes.
        {"QRN.KX.Actions.CheckHero", Json{{"hero", "Hero:3"}, {"ResultIndex", {{"var", "Index"}}}}, "Act", "Index", 2},
        {"QRN.KX.Actions.CheckHeroStatus", {{"hero", "Hero:2"}, {"ResultStatus", {{"var", "Status"}}}}, "Done", "Status", 2},
        {"QRN.KX.Actions.CheckHeroStatus", {{"hero", "Hero:3"}, {"ResultStatus", {{"var", "Status"}}}}, "Done", "Status", 1},
        {"QRN.KX.Actions.CheckHeroStatus", {{"hero", "Hero:1"}, {"ResultStatus", {{"var", "Status"}}}}, "Done", "Status", 0},
        {"QRN.KX.Actions.CheckHeroStatus", {{"hero", "Hero:4"}, {"ResultStatus", {{"var", "Status"}}}}, "Done", "Status", 7},
        {"QRN.KX.Actions.CheckSkill", with(skill, {{"SkillModel", "Skill:201"}}), "Yes", "Index", 7},
        {"QRN.KX.Actions.CheckSkill", with(skill, {{"SkillModel", "Skill:202"}}), "No", "Index", 7},
        {"QRN.KX.Actions.CheckSkill", skill, "No", "Index", 7},
        // No ally in the mission: the answer without touching the index.
        {"QRN.KX.Actions.CheckAlly", with(ally, {{"ally", "Ally:2"}}), "No", "Index", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.fields.dump());
        EXPECT_EQ(Run(c.type, c.fields), c.state);
        EXPECT_EQ(Int(c.variable), c.value);
    }
    // Ally 5 goes in first so that ally 2 stands at index 1. An answer of 0 would then show up as
    // wrong.
    InMission(5);
    InMission(2);
    EXPECT_EQ(Run("QRN.KX.Actions.CheckAlly", with(ally, {{"ally", "Ally:2"}})), "Yes");
    EXPECT_EQ(Int("Index"), 1);
    EXPECT_EQ(Run("QRN.KX.Actions.CheckAlly", with(ally, {{"ally", "Ally:1"}})), "No");
    // With allies in the mission, a model that is not among them writes -1. With no allies at all,
    // the case above left the 7 in place.
    EXPECT_EQ(Int("Index"), -1);

    // Without a party the hero question answers "not in play" and leaves the index alone.
    KX_GameData::Game()->SerializedGame->Players.reset();
    EXPECT_EQ(Run("QRN.KX.Actions.CheckHero", with(in, {{"hero", "Hero:1"}, {"ResultIndex", {{"var", "Index"}}}})), "No");
    EXPECT_EQ(Int("Index"), 7);
}

TEST_F(PartyActionsTest, SeatsAreDrawnFromTheGlobalPlayerCountAndTheFilterWalksRoundTheTable) {
    Party({Status::Normal, Status::Normal, Status::Normal}); // Kael (leader), Sera, Dorrun (heavy weapon)
    {
        // The source hands out the listed answers in order, and Draws writes each call as its
        // range and answer: "[0,3)=2" is a draw among three seats that gave 2. The block ends this
        // source before the next one is made.
        TestSupport::ScriptedRandom random({2});
        EXPECT_EQ(Run("QRN.KX.Actions.StoreRandomHero", {{"PlayerIndexVariable", {{"var", "Index"}}}}), "Done");
        EXPECT_EQ(Int("Index"), 2);
        EXPECT_EQ(Draws(random), std::vector<std::string>{"[0,3)=2"});
    }
    const Json events{{"HeroFound", "YES"}, {"NoHeroFound", "NO"}, {"PlayerIndexVariable", {{"var", "Index"}}}};
    // Builds the three parts of the hero filter. They are bit masks over hero traits; in the cases
    // below 1 matches every hero, 4 the heavy weapon and 8 the leader. A part that is 0 sets no
    // condition.
    auto filtered = [&events](int any, int all, int exclude) {
        Json fields = events;
        fields["Filter"] = {{"Any", any}, {"All", all}, {"Exclude", exclude}};
        return fields;
    };
    // One hero carries a heavy weapon: whatever the start, that seat is found.
    for (int start : {0, 1, 2}) {
        // The heavy weapon is at seat 2. From start 0 the walk tries 0, 1, 2; from start 1 it
        // tries 1, 2; from start 2 it matches at once. The single recorded draw shows that the
        // walk steps to the next seat instead of drawing again.
        TestSupport::ScriptedRandom random({static_cast<double>(start)});
        EXPECT_EQ(Run("QRN.KX.Actions.StoreFilteredHero", filtered(0, 4, 0)), "Yes") << start;
        EXPECT_EQ(Int("Index"), 2) << start;
        EXPECT_EQ(Draws(random), std::vector<std::string>{"[0,3)=" + std::to_string(start)});
    }
    struct Case {
        int start, any, all, exclude;
        const char* state;
        int index;
    };
    // From start 2 with the heavy weapon excluded, seat 2 itself fails and the walk goes on to
    // seat 0, which gives index 0. A walk that comes round without a match sends NO and leaves
    // Index at 7; it does not write -1.
    const Case cases[] = {
        {1, 1, 0, 0, "Yes", 1},  // every hero is a hero: the start seat itself
        {1, 0, 0, 4, "Yes", 1},  // excluding the heavy weapon
        {2, 0, 0, 4, "Yes", 0},  // from the last seat the walk wraps to the first
        {0, 8, 0, 0, "Yes", 0},  // the leader
        {2, 8, 0, 0, "Yes", 0},
        {0, 0, 0, 1, "No", 7},   // nobody who is not a hero
        {0, 16, 0, 0, "No", 7},  // nobody of the Hulmar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.any) + "/" + std::to_string(c.all) + "/" + std::to_string(c.exclude));
        TestSupport::ScriptedRandom random({static_cast<double>(c.start)});
        EXPECT_EQ(Run("QRN.KX.Actions.StoreFilteredHero", filtered(c.any, c.all, c.exclude)), c.state);
        EXPECT_EQ(Int("Index"), c.index);
    }
    // An empty seat is passed by.
    (*KX_GameData::Players())[0].reset();
    {
        // The draw lands on the emptied seat itself, so the walk has to step on to seat 1 without
        // looking at a hero that is not there.
        TestSupport::ScriptedRandom random({0});
        EXPECT_EQ(Run("QRN.KX.Actions.StoreFilteredHero", filtered(1, 0, 0)), "Yes");
        EXPECT_EQ(Int("Index"), 1);
    }
    // Without players nothing is drawn and the script hears that no hero was found.
    KX_GameData::Game()->SerializedGame->Players.reset();
    // The player count is kept apart from the list of players, so removing the list is not enough
    // and the count is cleared as well.
    KX_GameData::GlobalVariables()->SetPlayerCount(0);
    {
        // This source is given no answers, and its empty call list afterwards shows that no range
        // was asked for.
        TestSupport::ScriptedRandom random;
        EXPECT_EQ(Run("QRN.KX.Actions.StoreFilteredHero", filtered(1, 0, 0)), "No");
        EXPECT_TRUE(random.Calls().empty());
    }
}

TEST_F(PartyActionsTest, TheAutomaticExtraActivationGoesOnlyToTheLastHeroStanding) {
    const Status N = Status::Normal, W = Status::Wounded, I = Status::Incapacitated, X = Status::Withdrawn;
    struct Case {
        std::vector<Status> statuses;
        int index;
    };
    // A hero counts as standing while Normal or Wounded, and the answer is a seat when exactly one
    // is standing. {N, W, X} has two standing and gives -1, {X, I, W} has just the wounded hero
    // and gives 2, and {X, I, X} has none and gives -1 too.
    for (const Case& c : {Case{{N, W, X}, -1}, Case{{X, N, I}, 1}, Case{{X, I, W}, 2}, Case{{X, I, X}, -1}, Case{{N, N, N, N}, -1}}) {
        Party(c.statuses);
        EXPECT_EQ(Run("QRN.KX.Actions.GetAutomaticExtraActivationIndex", {{"ResultIndex", {{"var", "Index"}}}}), "Done");
        EXPECT_EQ(Int("Index"), c.index) << c.statuses.size();
    }
}

TEST_F(PartyActionsTest, AlliesAreGrantedToTheAssetsAndTheMissionAndWithdrawnByModelOrIndex) {
    Party({Status::Normal, Status::Normal});
    // The use count and remaining activations are those of the first ally in the list that the
    // case is about.
    struct Case {
        Json fields;
        std::vector<int> assets, mission;
        int useCount, remaining;
    };
    // With just a model, the ally goes to the assets, has unlimited uses, shown as -1, and has -1
    // activations because it is not in the mission. An ally put into the mission starts with 1
    // activation. A use count of 0 is kept as 0 and is not taken as unlimited.
    const Case cases[] = {
        {{{"AllyModel", "Ally:2"}}, {2}, {}, -1, -1},
        {{{"AllyModel", "Ally:3"}, {"AddToAssets", false}, {"AddToMission", true}, {"InfiniteUse", false}, {"UseCount", 2}}, {}, {3}, 2, 1},
        {{{"AllyModel", "Ally:1"}, {"AddToMission", true}, {"InfiniteUse", false}, {"UseCount", 0}}, {1}, {1}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        // A new party for each case; without it the allies of the previous case would still be in
        // both lists.
        Party({Status::Normal, Status::Normal});
        EXPECT_EQ(Run("QRN.KX.Actions.AddAlly", c.fields), "Done");
        EXPECT_EQ(AssetAllyIds(), c.assets);
        EXPECT_EQ(MissionAllyIds(), c.mission);
        EXPECT_EQ(TrackedAllyIds(), c.mission) << "the tracker follows the mission's allies";
        // When a case fills both lists, the mission's entry is the one examined. An ally that is
        // in the assets alone must not report itself as in the mission.
        const auto& list = c.mission.empty() ? *KX_GameData::Allies() : *KX_GameData::AlliesInMission();
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list[0]->UseCount(), c.useCount);
        EXPECT_EQ(list[0]->RemainingActivation(), c.remaining);
        EXPECT_EQ(list[0]->InMission(), !c.mission.empty());
    }
    // The elite model never carries the extension; a second asset of a model and a third ally in
    // the mission are refused by the party, and the action still finishes.
    Party({Status::Normal, Status::Normal});
    Run("QRN.KX.Actions.AddAlly", {{"AllyModel", "Ally:4"}});
    EXPECT_FALSE(KX_GameData::Allies()->back()->HasExtension());
    Run("QRN.KX.Actions.AddAlly", {{"AllyModel", "Ally:2"}});
    EXPECT_TRUE(KX_GameData::Allies()->back()->HasExtension());
    EXPECT_EQ(Run("QRN.KX.Actions.AddAlly", {{"AllyModel", "Ally:2"}}), "Done");
    EXPECT_EQ(AssetAllyIds(), (std::vector<int>{4, 2}));
    // Two allies are placed by hand to fill the mission. The AddAlly below asks for the mission
    // and, by default, the assets, so the refusal by one list can be told from the success of the
    // other.
    InMission(1);
    InMission(5);
    EXPECT_EQ(Run("QRN.KX.Actions.AddAlly", {{"AllyModel", "Ally:3"}, {"AddToMission", true}}), "Done");
    EXPECT_EQ(AssetAllyIds(), (std::vector<int>{4, 2, 3})) << "the ally joins the assets only";
    EXPECT_EQ(MissionAllyIds(), (std::vector<int>{1, 5}));
    EXPECT_EQ(Run("QRN.KX.Actions.AddAlly", Json::object()), "Done") << "without a model nothing is granted";

    // Withdrawals: an index at the count, a negative one and a model not in the mission withdraw nobody.
    for (const Json& nobody : {Json{{"ModelOrIndex", false}, {"AllyIndex", 2}}, Json{{"ModelOrIndex", false}, {"AllyIndex", -1}},
                               Json{{"ModelOrIndex", true}, {"AllyModel", "Ally:3"}}, Json{{"ModelOrIndex", true}}}) {
        // Two allies are present, so the valid indexes are 0 and 1, and 2 is the first one
        // outside. The last entry asks for a withdrawal by model but names none.
        EXPECT_EQ(Run("QRN.KX.Actions.DefeatAlly", nobody), "Done") << nobody.dump();
        EXPECT_EQ(MissionAllyIds(), (std::vector<int>{1, 5})) << nobody.dump();
    }
    // Withdrawing by model takes ally 5 from the second place, which leaves ally 1 at index 0 for
    // the withdrawal by index that follows.
    EXPECT_EQ(Run("QRN.KX.Actions.DefeatAlly", {{"ModelOrIndex", true}, {"AllyModel", "Ally:5"}}), "Done");
    EXPECT_EQ(MissionAllyIds(), std::vector<int>{1});
    EXPECT_EQ(Run("QRN.KX.Actions.DefeatAlly", {{"ModelOrIndex", false}, {"AllyIndex", 0}}), "Done");
    EXPECT_EQ(MissionAllyIds(), std::vector<int>{});
    // The mission's list is already empty at this point, but the views leave the tracker with an
    // animation. The frames let it finish before the tracker is compared.
    Step(60);
    EXPECT_EQ(TrackedAllyIds(), std::vector<int>{}) << "both views slid out";
}

TEST_F(PartyActionsTest, ItemsAreGivenTakenAndTested) {
    Party({Status::Normal, Status::Normal});
    // Two copies of the same item, so that removing one can be told from removing every item with
    // that id.
    for (int i = 0; i < 2; ++i) Run("QRN.KX.Actions.AddItemToInventory", {{"Item", "Item:8"}});
    Run("QRN.KX.Actions.AddItemToInventory", {{"Item", "Item:3"}});
    Run("QRN.KX.Actions.AddItemToInventory", Json::object());
    EXPECT_EQ(ItemIds(), (std::vector<int>{8, 8, 3}));

    const Json events{{"InInventory", "YES"}, {"NotInInventory", "NO"}};
    auto ask = [&events](const char* item) {
        Json fields = events;
        fields["Item"] = item;
        return fields;
    };
    EXPECT_EQ(Run("QRN.KX.Actions.IsItemInInventory", ask("Item:3")), "Yes");
    EXPECT_EQ(Run("QRN.KX.Actions.IsItemInInventory", ask("Item:6")), "No");

    EXPECT_EQ(Run("QRN.KX.Actions.RemoveItemFromInventory", {{"Item", "Item:8"}}), "Done");
    EXPECT_EQ(ItemIds(), (std::vector<int>{8, 3})) << "one copy";
    // The item can also be named by its plain id instead of a content reference.
    Run("QRN.KX.Actions.RemoveItemFromInventory", {{"ItemId", 3}});
    EXPECT_EQ(ItemIds(), std::vector<int>{8});
    // Nothing is removed for an unknown id, a negative one, no item at all, or an item the party
    // does not hold. The -8 is the negative of an id that is held, so it also shows that the sign
    // is not dropped.
    for (const Json& nothing : {Json{{"ItemId", 99}}, Json{{"ItemId", -8}}, Json::object(), Json{{"Item", "Item:6"}}})
        Run("QRN.KX.Actions.RemoveItemFromInventory", nothing);
    EXPECT_EQ(ItemIds(), std::vector<int>{8});
    EXPECT_EQ(Run("QRN.KX.Actions.IsItemInInventory", ask("Item:3")), "No");

    // A missing answer or item is logged and the script waits.
    _log.Clear();
    // Each run takes away exactly what its branch needs: item 8 is held but has no InInventory
    // event, item 6 is not held but has no NotInInventory event, and the last run has both events
    // but no item. The error order checked below follows from this.
    EXPECT_EQ(Run("QRN.KX.Actions.IsItemInInventory", {{"Item", "Item:8"}, {"NotInInventory", "NO"}}), "Act");
    EXPECT_EQ(Run("QRN.KX.Actions.IsItemInInventory", {{"Item", "Item:6"}, {"InInventory", "YES"}}), "Act");
    EXPECT_EQ(Run("QRN.KX.Actions.IsItemInInventory", events), "Act");
    const auto errors = _log.Errors();
    // Asserted, not just expected, because the lines below index three entries.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("InInventory event is missing!"), std::string::npos);
    EXPECT_NE(errors[1].find("NotInInventory event is missing!"), std::string::npos);
    EXPECT_NE(errors[2].find("Item cannot be null"), std::string::npos);
    _log.Clear();
}

TEST_F(PartyActionsTest, ThePlayersPickAnItemOnThePartyAssetsPageByTaps) {
    Party({Status::Normal, Status::Normal});
    // The items are put straight into the party's inventory, so this test does not depend on
    // AddItemToInventory.
    for (int id : {8, 3}) KX_GameData::GroupItems()->push_back(KX_UserCollectionManager::GetItem(id, false));
    KX_PartyAssetsPageController* page = hub->InventoryPage.Get();
    ASSERT_NE(page, nullptr);
    const Json choose{{"type", "QRN.KX.Actions.ChooseItemInInventory"},
                      {"fields", {{"StoreResult", {{"var", "Index"}}}, {"ConfirmEvent", "YES"}, {"CancelEvent", "NO"}}}};
    EXPECT_EQ(Go(Script(choose)), "Act");
    // The page gets time to open before its views are tapped. Meanwhile the script has to stay in
    // "Act", since the answer comes from the players.
    Step(30, 0.05f);
    ASSERT_TRUE(page->IsVisible());
    EXPECT_TRUE(page->IsItemSelectionMode);
    EXPECT_EQ(Int("Index"), 7) << "nothing until the page closes";
    // A reference to the page's own list, so the same name still shows the current views when the
    // page is opened again further down.
    const auto& views = page->ItemMiniViews;
    // The id is read from the view instead of being written as a number, so the test does not rely
    // on the order in which the page lays out its items.
    const int picked = views[1]->Model()->Id();
    Tap(&views[1]->Object());
    EXPECT_EQ(page->ItemSelectionId, picked);
    EXPECT_EQ(_script->Machine()->ActiveStateName(), "Act") << "a pick alone answers nothing";
    Tap(&page->WidgetConfirm->Object(), 30);
    EXPECT_FALSE(page->IsVisible());
    EXPECT_EQ(_script->Machine()->ActiveStateName(), "Yes");
    EXPECT_EQ(Int("Index"), picked);

    // Closed without a pick: the cancel answer with a negative result.
    Go(_script);
    Step(30, 0.05f);
    ASSERT_TRUE(page->IsVisible());
    // An item is selected before cancelling, so the negative result shows that cancelling discards
    // the selection.
    Tap(&views[0]->Object());
    Tap(&page->WidgetCancel->Object(), 30);
    EXPECT_EQ(_script->Machine()->ActiveStateName(), "No");
    EXPECT_LT(Int("Index"), 0);

    // With no transition for its answer the action keeps answering every frame until the state is left.
    Go(Script(Json{{"type", "QRN.KX.Actions.ChooseItemInInventory"}, {"fields", {{"StoreResult", {{"var", "Index"}}}}}}));
    Step(30, 0.05f);
    Tap(&views[0]->Object());
    // Noted before the page is confirmed, to be compared with what the action writes on closing
    // and again on later frames.
    const int first = views[0]->Model()->Id();
    Tap(&page->WidgetConfirm->Object(), 30);
    EXPECT_EQ(Int("Index"), first);
    // Overwriting the result by hand makes the repeated write visible: one frame later the item's
    // id is back in place of the 7.
    _script->Machine()->Variables().FindInt("Index")->Value = 7;
    Step();
    EXPECT_EQ(Int("Index"), first) << "written again on the next frame";
    // Leaves the action's state, after which the same overwrite must survive three frames.
    _script->Machine()->SendEvent("NEXT");
    _script->Machine()->Variables().FindInt("Index")->Value = 7;
    Step(3);
    EXPECT_EQ(Int("Index"), 7) << "not after the state was left";
}

TEST_F(PartyActionsTest, SurvivorsAreDrawnUnderTheirCriteriaAndAnsweredByTheirDialogue) {
    Party({Status::Normal}); // Kael only: survivor 7001 belongs to a played hero, 7002 does not
    auto survivor = [](int model, bool available) {
        return std::make_shared<KX_Survivor>(KX_UserCollectionManager::GetSurvivor(model, false), available);
    };
    // A reference to the game's own list, so assigning to it changes what the actions see. The
    // results below are positions in this list, not model ids.
    auto& survivors = *KX_GameData::Survivors();
    // 0 available+hero, 1 available, 2 hero, 3 neither, 4 empty, 5 hero.
    survivors = {survivor(7001, true), survivor(7002, true), survivor(7001, false), survivor(7002, false), nullptr, survivor(7001, false)};

    // The draws are compared along with the index, because their ranges show how many survivors
    // passed the criteria.
    struct Random {
        Json fields;
        std::vector<double> answers;
        int index;
        std::vector<std::string> draws;
    };
    // Without criteria the candidates are positions 0, 1, 2, 3 and 5, as the empty entry is left
    // out, so the draw is among five. Asking for a played hero leaves 0, 2 and 5, and answer 2
    // picks position 5. Unavailable and without a hero leaves just position 3, which is taken
    // without a draw.
    const Random random[] = {
        {Json::object(), {3}, 3, {"[0,5)=3"}},
        {{{"AvailabilityMatters", true}, {"Availability", true}}, {1}, 1, {"[0,2)=1"}},
        {{{"AvailabilityMatters", true}, {"Availability", false}, {"HeroAssociatedMatters", true}, {"HeroAssociated", false}}, {}, 3, {}},
        {{{"HeroAssociatedMatters", true}, {"HeroAssociated", true}}, {2}, 5, {"[0,3)=2"}},
    };
    for (const Random& c : random) {
        SCOPED_TRACE(c.fields.dump());
        TestSupport::ScriptedRandom scripted;
        for (double a : c.answers) scripted.Push(a);
        Json fields = c.fields;
        fields["SurvivorIndex"] = {{"var", "Index"}};
        EXPECT_EQ(Run("QRN.KX.Actions.GetRandomSurvivor", fields), "Done");
        EXPECT_EQ(Int("Index"), c.index);
        EXPECT_EQ(Draws(scripted), c.draws);
    }

    struct Multiple {
        Json fields;
        std::vector<double> answers;
        std::vector<int> slots;
        std::vector<std::string> draws;
    };
    // All the criteria together match a single survivor, position 0, which is too few for three
    // slots.
    const Json exact{{"AvailabilityMatters", true}, {"Availability", true}, {"HeroAssociatedMatters", true}, {"HeroAssociated", true}};
    auto with = [](Json base, const Json& more) {
        base.update(more);
        return base;
    };
    // The first slots go to full matches, and each pick leaves the pool. In the first case 0 is
    // drawn from [0,1), then the hero criterion leaves 2 and 5: answer 1 gives 5, then 2 remains.
    // With nothing required the second pool is 1, 2, 3 and 5, where answer 3 gives 5 and answer 0
    // then gives 1. Unlike GetRandomSurvivor, a pool of one still costs a draw.
    const Multiple multiple[] = {
        // One survivor matches everything; the hero criterion alone fills the rest, never repeating.
        {with(exact, {{"HeroAssociatedRequired", true}}), {0, 1, 0}, {0, 5, 2}, {"[0,1)=0", "[0,2)=1", "[0,1)=0"}},
        // Both required: nothing else may fill the slots.
        {with(exact, {{"HeroAssociatedRequired", true}, {"AvailabilityRequired", true}}), {0}, {0, -1, -1}, {"[0,1)=0"}},
        // Nothing required: any survivor but the one chosen.
        {exact, {0, 3, 0}, {0, 5, 1}, {"[0,1)=0", "[0,4)=3", "[0,3)=0"}},
        // Enough matches: no second round.
        {Json::object(), {4, 0, 0}, {5, 0, 1}, {"[0,5)=4", "[0,4)=0", "[0,3)=0"}},
    };
    for (const Multiple& c : multiple) {
        SCOPED_TRACE(c.fields.dump());
        TestSupport::ScriptedRandom scripted;
        for (double a : c.answers) scripted.Push(a);
        Json fields = c.fields;
        // The number of variables sets how many survivors are wanted. They start at 9, so a -1 in
        // the result was written by the action for a slot it could not fill.
        fields["SurvivorIndexes"] = {{{"var", "S0"}}, {{"var", "S1"}}, {{"var", "S2"}}};
        EXPECT_EQ(Run("QRN.KX.Actions.GetMultipleSurvivors", fields), "Done");
        EXPECT_EQ((std::vector<int>{Int("S0"), Int("S1"), Int("S2")}), c.slots);
        EXPECT_EQ(Draws(scripted), c.draws);
    }

    // Availability: set for a survivor, nothing for an empty entry or an index outside the list.
    for (int index : {1, 4, 6, -1}) Run("QRN.KX.Actions.SetSurvivorAvailability", {{"SurvivorIndex", index}, {"Availability", false}});
    // The list has six entries, so index 6 is the first past the end and 4 is the empty one.
    // Position 0 staying available shows that a bad index is not pulled back into the list.
    EXPECT_FALSE(survivors[1]->Available());
    EXPECT_TRUE(survivors[0]->Available());

    struct Dialogue {
        int survivor, entry;
        const char* key;
    };
    // A missing dialogue entry (1 or -1), the empty survivor at 4 and position 9 outside the list
    // all leave the key as it was, and the action still finishes.
    for (const Dialogue& c : {Dialogue{0, 0, "CAM_1_SURVIVOR_1_A"}, Dialogue{1, 0, "CAM_1_SURVIVOR_2_B"}, Dialogue{0, 1, "unchanged"},
                              Dialogue{4, 0, "unchanged"}, Dialogue{9, 0, "unchanged"}, Dialogue{0, -1, "unchanged"}}) {
        EXPECT_EQ(Run("QRN.KX.Actions.GetSurvivorDialogue",
                      {{"SurvivorIndex", c.survivor}, {"DialogueIndex", c.entry}, {"DialogueResultKey", {{"var", "Key"}}}}),
                  "Done");
        EXPECT_EQ(String("Key"), c.key) << c.survivor << " " << c.entry;
    }

    // Nobody to match: -1, with no draw.
    TestSupport::ScriptedRandom scripted;
    // One unavailable survivor and one empty entry: asking for an available one leaves no
    // candidates.
    survivors = {survivor(7002, false), nullptr};
    Run("QRN.KX.Actions.GetRandomSurvivor", {{"SurvivorIndex", {{"var", "Index"}}}, {"AvailabilityMatters", true}, {"Availability", true}});
    EXPECT_EQ(Int("Index"), -1);
    EXPECT_TRUE(scripted.Calls().empty());
}

TEST_F(PartyActionsTest, ValidationTextsNameTheFirstProblem) {
    // An empty text stands for fields that must pass validation without a message.
    struct Case {
        const char* type;
        Json fields;
        std::string text;
    };
    // The order of the checks matters when several things are wrong. An AddAlly with no
    // destination and a use count of -1 reports the destination, and the count is reported once a
    // destination is there. A count of 0 is accepted if the ally also joins the mission, and with
    // unlimited use even -3 is ignored.
    const Case cases[] = {
        {"QRN.KX.Actions.GiveExtraActivation", {{"ExtraActivationsCount", -1}}, "Extra activations count cannot be negative."},
        {"QRN.KX.Actions.GiveExtraActivation", {{"ExtraActivationsCount", 0}}, ""},
        {"QRN.KX.Actions.AddAlly", {{"AddToAssets", false}}, "A valid Ally Model is required."},
        {"QRN.KX.Actions.AddAlly", {{"AllyModel", "Ally:1"}, {"AddToAssets", false}, {"InfiniteUse", false}, {"UseCount", -1}},
         "Ally must be added to the party assets, the mission or both"},
        {"QRN.KX.Actions.AddAlly", {{"AllyModel", "Ally:1"}, {"InfiniteUse", false}, {"UseCount", -1}}, "Use Count must be equal or higher to 0."},
        {"QRN.KX.Actions.AddAlly", {{"AllyModel", "Ally:1"}, {"InfiniteUse", false}}, "If you set the use count to 0, you should also add it to the mission"},
        {"QRN.KX.Actions.AddAlly", {{"AllyModel", "Ally:1"}, {"InfiniteUse", false}, {"AddToMission", true}}, ""},
        {"QRN.KX.Actions.AddAlly", {{"AllyModel", "Ally:1"}, {"UseCount", -3}}, ""},
        {"QRN.KX.Actions.IsItemInInventory", Json::object(), "Item cannot be null"},
        {"QRN.KX.Actions.SetSurvivorAvailability", {{"SurvivorIndex", -1}}, "A valid Survivor Index is required."},
        {"QRN.KX.Actions.GetSurvivorDialogue", {{"SurvivorIndex", -1}}, ""},
        {"QRN.KX.Actions.GetMultipleSurvivors", Json::object(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.fields.dump());
        // A minimal machine with an empty action as a placeholder, which the next line replaces
        // with the action of the case.
        Json def = Json::parse(R"({"name": "Quest", "states": [{"name": "S", "actions": [{}]}]})");
        def["states"][0]["actions"][0] = {{"type", c.type}, {"fields", c.fields}};
        QRN::KX::Actions::MachineCheckResult result = QRN::KX::Actions::CheckMachine(def, "Fsm/Party");
        // The streamed part is evaluated only when the assertion fails, so errors[0] is not
        // touched while the list is empty.
        ASSERT_TRUE(result.Ok()) << result.errors[0];
        if (c.text.empty()) {
            EXPECT_TRUE(result.validation.empty()) << result.validation[0];
        } else {
            ASSERT_EQ(result.validation.size(), 1u);
            // The message starts with where the action stands: the source label given to
            // CheckMachine, then machine, state, action number and type. The raw string ends at
            // its )" and so includes the opening bracket before the type.
            EXPECT_EQ(result.validation[0], R"(Fsm/Party machine "Quest" state "S" action 0 ()" + std::string(c.type) + "): " + c.text);
        }
    }
}
