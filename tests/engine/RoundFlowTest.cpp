// The round flow: the party's activations per round for each party size, the rotating extra
// activation, the end of round (peril, timers, counter, log line, save, "ROUND_START"), the
// withdrawn hero's unused activation, losing when nobody is left standing, and the skip flags.

#include <gtest/gtest.h>

#include "content/KX_SaveLoader.h"
#include "engine/EnemyActivationTestSupport.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/KX_NewRoundVisual.h"
#include "engine/KX_StoryEventManager.h"
#include "engine/MissionTestSupport.h"
#include "ingame/KX_UI_Game.h"
#include "platform/system/FileSystem.h"
#include "platform/widgets/Label.h"

using namespace MissionTests;

namespace {

class RoundFlowTest : public MissionTest {
protected:
    // Every activation the party may take now, seat by seat, as the players tap them; the seats
    // that activated, in order.
    std::vector<int> ActivateAll() {
        std::vector<int> seats;
        for (bool any = true; any;) {
            any = false;
            for (int seat = 0; seat < static_cast<int>(KX_GameData::Players()->size()); ++seat)
                if (Hero(seat).Activate()) {
                    seats.push_back(seat);
                    any = true;
                    Step();
                }
        }
        return seats;
    }
    // Activations per seat.
    static std::vector<int> PerSeat(const std::vector<int>& seats) {
        std::vector<int> counts(KX_GameData::Players()->size(), 0);
        for (int seat : seats) ++counts[static_cast<size_t>(seat)];
        return counts;
    }
};

} // namespace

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
        const int peril = Globals().Peril();
        for (int round = 1; round <= 3; ++round) {
            const std::vector<int> seats = ActivateAll();
            EXPECT_EQ(PerSeat(seats), c.perSeat[static_cast<size_t>(round - 1)]) << c.players << " players, round " << round;
            EXPECT_EQ(Heard("Activations"), 4 * round);
            EXPECT_EQ(Globals().Round(), round) << "the round ends after its banner";
            RunSeconds(3.5);
            EXPECT_EQ(Globals().Round(), round + 1);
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
    Hero(2).SetRemainingActivation(0);
    EXPECT_EQ(PerSeat(ActivateAll()), (std::vector<int>{1, 2, 0}));
    RunSeconds(3.5);
    EXPECT_EQ(Hero(0).RemainingActivation(), 2);
    EXPECT_EQ(Hero(1).RemainingActivation(), 1);
    EXPECT_EQ(Globals().ExtraActivationIndex(), 1);

    // An index saved out of range starts again at 0 instead of losing the extra activation.
    Globals().SetExtraActivationIndex(7);
    Hero(0).SetRemainingActivation(0);
    _controller->GiveExtraActivation();
    EXPECT_EQ(Hero(0).RemainingActivation(), 1);
    EXPECT_EQ(Globals().ExtraActivationIndex(), 1);
}

TEST_F(RoundFlowTest, EndOfRoundLogsTheRoundAndSavesBeforeRoundStart) {
    Begin(2);
    auto saved = KX_GameData::ReadFromDisk(0, false);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->IsMidGameSave, 0) << "the start is saved so that a load begins the mission again";
    ActivateAll();
    RunSeconds(3.5);
    saved = KX_GameData::ReadFromDisk(0, false);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->IsMidGameSave, 1) << "the round's automatic save";
    const auto* log = KX_GameData::Instance()->MessageCacheMission.get();
    ASSERT_TRUE(log->GetMessages(2));
    const auto text = Platform::FileSystem::ReadText(KX_SaveLoader::GetLogFilePath(0, true, false));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "[1|1|0]\n[2|2|0]\n") << "each round's line has the same form as the first";
}

