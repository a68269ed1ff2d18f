// The round flow: the party's activations per round for each party size, the rotating extra
// activation, the end of round (peril, timers, counter, log line, save, "ROUND_START"), the
// withdrawn hero's unused activation, losing when nobody is left standing, and the skip flags.

#include <gtest/gtest.h>

#include "content/KX_SaveLoader.h"
#include "engine/EnemyActivationTestSupport.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/KX_EnemyInfoDialog.h"
#include "engine/KX_NewRoundVisual.h"
#include "engine/KX_StoryEventManager.h"
#include "engine/MissionTestSupport.h"
#include "ingame/KX_UI_Game.h"
#include "platform/system/FileSystem.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Tweens.h"

using namespace MissionTests;

namespace {

class RoundFlowTest : public MissionTest {
protected:
    // Every activation the party may take now, seat by seat, as the players tap them; the seats
    // that activated, in order.
    std::vector<int> ActivateAll() {
        std::vector<int> seats;
        // Passes over the seats go on until a whole pass activates nobody. For two players this
        // gives 0, 1, 0, 1. A hero refused in one pass may be allowed in the next, once the others
        // have acted.
        for (bool any = true; any;) {
            any = false;
            for (int seat = 0; seat < static_cast<int>(KX_GameData::Players()->size()); ++seat)
                if (Hero(seat).Activate()) {
                    seats.push_back(seat);
                    any = true;
                    // The round flow gets a frame to hear this activation before the next seat is
                    // tried.
                    Step();
                }
        }
        return seats;
    }
    // Activations per seat.
    static std::vector<int> PerSeat(const std::vector<int>& seats) {
        // The list has one entry per player, so a seat that never activated shows as 0 and is not
        // missing.
        std::vector<int> counts(KX_GameData::Players()->size(), 0);
        for (int seat : seats) ++counts[static_cast<size_t>(seat)];
        return counts;
    }
};

} // namespace

// A party has four activations a round whatever its size: two heroes with two each, four with one
// each, or three with one each plus one extra. For three players the extra one moves from seat 1
// to seat 2 and then wraps round to seat 0.
TEST_F(RoundFlowTest, ActivationsPerRoundForEachPartySize) {
    struct Case {
        int players;
        std::vector<std::vector<int>> perSeat; // round by round
    };
    // The extra activation index starts at 1 in the test globals.
    const Case cases[] = {{2, {{2, 2}, {2, 2}, {2, 2}}},
                          {3, {{1, 2, 1}, {1, 1, 2}, {2, 1, 1}}},
                          {4, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}}};
    for (const Case& c : cases) {
        Begin(c.players);
        // The peril is read once the mission has begun, so the growth of 2 per round is measured
        // from wherever the set-up left it.
        const int peril = Globals().Peril();
        for (int round = 1; round <= 3; ++round) {
            const std::vector<int> seats = ActivateAll();
            EXPECT_EQ(PerSeat(seats), c.perSeat[static_cast<size_t>(round - 1)]) << c.players << " players, round " << round;
            // The quest's counters run on through the mission: 4, 8 and 12 activations after three
            // rounds.
            EXPECT_EQ(Heard("Activations"), 4 * round);
            EXPECT_EQ(Globals().Round(), round) << "the round ends after its banner";
            RunSeconds(3.5);
            EXPECT_EQ(Globals().Round(), round + 1);
            // The count is one ahead of the rounds completed because the first round's start was
            // heard as well.
            EXPECT_EQ(Heard("RoundStarts"), round + 1);
            EXPECT_EQ(Globals().Peril(), peril + 2 * round);
        }
        auto* timer = _mission->Timers->front()->Machine();
        EXPECT_EQ(timer->Variables().FindInt("RoundEnds")->Value, 3) << "the timer hears every end of round";
    }
}

