// Random deployment on small missions: budgets, weights, spawn points, reinforcement prompts, the
// roulette and the colour choice; the players answer through taps on the dialog.

#include <gtest/gtest.h>

#include "DeploymentTestSupport.h"
#include "actions/deployment/SpawnRandomGroups.h"

using namespace DeploymentTests;
using Platform::Json;

namespace {

// The deployment tests set the budget with SetThreat, script the random answers, build a quest
// with FixedQuest for one spawn point or with Quest for several, and send GO. The action draws a
// group, pays for it from the budget and shows a message, which must be answered before the quest
// goes on. What is left of the budget is read back with Threat. The random script has to be in
// place before GO, because draws can already fall on entry.
class SpawnRandomGroupsTest : public DeploymentTest {
protected:
    // Continues past every message until the quest's deployment has finished.
    void PlayOut(Platform::StateMachineComponent* quest, int messages) {
        // The count has to match the messages shown: with one too few a dialog stays open and the
        // quest does not reach "Done".
        for (int i = 0; i < messages; ++i) Continue();
        Step(4, 0.05f);
        EXPECT_EQ(quest->Machine()->ActiveStateName(), "Done");
    }
};

} // namespace

// Each group weighs what it costs, 3 and 4, and a draw runs from 1 to the sum of the weights that
// can still be taken. With a budget of 7 that is [1,8). A draw of 1 takes the group of 3; it is
// then in play, so the 4 left go to the other group in the range [1,5). A draw of 7 takes the
// group of 4 first, and the 3 left pay for the other in [1,4).
TEST_F(SpawnRandomGroupsTest, TheBudgetIsSpentOnGroupsThatFitAndTheRestWrittenBack) {
    struct Case {
        const char* name;
        float threat, campaignThreat;
        int pointThreat;
        Json fields;
        std::vector<double> answers;
        std::vector<int> deployed; // model ids in order
        float threatAfter;
        // Range and answer of each draw, in order: "[1,8)=7" is a 7 drawn from 1 to 7.
        std::vector<std::string> draws;
    };
    // In the campaign case 2 + 1.25 + 4 = 7.25 pays for 3 and 4 and leaves 0.25. In the override
    // case 4 counts in place of the point's 9: both groups fit, the draw of 4 falls on the second,
    // and nothing is left.
    const std::vector<Case> cases = {
        {"two groups use up the budget", 7, 0, 0, Json::object(), {1, 1}, {9011, 9021}, 0, {"[1,8)=1", "[1,5)=1"}},
        {"the draw decides the order", 7, 0, 0, Json::object(), {7, 3}, {9021, 9011}, 0, {"[1,8)=7", "[1,4)=3"}},
        {"a limit of one group", 10, 0, 0, Json{{"SpawningLimit", 1}}, {1}, {9011}, 7, {"[1,8)=1"}},
        // 3.25 for the first lists (only the group of 3 fits), then the spawn point's 4 is added.
        {"campaign threat and the spawn point's threat", 2, 1.25f, 4, Json{{"IncludeCampaignThreat", true}}, {1, 1},
         {9011, 9021}, 0.25f, {"[1,4)=1", "[1,5)=1"}},
        {"the action's threat replaces the spawn point's", 0, 0, 9, Json{{"OverrideSpawnPointThreat", true}, {"DefaultThreat", 4}},
         {4}, {9021}, 0, {"[1,8)=4"}},
        {"nothing fits: the budget stays", 2, 0, 0, Json::object(), {}, {}, 2, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestType raiders(1, 1, 3, 1), hounds(2, 2, 4, 2);
        KX_EnemyGroupModel* a = raiders.Card(9011);
        KX_EnemyGroupModel* b = hounds.Card(9021);
        // Emptied so that this case's two cards are the only ones to draw from; the expected
        // ranges depend on it.
        KX_UserCollectionManager::GetEnemyGroups(true).clear();
        Own({a, b});
        // The case before destroyed its group objects but left their entries in the list. They
        // have to go before the action looks for models in play.
        mission->EnemiesInPlay.clear();
        SetThreat(k.threat, k.campaignThreat);
        TestSupport::ScriptedRandom random;
        for (double v : k.answers) random.Push(v);
        auto* quest = FixedQuest(Point("Spawn", k.pointThreat), k.fields);
        quest->Machine()->SendEvent("GO");
        // Each deployed group brings one message, so the length of the expected list is also the
        // number of messages to continue past.
        PlayOut(quest, static_cast<int>(k.deployed.size()));
        std::vector<int> ids;
        for (auto* m : InPlay()) ids.push_back(m->Id());
        EXPECT_EQ(ids, k.deployed);
        EXPECT_FLOAT_EQ(Threat(), k.threatAfter);
        EXPECT_EQ(Draws(random), k.draws);
        EXPECT_EQ(random.Unscripted(), 0);
        EXPECT_FALSE(DialogOpen());
        for (auto& g : mission->EnemiesInPlay) Platform::DestroyImmediate(g->ObjectPtr());
        Platform::DestroyImmediate(questObject);
    }
}

// Weights 3 and 4 in list order: r 1..3 draws the first, 4..7 the second.
TEST_F(SpawnRandomGroupsTest, TheWeightedDrawWalksTheListInOrder) {
    TestType raiders(1, 1, 3, 1), hounds(2, 2, 4, 2);
    KX_EnemyGroupModel* a = raiders.Card(9011);
    KX_EnemyGroupModel* b = hounds.Card(9021);
    Own({a, b});
    // A budget of 7 lets both groups fit and the limit of one ends the action after a single draw,
    // so each r tests one slot: 3 is the last that belongs to the first group, 4 the first that
    // belongs to the second.
    for (int r = 1; r <= 7; ++r) {
        SCOPED_TRACE(r);
        // Set again on each pass, since the pass before has paid for a group from it.
        SetThreat(7);
        TestSupport::ScriptedRandom random({static_cast<double>(r)});
        auto* quest = FixedQuest(Point("Spawn"), Json{{"SpawningLimit", 1}});
        quest->Machine()->SendEvent("GO");
        PlayOut(quest, 1);
        ASSERT_EQ(InPlay().size(), 1u);
        EXPECT_EQ(InPlay()[0], r <= 3 ? a : b);
        for (auto& g : mission->EnemiesInPlay) Platform::DestroyImmediate(g->ObjectPtr());
        mission->EnemiesInPlay.clear();
        Platform::DestroyImmediate(questObject);
    }
}

// A budget of 9 could pay for the group of 3 as well, which would make the range [1,15). With the
// floor at 5 only the weights 5 and 6 count, the draw of 11 is the last slot of the group of 6,
// and 9 - 6 leaves 3.
TEST_F(SpawnRandomGroupsTest, TheMissionsFloorKeepsSmallGroupsOut) {
    TestType small(1, 1, 3, 1), middle(2, 1, 5, 3), large(3, 2, 6, 3);
    Own({small.Card(9011), middle.Card(9021), large.Card(9031)});
    missionModel.RandomGroupThreatFloor = 5;
    SetThreat(9);
    TestSupport::ScriptedRandom random({11});
    auto* quest = FixedQuest(Point("Spawn"), Json{{"SpawningLimit", 1}});
    quest->Machine()->SendEvent("GO");
    PlayOut(quest, 1);
    EXPECT_EQ(Draws(random), std::vector<std::string>{"[1,12)=11"}) << "weights 5 and 6; the group of 3 is not eligible";
    ASSERT_EQ(InPlay().size(), 1u);
    EXPECT_EQ(InPlay()[0]->Id(), 9031);
    EXPECT_FLOAT_EQ(Threat(), 3);
}

// The budget of 6 and the default threat of 2 make 8, which pays for four groups of 2 at three
// spawn points. It takes four cards, because a card in play does not give a second group. A point
// may take one group until all three have been used; then the rights are given back and the fourth
// group can go to North again.
TEST_F(SpawnRandomGroupsTest, RandomSpawnPointsEachTakeOneGroupUntilTheirRightsAreReset) {
    TestType t1(1, 1, 2, 1, 4), t2(2, 1, 2, 1, 4), t3(3, 1, 2, 1, 4);
    KX_EnemyGroupModel* m[] = {t1.Card(9011), t2.Card(9021), t3.Card(9031), t1.Card(9012)};
    Own({m[0], m[1], m[2], m[3]});
    std::vector<KX_EnemySpawnPoint*> points = {Point("North"), Point("East"), Point("South")};
    SetThreat(6);
    // Spawn point start index, then the weighted draw, per group; the fourth finds every right used.
    TestSupport::ScriptedRandom random({0, 1, 0, 1, 0, 1, 0, 1, 0});
    Json fields{{"RandomSpawnPoints", true}, {"IncludeCampaignThreat", false}, {"DefaultThreat", 2},
                {"SpawnPoints", Json::array({{{"var", "P0"}}, {{"var", "P1"}}, {{"var", "P2"}}})}};
    auto* quest = Quest(fields, points);
    quest->Machine()->SendEvent("GO");
    PlayOut(quest, 4);
    ASSERT_EQ(mission->EnemiesInPlay.size(), 4u);
    std::vector<KX_EnemySpawnPoint*> used;
    // The list is in order of deployment, so an index here is also the turn in which the group was
    // drawn.
    for (auto& g : mission->EnemiesInPlay) used.push_back(g->SpawnPoint.Get());
    EXPECT_EQ(used[0], points[0]);
    EXPECT_EQ(used[1], points[1]) << "North has used its right: the walk goes on";
    EXPECT_EQ(used[2], points[2]);
    EXPECT_EQ(used[3], points[0]) << "all rights used: given back before the fourth";
    for (auto* p : points) EXPECT_TRUE(p->CanSpawn()) << "rights given back at the end";
    EXPECT_EQ(points[0]->RandomSelectedGroup(), mission->EnemiesInPlay[3].Get()) << "a spawn point names the group drawn last for it";
    EXPECT_EQ(points[1]->RandomSelectedGroup(), mission->EnemiesInPlay[1].Get());
    EXPECT_FLOAT_EQ(Threat(), 0);
}

// Both groups, 3 and 2, lie below the floor of 5. With the floor kept nothing is eligible, no
// message appears and the 9 stay in the budget. With SpendAsMuchThreatAsPossible the search is
// repeated without the floor, and one group is deployed.
TEST_F(SpawnRandomGroupsTest, BelowTheFloorOnlySpendingAsMuchAsPossibleDeploys) {
    for (bool spend : {true, false}) {
        SCOPED_TRACE(spend ? "spend as much as possible" : "keep the floor");
        TestType small(1, 1, 3, 1), smaller(2, 1, 2, 1);
        KX_UserCollectionManager::GetEnemyGroups(true).clear();
        Own({small.Card(9011), smaller.Card(9021)});
        missionModel.RandomGroupThreatFloor = 5;
        SetThreat(9);
        TestSupport::ScriptedRandom random({0, 0, 1});
        Json fields{{"RandomSpawnPoints", true}, {"IncludeCampaignThreat", false}, {"SpendAsMuchThreatAsPossible", spend},
                    {"SpawningLimit", 1}, {"SpawnPoints", Json::array({{{"var", "P0"}}})}};
        auto* quest = Quest(fields, {Point("Only")});
        quest->Machine()->SendEvent("GO");
        PlayOut(quest, spend ? 1 : 0);
        if (spend) {
            // Two spawn point walks (with and without the floor), then both ids set aside and put back
            // in the order they were set aside (last first): weights 2 and 3.
            EXPECT_EQ(Draws(random), (std::vector<std::string>{"[0,1)=0", "[0,1)=0", "[1,6)=1"}));
            ASSERT_EQ(InPlay().size(), 1u);
            // Put back last first, the list reads 9021 with weight 2, then 9011 with weight 3, so
            // a draw of 1 takes 9021. In the order of the collection the same draw would have
            // taken 9011.
            EXPECT_EQ(InPlay()[0]->Id(), 9021);
        } else {
            EXPECT_TRUE(InPlay().empty());
            EXPECT_FLOAT_EQ(Threat(), 9) << "the budget written back unchanged";
        }
        for (auto& g : mission->EnemiesInPlay) Platform::DestroyImmediate(g->ObjectPtr());
        mission->EnemiesInPlay.clear();
        Platform::DestroyImmediate(questObject);
    }
}

// The players say how many figures still stand and the action fills the group up. At unit threat 2
// with one standing, two are added for 6 - 2 = 4: the budget falls from 8 to 4 and the estimate
// rises to 6. At unit threat 3 and group threat 8 the gap is 8 - 3 = 5, so two figures are added
// but 5 is paid, not 6. With all three standing nothing is paid, and the estimate is corrected
// from 2 to 3 * 2 = 6.
TEST_F(SpawnRandomGroupsTest, AGroupInPlayIsReinforcedByTheNumberOfFiguresThePlayersTap) {
    struct Case {
        const char* name;
        float unit, group;
        int figures;
        int answer;
        float budgetAfter;
        float estimatedAfter;
        const char* message; // null: no message, the loop goes on
    };
    const Case cases[] = {
        {"one of three standing: two are added", 2, 6, 3, 1, 4, 6, "Reinforcements: add 2 Raiders (Regular) to their group on the board."},
        {"a high-threat model rounds up", 3, 8, 3, 1, 3, 8, "Reinforcements: add 2 Raiders (Regular) to their group on the board."},
        {"all standing: nothing is spent or shown", 2, 6, 3, 3, 8, 6, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestType raiders(1, k.unit, k.group, k.figures);
        KX_EnemyGroupModel* model = raiders.Card(9011);
        Own({model});
        mission->EnemiesInPlay.clear();
        // Created and added to the tracker by hand, so that the action finds the model in play and
        // asks about it instead of deploying it.
        KX_EnemyGroup* group = KX_Mission::SpawnGroup(model);
        group->AddToTracker(false);
        group->SetEstimatedThreat(k.unit); // reduced to one figure, as attrition leaves it
        SetThreat(8);
        TestSupport::ScriptedRandom random;
        auto* quest = FixedQuest(Point("Spawn"), Json{{"SpawningLimit", 1}});
        quest->Machine()->SendEvent("GO");
        ASSERT_TRUE(WaitForDialog());
        EXPECT_EQ(DialogText(), "How many Raiders (Regular) stand on the board?");
        Answer(k.answer);
        if (k.message) {
            ASSERT_TRUE(WaitForDialog());
            EXPECT_EQ(DialogText(), k.message);
            Tap(&Buttons()->_buttonNext->Object());
        }
        // The case without a message has nothing to tap and just needs time for the loop to end.
        Step(20, 0.05f);
        EXPECT_EQ(quest->Machine()->ActiveStateName(), "Done");
        EXPECT_FLOAT_EQ(group->EstimatedThreat(), k.estimatedAfter);
        EXPECT_FLOAT_EQ(Threat(), k.budgetAfter);
        EXPECT_EQ(mission->EnemiesInPlay.size(), 1u) << "no new group: the only model is in play";
        EXPECT_TRUE(random.Calls().empty()) << "one candidate: no draw";
        Platform::DestroyImmediate(group->ObjectPtr());
        Platform::DestroyImmediate(questObject);
    }
}

// A model whose single figure is its whole group threat adds nothing when reinforced: it is asked
// about once per entry, not for ever.
TEST_F(SpawnRandomGroupsTest, AReinforcementThatAddsNoThreatIsNotOfferedAgain) {
    // Figure and group both cost 4, so with one figure standing the gap is 4 - 4 = 0. The message
    // is shown, yet neither the budget of 5 nor the estimate of 4 moves. Nothing in the numbers
    // would therefore keep the loop from asking again, and this quest sets no spawning limit to
    // end it.
    TestType odd(1, 4, 4, 2);
    KX_EnemyGroupModel* model = odd.Card(9011);
    Own({model});
    KX_EnemyGroup* group = KX_Mission::SpawnGroup(model);
    group->AddToTracker(false);
    group->SetEstimatedThreat(4);
    SetThreat(5);
    auto* quest = FixedQuest(Point("Spawn"));
    quest->Machine()->SendEvent("GO");
    Answer(1);
    ASSERT_TRUE(WaitForDialog());
    Tap(&Buttons()->_buttonNext->Object());
    // Two seconds, long enough for a second prompt to show itself if the loop offered one.
    Step(40, 0.05f);
    EXPECT_FALSE(DialogOpen()) << "no second prompt";
    EXPECT_EQ(quest->Machine()->ActiveStateName(), "Done");
    EXPECT_FLOAT_EQ(Threat(), 5);
}

// Follows one deployment through its stages. The flag is up as soon as GO is sent, the icon spins
// at the spawn point, the group joins the tracker when its view flies there, and by the time the
// dialog opens the flag is down and the icon gone. Two types give the roulette something to spin
// over; the draw of 1 settles on the raiders.
TEST_F(SpawnRandomGroupsTest, TheRouletteRefusesTapsWhileItRunsAndSpinsOverTheTypesIcons) {
    auto* bundled = KX_UserCollectionManager::GetEnemyGroups(false).front();
    ASSERT_TRUE(bundled && bundled->EnemyType);
    // Borrowed from a bundled group, so that one type has an icon path taken from the content. The
    // other type gets a path made up from it.
    const std::string iconPath = bundled->EnemyType->Icon.Path;
    TestType raiders(1, 1, 3, 1), hounds(2, 1, 3, 1);
    raiders.type.Icon = QRN::Common::RuntimeSprite(iconPath);
    hounds.type.Icon = QRN::Common::RuntimeSprite(iconPath + "_missing");
    Own({raiders.Card(9011), hounds.Card(9021)});
    SetThreat(3);
    TestSupport::ScriptedRandom random({1});
    auto* quest = FixedQuest(Point("Spawn"));
    quest->Machine()->SendEvent("GO");
    // Checked before a single step has run: taps have to be refused from the moment GO is sent.
    EXPECT_TRUE(hub->IsSpawnRandomAnimating);
    EXPECT_TRUE(hub->IsShowingMessage()) << "taps on the board and the trackers are refused";
    Platform::SceneObject* roulette = nullptr;
    Step(8, 0.05f);
    roulette = Platform::Runtime::Current()->Find("Spawn/RouletteTemp");
    ASSERT_NE(roulette, nullptr) << "the icon spins at the spawn point";
    KX_EnemyGroup* group = mission->EnemiesInPlay.empty() ? nullptr : mission->EnemiesInPlay[0].Get();
    EXPECT_EQ(group, nullptr) << "the group joins the tracker only when its view flies";
    ASSERT_TRUE(WaitForDialog());
    EXPECT_FALSE(hub->IsSpawnRandomAnimating);
    EXPECT_EQ(Platform::Runtime::Current()->Find("Spawn/RouletteTemp"), nullptr);
    ASSERT_EQ(mission->EnemiesInPlay.size(), 1u);
    KX_EnemyMiniView* view = hub->EnemyMenu->GetMiniView(mission->EnemiesInPlay[0].Get());
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->Image->Alpha(), 1.0f) << "opaque once the flight has ended";
    // One figure per group gives the singular "a Raider"; the groups of three in the colour tests
    // read "Raiders".
    EXPECT_EQ(DialogText(), "New enemies: place a Raider (Regular) on the marked spot.");
    Tap(&Buttons()->_buttonNext->Object());
    Step(10, 0.05f);
    EXPECT_EQ(quest->Machine()->ActiveStateName(), "Done");
}

// The quest is cut off in the middle of the spin, so the action does not get to the end of its
// roulette, where the flag would normally come down. Leaving has to clear it on both ways out, or
// the board and the trackers would go on refusing taps.
TEST_F(SpawnRandomGroupsTest, TheRouletteFlagIsClearedWhenTheMachinesObjectGoesMidway) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        TestType raiders(1, 1, 3, 1);
        Own({raiders.Card(9011)});
        SetThreat(3);
        auto* quest = FixedQuest(Point("Spawn"));
        quest->Machine()->SendEvent("GO");
        // A quarter of a second in, still within the spin: the roulette test finds the icon
        // turning after 0.4 seconds.
        Step(5, 0.05f);
        ASSERT_TRUE(hub->IsSpawnRandomAnimating);
        if (destroy) {
            Platform::Destroy(questObject);
        } else {
            questObject->SetActive(false);
        }
        Step(2, 0.05f);
        EXPECT_FALSE(hub->IsSpawnRandomAnimating) << "taps are taken again";
        EXPECT_FALSE(hub->IsShowingMessage());
        EXPECT_EQ(Platform::Runtime::Current()->Find("Spawn/RouletteTemp"), nullptr) << "its objects go with it";
        // The object that was only switched off still exists and is removed by hand; the other one
        // has already been destroyed.
        if (!destroy) Platform::DestroyImmediate(questObject);
        mission->EnemiesInPlay.clear();
    }
}