TEST_F(RoundFlowTest, AWithdrawnHerosUnusedLastActivationEndsTheRound) {
    Begin(4);
    _mission->Model->IncapacitatedInsteadOfWithdrawn = false;
    for (int seat = 0; seat < 3; ++seat) ASSERT_TRUE(Hero(seat).Activate());
    Step();
    ASSERT_TRUE(Hero(3).Defeat());
    Step();
    EXPECT_EQ(Heard("Wounded"), 1);
    EXPECT_EQ(Globals().Round(), 1) << "a wounded hero still has its activation";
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
    Hero(3).SetStatus(Status::Wounded);
    ASSERT_TRUE(Hero(3).Defeat());
    RunSeconds(3.5);
    EXPECT_EQ(Hero(3).RemainingActivation(), 0);
    EXPECT_EQ(Heard("Activations"), 1);
    EXPECT_EQ(Globals().Round(), 1);
}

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
    _controller->EndRound(false, false, false, false, false, false);
    RunSeconds(1.5);
    EXPECT_EQ(Globals().Round(), 1) << "the counter kept; the second request was dropped";
    EXPECT_EQ(Globals().Peril(), peril);
    EXPECT_EQ(_mission->Timers->front()->Machine()->Variables().FindInt("RoundEnds")->Value, 0);
    EXPECT_EQ(Heard("RoundStarts"), 2) << "the round still starts again";
    EXPECT_EQ(Hero(0).RemainingActivation(), 2);
}

TEST_F(RoundFlowTest, AnAllyWithdrawnWithTheLastActivationEndsTheRound) {
    Begin(2);
    auto ally = std::make_shared<KX_Ally>(KX_UserCollectionManager::GetAlly(1, false), 1, 0, false);
    KX_GameData::AddAllyToMission(ally);
    EXPECT_EQ(ActivateAll().size(), 4u);
    RunSeconds(3.5);
    EXPECT_EQ(Globals().Round(), 1) << "the ally still has its activation";

    auto stranger = std::make_shared<KX_Ally>(KX_UserCollectionManager::GetAlly(2, false), 1, 0, false);
    _controller->OnAllyWithdrawn(stranger);
    Step();
    EXPECT_EQ(Heard("AllyWithdrawn"), 0) << "an ally not in the mission is ignored";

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
    for (int i = 0; i < 5; ++i) _mission->EnemiesInPlay.emplace_back(KX_Mission::SpawnGroup(KX_UserCollectionManager::GetEnemyGroup(101, false)));
    RunSeconds(1.0);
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
        if (i < 3) EXPECT_FALSE(Hero(seats[i + 1]).Activate()) << "no hero activates during an enemy activation";
        finish();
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
    EXPECT_EQ(Heard("Activations"), 4);
}

TEST_F(RoundFlowTest, TheEndOfTheMissionEndsTheRunningEnemyActivationAndNoOtherFollows) {
    Begin(2);
    auto* engine = Platform::SceneObject::Create("EnemyActivation")->AddComponent<KX_EnemyActivationController>();
    for (int i = 0; i < 2; ++i) _mission->EnemiesInPlay.emplace_back(KX_Mission::SpawnGroup(KX_UserCollectionManager::GetEnemyGroup(101, false)));
    RunSeconds(1.0);
    ASSERT_TRUE(Hero(0).Activate());
    Step();
    ASSERT_TRUE(engine->IsRunning());
    _controller->EndGame(true);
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
    card->VisibilityChanging.Add(card, [&changes](bool visible) { changes.push_back(visible); });

    Hero(0).Defeat();
    RunSeconds(1.0);
    EXPECT_TRUE(changes.empty()) << "a hidden card stays hidden";

    card->Show(false);
    changes.clear();
    Hero(1).Defeat();
    RunSeconds(1.0);
    EXPECT_EQ(Heard("Wounded"), 2);
    EXPECT_EQ(changes, (std::vector<bool>{false, true})) << "hidden for the news, then shown again";
    EXPECT_TRUE(card->IsVisible());
}