TEST_F(RoundFlowTest, ExtraActivationSkipsHeroesOutOfTheFight) {
    Begin(3);
    // Seat 1 got the set-up's extra activation; seat 2 is out, so the next goes to seat 0.
    Hero(2).SetStatus(Status::Withdrawn);
    // The activation is removed by hand as well, so seat 2 has nothing left when the seats are
    // tried.
    Hero(2).SetRemainingActivation(0);
    EXPECT_EQ(PerSeat(ActivateAll()), (std::vector<int>{1, 2, 0}));
    RunSeconds(3.5);
    EXPECT_EQ(Hero(0).RemainingActivation(), 2);
    EXPECT_EQ(Hero(1).RemainingActivation(), 1);
    // The set-up left the index at 2. Seat 2 is withdrawn, so the search wraps to seat 0, gives it
    // the extra activation and leaves the index one past it, at 1.
    EXPECT_EQ(Globals().ExtraActivationIndex(), 1);

    // An index saved out of range starts again at 0 instead of losing the extra activation.
    Globals().SetExtraActivationIndex(7);
    // Starting from 0 makes the single activation handed out below visible on its own.
    Hero(0).SetRemainingActivation(0);
    _controller->GiveExtraActivation();
    EXPECT_EQ(Hero(0).RemainingActivation(), 1);
    EXPECT_EQ(Globals().ExtraActivationIndex(), 1);
}

TEST_F(RoundFlowTest, EndOfRoundLogsTheRoundAndSavesBeforeRoundStart) {
    Begin(2);
    // This save was written by the start of the mission, before any hero acted. The same slot is
    // read again after the first round to show that the mid-game save has replaced it.
    auto saved = KX_GameData::ReadFromDisk(0, false);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->IsMidGameSave, 0) << "the start is saved so that a load begins the mission again";
    ActivateAll();
    RunSeconds(3.5);
    saved = KX_GameData::ReadFromDisk(0, false);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->IsMidGameSave, 1) << "the round's automatic save";
    const auto* log = KX_GameData::Instance()->MessageCacheMission.get();
    // Messages are kept by round number, and the new round already has its own entry.
    ASSERT_TRUE(log->GetMessages(2));
    const auto text = Platform::FileSystem::ReadText(KX_SaveLoader::GetLogFilePath(0, true, false));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "[1|1|0]\n[2|2|0]\n") << "each round's line has the same form as the first";
}

TEST_F(RoundFlowTest, AWithdrawnHerosUnusedLastActivationEndsTheRound) {
    Begin(4);
    // With this flag off, a second defeat leads to Withdrawn. An incapacitated hero would not take
    // the path under test.
    _mission->Model->IncapacitatedInsteadOfWithdrawn = false;
    // Three of the four activations are used, so seat 3 holds the last one of the round.
    for (int seat = 0; seat < 3; ++seat) ASSERT_TRUE(Hero(seat).Activate());
    Step();
    ASSERT_TRUE(Hero(3).Defeat());
    Step();
    EXPECT_EQ(Heard("Wounded"), 1);
    EXPECT_EQ(Globals().Round(), 1) << "a wounded hero still has its activation";
    // The second defeat takes the hero from Wounded to Withdrawn with its activation unused. The
    // round flow drops that activation and reports it in its place, which makes 3 + 1 = 4 and
    // closes the round.
    ASSERT_TRUE(Hero(3).Defeat());
    ASSERT_EQ(Hero(3).Status(), Status::Withdrawn);
    Step();
    EXPECT_EQ(Heard("Withdrawn"), 1);
    EXPECT_EQ(Hero(3).RemainingActivation(), 0);
    EXPECT_EQ(Heard("Activations"), 4) << "the withdrawal counts as the party's last activation";
    RunSeconds(3.5);
    EXPECT_EQ(Globals().Round(), 2);
    EXPECT_EQ(Hero(3).RemainingActivation(), 0) << "a withdrawn hero gets no activation in the new round";
    EXPECT_EQ(Hero(0).RemainingActivation(), 1);
}

TEST_F(RoundFlowTest, AWithdrawalThatIsNotTheLastActivationLetsTheRoundGoOn) {
    Begin(4);
    _mission->Model->IncapacitatedInsteadOfWithdrawn = false;
    ASSERT_TRUE(Hero(0).Activate());
    // Setting the status directly saves one defeat: the next one withdraws the hero at once.
    Hero(3).SetStatus(Status::Wounded);
    ASSERT_TRUE(Hero(3).Defeat());
    // This wait is long enough for a round to end, so the unchanged round number below means that
    // no end was started. Seats 1 and 2 still have their activations, and the dropped one is not
    // reported to the quest: the count stays at 1.
    RunSeconds(3.5);
    EXPECT_EQ(Hero(3).RemainingActivation(), 0);
    EXPECT_EQ(Heard("Activations"), 1);
    EXPECT_EQ(Globals().Round(), 1);
}