// The buttons offer the colours that are still free, in a fixed order, so one button can stand for
// different colours. The first group is offered gray, black, purple, blue, and button 2 is purple.
// With purple held by that group the second is offered gray, black, blue, and button 2 is blue.
TEST_F(SpawnRandomGroupsTest, TheColourChoiceOffersTheColoursOtherGroupsOfTheTypeLeave) {
    TestType raiders(1, 1, 3, 3, 6);
    KX_EnemyGroupModel* first = raiders.Card(9011, GroupRank::First);
    KX_EnemyGroupModel* second = raiders.Card(9012, GroupRank::Second);
    Own({first, second});
    // Pays for exactly two groups of 3, one for each card.
    SetThreat(6);
    TestSupport::ScriptedRandom random({1, 1});
    auto* quest = FixedQuest(Point("Spawn"));
    quest->Machine()->SendEvent("GO");
    ASSERT_TRUE(WaitForDialog());
    EXPECT_EQ(DialogText(), "New enemies: place Raiders (Regular) on the marked spot. Pick the colour of their bases below.");
    KX_EnemyGroup* a = mission->EnemiesInPlay.at(0).Get();
    EXPECT_EQ(a->GroupColor(), KX_EnemyGroupModel::ColorGray) << "the first free colour";
    Tap(&Buttons()->_colorButtons[2]->Object());
    EXPECT_EQ(a->GroupColor(), KX_EnemyGroupModel::ColorPurple) << "the tap changes the group's colour";
    // Confirming closes the first group's choice; the dialog awaited next belongs to the second
    // group.
    Tap(&Buttons()->_buttonConfirmColorPick->Object());
    ASSERT_TRUE(WaitForDialog());
    KX_EnemyGroup* b = mission->EnemiesInPlay.at(1).Get();
    EXPECT_EQ(b->GroupColor(), KX_EnemyGroupModel::ColorGray) << "gray is free again: the first group took purple";
    Tap(&Buttons()->_colorButtons[2]->Object());
    EXPECT_EQ(b->GroupColor(), KX_EnemyGroupModel::ColorBlue) << "gray, black, blue are left";
    Tap(&Buttons()->_buttonConfirmColorPick->Object());
    Step(20, 0.05f);
    EXPECT_EQ(quest->Machine()->ActiveStateName(), "Done");
}

