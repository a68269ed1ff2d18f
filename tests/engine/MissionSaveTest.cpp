// A mid-round save of the mission's machines (quest, timer, a live peril) and the round state,
// restored into a fresh runtime: everything resumes where it stood and the round plays on.

#include <gtest/gtest.h>

#include "content/KX_MissionSerializer.h"
#include "engine/MissionTestSupport.h"

using namespace MissionTests;

namespace {

class MissionSaveTest : public MissionTest {
protected:
    struct Snapshot {
        std::string questState;
        std::vector<int> quest, timer, peril, activations;
        int round = 0;
        bool operator==(const Snapshot&) const = default;
    };
    static std::vector<int> Counters(Platform::StateMachineComponent* fsm) {
        std::vector<int> values;
        for (const auto& var : fsm->Machine()->Variables().All())
            if (auto* i = dynamic_cast<Platform::FsmVarInt*>(var.get())) values.push_back(i->Value);
        return values;
    }
    Snapshot Take() const {
        Snapshot s;
        s.questState = _mission->FSMQuest->Machine()->ActiveStateName();
        s.quest = Counters(_mission->FSMQuest.Get());
        s.timer = Counters(_mission->Timers->front().Get());
        EXPECT_TRUE(_controller->CurrentPerils()[0]);
        if (auto* peril = _controller->CurrentPerils()[0].Get()) s.peril = Counters(peril);
        for (const auto& player : *KX_GameData::Players()) s.activations.push_back(player->Hero->RemainingActivation());
        s.round = Globals().Round();
        return s;
    }
    // The catalogue's peril 5001 as the only one owned, with the test's machine.
    KX_PerilModel* PrepareMission() {
        KX_PerilModel* peril = KX_UserCollectionManager::GetPeril(5001, false);
        OwnPerils({peril});
        _mission->CurrentMinorLevel = 2;
        return peril;
    }
};

} // namespace

TEST_F(MissionSaveTest, AMidRoundSaveResumesInTheSameState) {
    Place(3);
    const int perilId = PrepareMission()->Id();
    _controller->StartDebug();
    RunSeconds(3.0);
    for (int seat : {0, 1, 2, 1}) ASSERT_TRUE(Hero(seat).Activate()) << seat;
    RunSeconds(3.5);
    ASSERT_EQ(Globals().Round(), 2);
    ASSERT_TRUE(Hero(0).Activate());
    Step();
    const Snapshot saved = Take();
    ASSERT_EQ(saved.peril, (std::vector<int>{1, 0})) << "the peril started at the end of round 1";
    ASSERT_TRUE(KX_GameData::Save(true, false, true));

    _mission = nullptr;
    _controller = nullptr;
    RestartAndBoot();
    auto record = KX_GameData::ReadFromDisk(0, false);
    ASSERT_TRUE(record && record->QuestData);
    Place(3);
    PrepareMission();
    // What the scene flow does with a mid-mission save: the board is registered and the game
    // loaded into it, which spawns the saved perils again with their machines' state.
    KX_GameData::Game()->Mission->Scene->RegisterAll(_mission->ObjectPtr());
    ASSERT_EQ(record->QuestData->ActivePerilEffects.size(), 1u);
    EXPECT_EQ(record->QuestData->ActivePerilEffects[0]->Id, perilId);
    ASSERT_TRUE(KX_GameData::Load(record, Scene::Game));
    Step();
    EXPECT_EQ(Take(), saved);

    // The round plays on from there: three activations are left, then the round ends.
    for (int seat : {1, 2, 2}) ASSERT_TRUE(Hero(seat).Activate()) << seat;
    EXPECT_FALSE(Hero(0).Activate());
    RunSeconds(3.5);
    const Snapshot next = Take();
    EXPECT_EQ(next.round, 3);
    EXPECT_EQ(next.timer[0], saved.timer[0] + 1);
    EXPECT_EQ(next.peril, (std::vector<int>{1, 1})) << "the restored peril hears the end of round";
}