// A wounded hero does not count as standing, although it may still act. One defeat each is
// therefore enough to lose a mission for two heroes, provided that the mission can fail.
TEST_F(RoundFlowTest, TheMissionIsLostWhenNoHeroIsLeftStanding) {
    Begin(2);
    _mission->Model->CanFail = true;
    ASSERT_TRUE(Hero(0).Defeat());
    Step();
    EXPECT_EQ(Heard("Failures"), 0) << "one hero still stands";
    ASSERT_TRUE(Hero(1).Defeat());
    RunSeconds(0.5);
    EXPECT_EQ(Heard("Failures"), 1) << "the last Normal hero wounded loses the mission";
    EXPECT_TRUE(_controller->IsEndingGame());

    // Beginning again resets the quest's counters, so the failure heard above does not carry over
    // into the check for 0.
    Begin(2);
    _mission->Model->CanFail = false;
    Hero(0).Defeat();
    Hero(1).Defeat();
    RunSeconds(0.5);
    EXPECT_EQ(Heard("Failures"), 0) << "a mission that cannot fail goes on";
}

TEST_F(RoundFlowTest, EndRoundFlagsSkipTheirSteps) {
    Begin(2);
    const int peril = Globals().Peril();
    ASSERT_TRUE(Hero(0).Activate());
    _controller->EndRound(true, true, true, true, true, true);
    // This request comes in the same frame, while the first is still in progress. Had it been
    // accepted it would have raised the round, the peril and the timer's count, all of which are
    // checked below.
    _controller->EndRound(false, false, false, false, false, false);
    RunSeconds(1.5);
    EXPECT_EQ(Globals().Round(), 1) << "the counter kept; the second request was dropped";
    EXPECT_EQ(Globals().Peril(), peril);
    EXPECT_EQ(_mission->Timers->front()->Machine()->Variables().FindInt("RoundEnds")->Value, 0);
    EXPECT_EQ(Heard("RoundStarts"), 2) << "the round still starts again";
    // The heroes' activations are refilled even with all six flags set: hero 0 had one left and is
    // back to two.
    EXPECT_EQ(Hero(0).RemainingActivation(), 2);
}

// An ally's activation keeps the round open just as a hero's does. The four hero activations leave
// the ally with one, and its withdrawal has to use that up before the round can end.
TEST_F(RoundFlowTest, AnAllyWithdrawnWithTheLastActivationEndsTheRound) {
    Begin(2);
    auto ally = std::make_shared<KX_Ally>(KX_UserCollectionManager::GetAlly(1, false), 1, 0, false);
    KX_GameData::AddAllyToMission(ally);
    EXPECT_EQ(ActivateAll().size(), 4u);
    RunSeconds(3.5);
    EXPECT_EQ(Globals().Round(), 1) << "the ally still has its activation";

    auto stranger = std::make_shared<KX_Ally>(KX_UserCollectionManager::GetAlly(2, false), 1, 0, false);
    // This ally was never added to the mission, so the report must change nothing, neither the
    // quest's count nor the round.
    _controller->OnAllyWithdrawn(stranger);
    Step();
    EXPECT_EQ(Heard("AllyWithdrawn"), 0) << "an ally not in the mission is ignored";

    // The withdrawal removes the ally from the mission, drops its activation and reports that one
    // to the quest, which makes 4 + 1 = 5.
    _controller->OnAllyWithdrawn(ally);
    Step();
    EXPECT_EQ(Heard("AllyWithdrawn"), 1);
    EXPECT_TRUE(KX_GameData::AlliesInMission()->empty());
    EXPECT_EQ(ally->RemainingActivation(), 0);
    EXPECT_EQ(Heard("Activations"), 5) << "the withdrawal counts as the party's last activation";
    RunSeconds(3.5);
    EXPECT_EQ(Globals().Round(), 2);
}