// Every colour held by other groups of the type: the group keeps its default colour and the
// message is the normal one.
TEST_F(SpawnRandomGroupsTest, WithEveryColourTakenTheGroupKeepsItsOwnAndTheMessageIsPlain) {
    TestType raiders(1, 1, 3, 3, 9);
    KX_EnemyGroupModel* cards[5];
    for (int i = 0; i < 5; ++i) cards[i] = raiders.Card(9011 + i, GroupRank::First);
    // Just the fifth card is handed over for drawing. The other four serve to occupy the colours.
    Own({cards[4]});
    const Platform::Color taken[] = {KX_EnemyGroupModel::ColorGray, KX_EnemyGroupModel::ColorBlack, KX_EnemyGroupModel::ColorPurple,
                                     KX_EnemyGroupModel::ColorBlue};
    // One group of the type for each of the four colours, so none is free when the fifth group
    // arrives.
    for (int i = 0; i < 4; ++i) {
        KX_EnemyGroup* g = KX_Mission::SpawnGroup(cards[i]);
        g->SetGroupColor(taken[i]);
        g->AddToTracker(false);
        g->SetEstimatedThreat(3); // full: not reinforced
    }
    SetThreat(3);
    TestSupport::ScriptedRandom random({1});
    auto* quest = FixedQuest(Point("Spawn"), Json{{"ExcludeReinforcement", true}});
    quest->Machine()->SendEvent("GO");
    ASSERT_TRUE(WaitForDialog());
    EXPECT_EQ(DialogText(), "New enemies: place Raiders (Regular) on the marked spot.");
    EXPECT_TRUE(Buttons()->_buttonNext->Object().ActiveInHierarchy()) << "a plain message with its continue button";
    // A new group is appended, so it stands last, behind the four set up above.
    KX_EnemyGroup* added = mission->EnemiesInPlay.back().Get();
    EXPECT_EQ(added->Model, cards[4]);
    Tap(&Buttons()->_buttonNext->Object());
    Step(10, 0.05f);
    EXPECT_EQ(quest->Machine()->ActiveStateName(), "Done");
    // A second group from the same card, given no colour, is the measure of the default. It is
    // created after the quest has ended and so has no part in the choice.
    KX_EnemyGroup* untouched = KX_Mission::SpawnGroup(cards[4]);
    EXPECT_TRUE(added->GroupColor() == untouched->GroupColor()) << "its own default colour";
    EXPECT_EQ(added->GetColorKey(), untouched->GetColorKey());
}