TEST_F(RoundFlowTest, TheNewRoundBannerAnnouncesEachRoundUnlessSkipped) {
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
    _controller->EndRound(false, true, true, true, true, true);
    RunSeconds(1.5);
    EXPECT_EQ(Globals().Round(), 3);
    EXPECT_EQ(banner->RoundCount->Text(), KX_NewRoundVisual::GetRoundCounterText(2)) << "no banner when skipped";
}

TEST_F(RoundFlowTest, AnEnemyActivationEndingWhileTheQuestHearsAnActivationDoesNotMoveTheTurn) {
    Begin(2);
    auto* engine = Platform::SceneObject::Create("EnemyActivation")->AddComponent<KX_EnemyActivationController>();
    KX_EnemyGroup* scripted = KX_Mission::SpawnGroup(KX_UserCollectionManager::GetEnemyGroup(101, false));
    _mission->EnemiesInPlay.emplace_back(scripted);
    _mission->EnemiesInPlay.emplace_back(KX_Mission::SpawnGroup(KX_UserCollectionManager::GetEnemyGroup(201, false)));
    scripted->SetActivated(true);
    _mission->EnemiesInPlay.back()->SetActivated(true);
    RunSeconds(1.0);
    for (int seat : {0, 1, 0}) ASSERT_TRUE(Hero(seat).Activate());
    RunSeconds(0.5);
    ASSERT_EQ(_mission->RemainingEnemyActivations(), 0);

    // The party's last activation; the quest script takes its time over it, and a script makes
    // a group act meanwhile.
    _mission->FSMQuest->Machine()->Variables().FindFloat("ActivationDelay")->Value = 1.5f;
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
    RunSeconds(0.4);
    EXPECT_EQ(Globals().Round(), 1);
    RunSeconds(4.0);
    EXPECT_EQ(Globals().Round(), 2) << "once the quest is done, the activation sequence ends the round";
    EXPECT_EQ(Heard("RoundStarts"), 2) << "one end of round, not two";
}

TEST_F(RoundFlowTest, TheStoryHearsTheSetUpAndEveryRoundUnlessSkipped) {
    // A round machine that counts each story moment and finishes (the relay then starts it again).
    Platform::Json machine = {{"name", "Story"}, {"events", Platform::Json::array()}, {"variables", Platform::Json::array()},
                              {"states", {{{"name", "Idle"}}}}, {"globalTransitions", Platform::Json::array()}};
    for (const char* event : {"SETUP_COMPLETE", "ROUND_START", "ROUND_END"}) {
        machine["events"].push_back({{"name", event}, {"global", true}});
        machine["variables"].push_back({{"name", event}, {"type", "int"}, {"value", 0}});
        machine["states"].push_back({{"name", event},
                                     {"actions", {{{"type", "Platform.Actions.IntAdd"}, {"fields", {{"intVariable", {{"var", event}}}, {"add", 1}}}},
                                                  {{"type", "Platform.Actions.FinishFSM"}}}}});
        machine["globalTransitions"].push_back({{"event", event}, {"to", event}});
    }
    auto* storyObject = Platform::SceneObject::Create("Story");
    auto* story = storyObject->AddComponent<Platform::StateMachineComponent>();
    story->SetDefinition(machine, "Story");
    storyObject->AddComponent<KX_StoryEventManager>()->RoundFSM.Reset(story);
    const auto heard = [story](const char* event) { return story->Machine()->Variables().FindInt(event)->Value; };

    Begin(2);
    EXPECT_EQ(heard("SETUP_COMPLETE"), 1);
    EXPECT_EQ(heard("ROUND_START"), 1);
    ActivateAll();
    RunSeconds(3.5);
    EXPECT_EQ(heard("ROUND_END"), 1);
    EXPECT_EQ(heard("ROUND_START"), 2);
    _controller->EndRound(false, true, false, true, false, false);
    RunSeconds(1.5);
    EXPECT_EQ(Heard("RoundStarts"), 3);
    EXPECT_EQ(heard("ROUND_END"), 1) << "skipped story moments";
    EXPECT_EQ(heard("ROUND_START"), 2);
}