TEST_F(RoundFlowTest, EnemiesAnswerEachActivationThenTheRestActOneAfterAnother) {
    Begin(2);
    auto* engine = Platform::SceneObject::Create("EnemyActivation")->AddComponent<KX_EnemyActivationController>();
    // Five groups against four hero activations leave one group over, which is what the second
    // half of the test needs.
    for (int i = 0; i < 5; ++i) _mission->EnemiesInPlay.emplace_back(KX_Mission::SpawnGroup(KX_UserCollectionManager::GetEnemyGroup(101, false)));
    RunSeconds(1.0);
    // Ends the running enemy activation as a player would and leaves time for the turn to pass on.
    // A failed ASSERT in here leaves just the lambda, so the test itself goes on.
    const auto finish = [&] {
        ASSERT_TRUE(engine->IsRunning());
        engine->OnFinishButtonClicked();
        RunSeconds(0.6);
    };
    // Each of the party's four activations is answered by one enemy card, and no hero acts meanwhile.
    const int seats[] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(Hero(seats[i]).Activate()) << i;
        Step();
        EXPECT_TRUE(engine->IsRunning()) << i;
        // Seat i + 1 is tried before the card is finished. The refusal costs it nothing, and it
        // activates in the next pass of the loop.
        if (i < 3) EXPECT_FALSE(Hero(seats[i + 1]).Activate()) << "no hero activates during an enemy activation";
        finish();
        // One of the five groups is used up per pass: 4 remain after the first and 1 after the
        // fourth.
        EXPECT_EQ(_mission->RemainingEnemyActivations(), 4 - i);
        if (i < 3) EXPECT_FALSE(engine->IsRunning()) << "play returns to the heroes";
    }
    // The party is done: the fifth group follows on its own, then the round ends.
    EXPECT_TRUE(engine->IsRunning()) << "the remaining group activates without a hero activation";
    EXPECT_EQ(Globals().Round(), 1);
    finish();
    RunSeconds(3.0);
    EXPECT_EQ(Globals().Round(), 2);
    EXPECT_EQ(_mission->RemainingEnemyActivations(), 5) << "every group may act again";
    // Enemy activations are not counted among the party's, so the fifth group adds nothing here.
    EXPECT_EQ(Heard("Activations"), 4);
}

TEST_F(RoundFlowTest, TheEndOfTheMissionEndsTheRunningEnemyActivationAndNoOtherFollows) {
    Begin(2);
    auto* engine = Platform::SceneObject::Create("EnemyActivation")->AddComponent<KX_EnemyActivationController>();
    // Two groups are needed: one is acting when the mission ends, and the other is still free to
    // act, so an engine that stays idle afterwards has really been held back.
    for (int i = 0; i < 2; ++i) _mission->EnemiesInPlay.emplace_back(KX_Mission::SpawnGroup(KX_UserCollectionManager::GetEnemyGroup(101, false)));
    RunSeconds(1.0);
    ASSERT_TRUE(Hero(0).Activate());
    Step();
    ASSERT_TRUE(engine->IsRunning());
    _controller->EndGame(true);
    // No frame has run since EndGame, so the activation must have been stopped within that call.
    EXPECT_FALSE(engine->IsRunning()) << "ended at once";
    RunSeconds(2.0);
    EXPECT_FALSE(engine->IsRunning()) << "the hand-back starts no other enemy";
    EXPECT_EQ(Heard("Victories"), 1);
    EXPECT_TRUE(Hero(1).Activate()) << "the heroes' reset state lets them act";
    Step();
    EXPECT_FALSE(engine->IsRunning()) << "nor does a later activation report";
}

TEST_F(RoundFlowTest, AStatusChangeHidesTheActivationCardWhileTheQuestHearsIt) {
    Begin(4);
    auto* hubObject = Platform::SceneObject::Create("UI");
    auto* hub = hubObject->AddComponent<KX_UI_Game>();
    KX_EnemyActivationPopup* card = EnemyActivationTests::MakeCard(hubObject);
    hub->EnemyActivationPopup.Reset(card);
    std::vector<bool> changes;
    // Records each change of visibility in order, so that hiding and showing again can be told
    // apart from a card that never moved.
    card->VisibilityChanging.Add(card, [&changes](bool visible) { changes.push_back(visible); });

    Hero(0).Defeat();
    RunSeconds(1.0);
    EXPECT_TRUE(changes.empty()) << "a hidden card stays hidden";

    // The card up for a running activation.
    auto* engine = Platform::SceneObject::Create("EnemyActivation")->AddComponent<KX_EnemyActivationController>();
    KX_EnemyGroup* group = KX_Mission::SpawnGroup(KX_UserCollectionManager::GetEnemyGroup(101, false));
    _mission->EnemiesInPlay.emplace_back(group);
    engine->ActivateEnemyGroup(group, true);
    RunSeconds(1.0);
    ASSERT_TRUE(card->IsVisible());
    // The card's own appearance was recorded too and has to go before the status change is
    // observed.
    changes.clear();
    Hero(1).Defeat();
    RunSeconds(1.0);
    // Both defeats are counted, hero 0's from before the card was up and hero 1's now.
    EXPECT_EQ(Heard("Wounded"), 2);
    EXPECT_EQ(changes, (std::vector<bool>{false, true})) << "hidden for the news, then shown again";
    EXPECT_TRUE(card->IsVisible());
}