// The lookup fails in three ways: the field is left empty, it holds an object without the
// component, or random mode has no list. Each time the action logs its error and finishes inside
// SendEvent, with no step in between.
TEST_F(SpawnRandomGroupsTest, MissingSpawnPointsAreReportedAndTheActionFinishes) {
    struct Case {
        const char* name;
        Json fields;
        const char* error;
    };
    const Case cases[] = {
        {"no spawn point", Json::object(), "No spawn point associated with this action!"},
        {"an object without a spawn point", Json{{"SpawnPoint", {{"var", "P0"}}}}, "No spawn point associated with this action!"},
        {"random mode without a list", Json{{"RandomSpawnPoints", true}}, "No spawn points associated with this action!"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        _log.Clear();
        SetThreat(4);
        auto* quest = Quest(k.fields, {Point("Plain")});
        // The quest is built with a real spawn point for P0, which this case swaps for a bare
        // object. The other cases do not refer to P0 in their fields.
        if (k.fields.contains("SpawnPoint")) {
            Platform::SceneObject* plain = Platform::SceneObject::Create("NotAPoint");
            quest->Machine()->Variables().FindObject("P0")->Value.Reset(plain);
        }
        quest->Machine()->SendEvent("GO");
        EXPECT_EQ(quest->Machine()->ActiveStateName(), "Done");
        EXPECT_TRUE(_log.Contains(k.error));
        EXPECT_FLOAT_EQ(Threat(), 4) << "the budget is not touched";
        Platform::DestroyImmediate(questObject);
    }
}

// The checks run in order and the first failure is the one returned. With both values at -1 only
// the threat is named; once it is 0, which is accepted, the limit is reported.
TEST_F(SpawnRandomGroupsTest, ValidationTexts) {
    auto* quest = FixedQuest(Point("Spawn"), Json{{"DefaultThreat", -1}, {"SpawningLimit", -1}});
    // These quests keep the action in a state called "Deploy", where the single-action tests use
    // "Act".
    auto* action = dynamic_cast<QRN::KX::Actions::SpawnRandomGroups*>(quest->Machine()->GetState("Deploy")->Actions()[0].get());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Validate(), "Default Threat can not be negative.");
    action->DefaultThreat.SetConstant(0);
    EXPECT_EQ(action->Validate(), "Spawning limit can not be negative.");
    action->SpawningLimit.SetConstant(2);
    EXPECT_EQ(action->Validate(), "");
}