TEST_F(RoundFlowTest, TheNewRoundBannerAnnouncesEachRoundUnlessSkipped) {
    // The hub and its banner are set up before the mission begins, because the first round is
    // announced during the start.
    auto* hub = Platform::SceneObject::Create("UI")->AddComponent<KX_UI_Game>();
    auto* bannerObject = Platform::SceneObject::Create("NewRound", &hub->Object());
    auto* banner = bannerObject->AddComponent<KX_NewRoundVisual>();
    banner->RoundCount.Reset(Platform::SceneObject::Create("Title", bannerObject)->AddComponent<Platform::Label>());
    hub->RoundVisual.Reset(banner);
    Begin(2);
    EXPECT_EQ(banner->RoundCount->Text(), KX_NewRoundVisual::GetRoundCounterText(1));
    ActivateAll();
    RunSeconds(3.5);
    EXPECT_EQ(banner->RoundCount->Text(), KX_NewRoundVisual::GetRoundCounterText(2));
    // The first flag is off, so the counter still moves on to 3. The title keeps the text for
    // round 2, which shows that the banner did not run.
    _controller->EndRound(false, true, true, true, true, true);
    RunSeconds(1.5);
    EXPECT_EQ(Globals().Round(), 3);
    EXPECT_EQ(banner->RoundCount->Text(), KX_NewRoundVisual::GetRoundCounterText(2)) << "no banner when skipped";
}

// Two sequences run at once here: the quest still handling the party's last activation, and an
// enemy activation that a script starts and the player finishes in the meantime. Both could end
// the round, and just one of them may.
TEST_F(RoundFlowTest, AnEnemyActivationEndingWhileTheQuestHearsAnActivationDoesNotMoveTheTurn) {
    Begin(2);
    auto* engine = Platform::SceneObject::Create("EnemyActivation")->AddComponent<KX_EnemyActivationController>();
    KX_EnemyGroup* scripted = KX_Mission::SpawnGroup(KX_UserCollectionManager::GetEnemyGroup(101, false));
    _mission->EnemiesInPlay.emplace_back(scripted);
    _mission->EnemiesInPlay.emplace_back(KX_Mission::SpawnGroup(KX_UserCollectionManager::GetEnemyGroup(201, false)));
    // Both groups are marked as having acted, so the three hero activations below bring no enemy
    // answer and leave the party one short of its last.
    scripted->SetActivated(true);
    _mission->EnemiesInPlay.back()->SetActivated(true);
    RunSeconds(1.0);
    for (int seat : {0, 1, 0}) ASSERT_TRUE(Hero(seat).Activate());
    RunSeconds(0.5);
    ASSERT_EQ(_mission->RemainingEnemyActivations(), 0);

    // The party's last activation; the quest script takes its time over it, and a script makes
    // a group act meanwhile.
    _mission->FSMQuest->Machine()->Variables().FindFloat("ActivationDelay")->Value = 1.5f;
    // The group gets its activation back, so that it can act while the quest is busy.
    scripted->Refresh();
    ASSERT_TRUE(Hero(1).Activate());
    RunSeconds(0.2);
    engine->ActivateEnemyGroup(scripted, true);
    RunSeconds(0.2);
    ASSERT_TRUE(engine->IsRunning());
    engine->OnFinishButtonClicked();
    RunSeconds(0.5);
    EXPECT_FALSE(engine->IsRunning());
    EXPECT_EQ(Globals().Round(), 1) << "the hand-back waits for the quest";
    // By now about 1.3 seconds have passed since the last activation, still short of the quest's
    // 1.5, so the round must not have moved.
    RunSeconds(0.4);
    EXPECT_EQ(Globals().Round(), 1);
    RunSeconds(4.0);
    EXPECT_EQ(Globals().Round(), 2) << "once the quest is done, the activation sequence ends the round";
    // The count is 2: the mission's first round and this one. A second end of round would have
    // made it 3.
    EXPECT_EQ(Heard("RoundStarts"), 2) << "one end of round, not two";
}

// The story machine listens separately from the quest, so the two counts can differ. That is how
// skipped story moments are told apart from a round that never started.
TEST_F(RoundFlowTest, TheStoryHearsTheSetUpAndEveryRoundUnlessSkipped) {
    // A round machine that counts each story moment and finishes (the relay then starts it again).
    Platform::Json machine = {{"name", "Story"}, {"events", Platform::Json::array()}, {"variables", Platform::Json::array()},
                              {"states", {{{"name", "Idle"}}}}, {"globalTransitions", Platform::Json::array()}};
    // Each moment gets a counter of its own name and a state that adds 1 to it and then finishes.
    for (const char* event : {"SETUP_COMPLETE", "ROUND_START", "ROUND_END"}) {
        machine["events"].push_back({{"name", event}, {"global", true}});
        machine["variables"].push_back({{"name", event}, {"type", "int"}, {"value", 0}});
        machine["states"].push_back({{"name", event},
                                     {"actions", {{{"type", "Platform.Actions.IntAdd"}, {"fields", {{"intVariable", {{"var", event}}}, {"add", 1}}}},
                                                  {{"type", "Platform.Actions.FinishFSM"}}}}});
        // A global transition takes the machine into the counting state from whatever state it is
        // in, so the order in which the moments arrive does not matter.
        machine["globalTransitions"].push_back({{"event", event}, {"to", event}});
    }
    auto* storyObject = Platform::SceneObject::Create("Story");
    auto* story = storyObject->AddComponent<Platform::StateMachineComponent>();
    story->SetDefinition(machine, "Story");
    // The machine is defined and handed to the manager before the mission begins, otherwise the
    // set-up's event would be missed.
    storyObject->AddComponent<KX_StoryEventManager>()->RoundFSM.Reset(story);
    const auto heard = [story](const char* event) { return story->Machine()->Variables().FindInt(event)->Value; };

    Begin(2);
    EXPECT_EQ(heard("SETUP_COMPLETE"), 1);
    EXPECT_EQ(heard("ROUND_START"), 1);
    ActivateAll();
    RunSeconds(3.5);
    EXPECT_EQ(heard("ROUND_END"), 1);
    EXPECT_EQ(heard("ROUND_START"), 2);
    // The fourth flag is set this time. The quest hears a third round start, while both story
    // counters stay where they were.
    _controller->EndRound(false, true, false, true, false, false);
    RunSeconds(1.5);
    EXPECT_EQ(Heard("RoundStarts"), 3);
    EXPECT_EQ(heard("ROUND_END"), 1) << "skipped story moments";
    EXPECT_EQ(heard("ROUND_START"), 2);
}

namespace {

// Four heroes, two groups of which only `acting` has not activated, and that group's card up as
// the tracker's activate button raises it; every hero but seat 3 (wounded, one activation left)
// has acted.
class EnemyPhaseTest : public RoundFlowTest {
protected:
    void SetUp() override {
        RoundFlowTest::SetUp();
        auto* hubObject = Platform::SceneObject::Create("UI");
        hub = hubObject->AddComponent<KX_UI_Game>();
        card = EnemyActivationTests::MakeCard(hubObject);
        hub->EnemyActivationPopup.Reset(card);
        Begin(4);
        _mission->Model->IncapacitatedInsteadOfWithdrawn = false;
        engine = Platform::SceneObject::Create("EnemyActivation")->AddComponent<KX_EnemyActivationController>();
        acting = KX_Mission::SpawnGroup(KX_UserCollectionManager::GetEnemyGroup(101, false));
        other = KX_Mission::SpawnGroup(KX_UserCollectionManager::GetEnemyGroup(201, false));
        _mission->EnemiesInPlay.emplace_back(acting);
        _mission->EnemiesInPlay.emplace_back(other);
        // Both groups count as having acted while the first three heroes activate, so no enemy
        // answers them. Refreshing one of them afterwards leaves it as the single group that still
        // has a turn.
        acting->SetActivated(true);
        other->SetActivated(true);
        RunSeconds(1.0);
        for (int seat = 0; seat < 3; ++seat) ASSERT_TRUE(Hero(seat).Activate());
        RunSeconds(1.0);
        // A wounded hero is one defeat away from being withdrawn, which is how the tests end the
        // party's turn without a fourth activation.
        Hero(3).SetStatus(Status::Wounded);
        acting->Refresh();
        engine->ActivateEnemyGroup(acting, true);
        RunSeconds(1.0);
        // If one of these fails, the test body is not run, so the tests may take a running
        // activation and a visible card for granted.
        ASSERT_TRUE(engine->IsRunning());
        ASSERT_TRUE(card->IsVisible());
    }
    // Cards the engine raised from now on: each new current activation.
    int CardsWhile(double seconds) {
        int cards = 0;
        // Starting from the current activation keeps one that is already running out of the count.
        // A card is counted when the pointer changes to another activation, and not when it drops
        // to null.
        const KX_EnemyActivation* last = engine->currentActivation();
        // Time is counted at 60 frames a second, so one second checks 60 frames one by one and a
        // card that is up just briefly is still noticed.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            Step();
            const KX_EnemyActivation* now = engine->currentActivation();
            if (now && now != last) ++cards;
            last = now;
        }
        return cards;
    }

    KX_UI_Game* hub = nullptr;
    KX_EnemyActivationPopup* card = nullptr;
    KX_EnemyActivationController* engine = nullptr;
    KX_EnemyGroup* acting = nullptr;
    KX_EnemyGroup* other = nullptr;
};

} // namespace

// Once the party is done, the engine looks for groups that have yet to act. The group on the card
// is still in the middle of its turn and must not be picked a second time.
TEST_F(EnemyPhaseTest, AGroupWhoseCardIsUpWhenThePartysLastActivationIsCountedDoesNotActAgain) {
    // The group's attack withdraws the last hero with its activation unused: that counts as the
    // party's last activation while the group is still acting.
    ASSERT_TRUE(Hero(3).Defeat());
    RunSeconds(2.0); // the quest hears it, the enemies' banner plays
    ASSERT_EQ(Hero(3).Status(), Status::Withdrawn);
    EXPECT_EQ(Heard("Activations"), 4);
    ASSERT_TRUE(engine->IsRunning());
    EXPECT_EQ(engine->GetCurrentActivationGroup(), acting);
    EXPECT_TRUE(card->IsVisible()) << "its card comes back for the activation still running";
    // Kept for comparison: after the finish button the engine may still hold this activation for a
    // moment or have dropped it already, but it must not hold a new one.
    const KX_EnemyActivation* first = engine->currentActivation();
    engine->OnFinishButtonClicked();
    EXPECT_TRUE(engine->currentActivation() == nullptr || engine->currentActivation() == first) << "the group is not queued behind itself";
    EXPECT_EQ(CardsWhile(1.0), 0);
    EXPECT_FALSE(engine->IsRunning());
    RunSeconds(3.5);
    EXPECT_EQ(Globals().Round(), 2) << "every group has acted once: the round ends";
}

TEST_F(EnemyPhaseTest, TheCardStaysDownWhenItsActivationEndedWhileThePartysNewsWasTold) {
    // The quest takes its time over the withdrawal's activation; meanwhile the group is defeated
    // from the tracker, which cancels its activation.
    _mission->FSMQuest->Machine()->Variables().FindFloat("ActivationDelay")->Value = 1.0f;
    ASSERT_TRUE(Hero(3).Defeat());
    // The pause ends inside the quest's delay, so the card is seen while it is down.
    RunSeconds(0.6);
    EXPECT_FALSE(card->IsVisible()) << "hidden for the news";
    engine->KillActivationForGroup(acting);
    // The group also leaves the mission's list, as a defeated one would. Without that it would
    // still be there to act when the party's turn is over.
    std::erase_if(_mission->EnemiesInPlay, [this](const auto& g) { return g.Get() == acting; });
    RunSeconds(0.2);
    ASSERT_FALSE(engine->IsRunning());
    RunSeconds(5.0); // the quest's delay, then the end of the round the withdrawal closed
    EXPECT_EQ(Heard("Activations"), 4);
    EXPECT_EQ(Globals().Round(), 2);
    EXPECT_FALSE(card->IsVisible()) << "no card for an activation that has ended";
    // The card's object is switched off as well, so it is not merely reported as hidden.
    EXPECT_FALSE(card->Object().ActiveSelf());
}

// The dialog can be closed in four ways: its activation is finished, its activation is cancelled,
// the mission ends, or the interface is reset for another scene. It has to be opened again before
// each of them.
TEST_F(EnemyPhaseTest, TheInfoDialogClosesWithItsActivationAndWithTheMission) {
    auto* dialogObject = Platform::SceneObject::Create("EnemyInfoDialog", &hub->Object());
    auto* dialog = dialogObject->AddComponent<KX_EnemyInfoDialog>();
    card->_infoDialog.Reset(dialog);
    const auto openFromCard = [&] {
        hub->SetIsLocked(false);
        card->OnButtonInfoClicked();
        RunSeconds(0.2);
        ASSERT_TRUE(dialog->IsVisible());
    };
    openFromCard();
    engine->OnFinishButtonClicked();
    RunSeconds(0.2);
    EXPECT_FALSE(dialog->IsVisible()) << "closed when its activation ended";
    EXPECT_FALSE(dialogObject->ActiveSelf());

    // Open on a group whose activation is cancelled.
    other->Refresh();
    engine->ActivateEnemyGroup(other, true);
    RunSeconds(0.2);
    openFromCard();
    engine->KillActivationForGroup(other);
    RunSeconds(0.2);
    EXPECT_FALSE(dialog->IsVisible()) << "closed when its activation was cancelled";

    // Opened on a group outside any activation, it closes with the mission.
    dialog->Load(acting);
    dialog->Show(false);
    _controller->EndGame(true);
    RunSeconds(0.5);
    EXPECT_FALSE(dialog->IsVisible()) << "closed at the end of the mission";

    dialog->Show(false);
    // No time passes between this call and the check, so the dialog must be closed within the
    // reset itself.
    hub->ResetForScene(Scene::WorldMap);
    EXPECT_FALSE(dialog->IsVisible()) << "closed when the interface is laid out for another scene";
}

// The blocker must outlast the banner's visible parts. If it went down with the title's fade, a
// hero could be tapped during the rest of the wait, before the round's save is written.
TEST_F(RoundFlowTest, TheNewRoundBannersInputBlockerStaysUpUntilTheRoundIsSaved) {
    auto* hub = Platform::SceneObject::Create("UI")->AddComponent<KX_UI_Game>();
    auto* bannerObject = Platform::SceneObject::Create("NewRound", &hub->Object());
    auto* banner = bannerObject->AddComponent<KX_NewRoundVisual>();
    auto* title = Platform::SceneObject::Create("Title", bannerObject);
    banner->RoundCount.Reset(title->AddComponent<Platform::Label>());
    // The title's fade ends well before the round flow's wait, as the bundled banner's does.
    auto* fade = title->AddComponent<Platform::TweenAlpha>();
    fade->SetEnabled(false);
    // One second of fade against a wait of 2.5 seconds leaves a clear gap in which the title is
    // gone and the blocker must still be up.
    fade->SetDuration(1.0f);
    banner->TweenMenuAlpha.Reset(fade);
    Platform::SceneObject* blocker = Platform::SceneObject::Create("InputBlocker", bannerObject);
    blocker->SetActive(false);
    banner->InputBlocker.Reset(blocker);
    hub->RoundVisual.Reset(banner);
    bannerObject->SetActive(false);

    for (int round : {1, 2}) {
        if (round == 1) {
            // The first round is started in two separate steps, so the frames can be followed from
            // the moment the blocker appears.
            Place(2);
            _mission->BeginQuest();
        } else {
            ActivateAll();
        }
        ASSERT_TRUE(Rt().StepUntil([blocker] { return blocker->ActiveInHierarchy(); }, 300)) << "round " << round;
        // From the banner's start to the end of the round flow's wait taps stay off the board,
        // while the banner's own parts close with the title's fade as before.
        int frames = 0;
        bool titleClosedWithItsFade = false;
        // The limit of 400 frames ends the loop if the blocker never goes down, and the upper
        // bound below then reports it.
        while (blocker->ActiveInHierarchy() && frames < 400) {
            Step();
            ++frames;
            // Frame 120 is two seconds in, after the one-second fade and before the wait ends at
            // 2.5 seconds, so the title must be down and the blocker up.
            if (frames == 120) titleClosedWithItsFade = !title->ActiveInHierarchy() && blocker->ActiveInHierarchy();
        }
        // 2.5 seconds at 60 frames a second make 150 frames. The bounds of 149 and 152 leave a
        // little room for the frames on which the blocker goes up and down.
        EXPECT_GE(frames, 149) << "round " << round << ": up for the whole 2.5 s wait";
        EXPECT_LE(frames, 152) << "round " << round << ": and released once it ends";
        EXPECT_TRUE(titleClosedWithItsFade) << "round " << round;
        EXPECT_FALSE(bannerObject->ActiveSelf()) << "round " << round;
        // The title's own switch is back on although its parent is inactive, so the next banner
        // shows it simply by activating the parent.
        EXPECT_TRUE(title->ActiveSelf()) << "round " << round << ": ready for the next banner";
        if (round == 2) {
            const auto saved = KX_GameData::ReadFromDisk(0, false);
            ASSERT_TRUE(saved);
            EXPECT_EQ(saved->IsMidGameSave, 1) << "the round's save is taken before the heroes can be tapped";
        }
    }
}
