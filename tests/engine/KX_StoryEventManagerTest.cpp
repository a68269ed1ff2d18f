// The story-event relay: each round moment reaches the story machine, the round flow waits until
// the script is done with it, and the machine starts over for the next moment.

#include <gtest/gtest.h>

#include "actions/common/CommonActionsRegistration.h"
#include "engine/EngineRegistration.h"
#include "engine/KX_StoryEventManager.h"
#include "framework/FrameworkRegistration.h"
#include "framework/IYieldableComponent.h"
#include "framework/QRNFsmExtensions.h"
#include "platform/object/SceneObject.h"
#include "platform/system/Json.h"
#include "support/TestRuntime.h"

using QRN::KX::KX_StoryEventManager;
using Platform::SceneObject;
using Platform::StateMachineComponent;
using Type = KX_StoryEventManager::StoryEventTypes;

namespace {

// Stands in for the round flow: runs one story event and notes when the wait ended.
class RoundFlow : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Tests.StoryRoundFlow")
public:
    bool done = false;
    Platform::Routine Run(Platform::Ref<KX_StoryEventManager> relay, Type type) {
        co_await relay->CoroutineRunStoryEvent(type);
        done = true;
    }
};

// Idle until one of the round events (global transitions) or the day change (Idle's own
// transition, so the machine does not use it globally); each names itself in "Heard", waits a
// little (the story script's work), then ends its work: `ending` is either the finish-processing
// action or the machine's finish.
Platform::Json StoryMachine(const char* ending) {
    auto machine = Platform::ParseJson(R"({
        "name": "Story",
        "events": [{"name": "ROUND_END", "global": true}, {"name": "ROUND_START", "global": true},
                   {"name": "SETUP_COMPLETE", "global": true}],
        "variables": [{"name": "Heard", "type": "string", "value": ""}, {"name": "Told", "type": "int", "value": 0}],
        "states": [
            {"name": "Idle", "transitions": [{"event": "CAMPAIGN/ON_DAY_CHANGED", "to": "On CAMPAIGN/ON_DAY_CHANGED"}]},
            {"name": "Telling",
             "actions": [{"type": "Platform.Actions.IntAdd", "fields": {"intVariable": {"var": "Told"}, "add": 1}},
                         {"type": "Platform.Actions.Wait", "fields": {"time": 0.1}}],
             "transitions": [{"event": "FINISHED", "to": "Done"}]},
            {"name": "Done", "actions": [{"type": "ENDING"}]}
        ],
        "globalTransitions": []
    })");
    (*machine)["states"][2]["actions"][0]["type"] = ending;
    for (const char* event : {"ROUND_END", "ROUND_START", "SETUP_COMPLETE", "CAMPAIGN/ON_DAY_CHANGED"}) {
        Platform::Json state = {{"name", std::string("On ") + event},
                                {"actions", {{{"type", "Platform.Actions.SetStringValue"},
                                              {"fields", {{"stringVariable", {{"var", "Heard"}}}, {"stringValue", event}}}}}},
                                {"transitions", {{{"event", "FINISHED"}, {"to", "Telling"}}}}};
        (*machine)["states"].push_back(state);
    }
    for (const char* event : {"ROUND_END", "ROUND_START", "SETUP_COMPLETE"})
        (*machine)["globalTransitions"].push_back({{"event", event}, {"to", std::string("On ") + event}});
    return *machine;
}

constexpr const char* kFinishProcessing = "QRN.Common.Actions.FinishProcessingEvent";
constexpr const char* kFinishMachine = "Platform.Actions.FinishFSM";

class StoryRelayTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        QRN::Common::RegisterFrameworkTypes();
        QRN::Common::Actions::RegisterCommonActionTypes();
        QRN::KX::RegisterEngineTypes();
        _flowObject = SceneObject::Create("Mission");
    }

    // The relay with its round machine on its own object (and the yieldable, when asked).
    KX_StoryEventManager* MakeRelay(const char* ending, bool yieldable) {
        auto* obj = SceneObject::Create("Story");
        auto* fsm = obj->AddComponent<StateMachineComponent>();
        fsm->SetDefinition(StoryMachine(ending), "Story");
        if (yieldable) _yieldable = obj->AddComponent<QRN::Common::IYieldableComponent>();
        auto* relay = obj->AddComponent<KX_StoryEventManager>();
        relay->RoundFSM.Reset(fsm);
        _fsm = fsm->Machine();
        Step();
        return relay;
    }

    RoundFlow* Start(KX_StoryEventManager* relay, Type type) {
        auto* flow = _flowObject->AddComponent<RoundFlow>();
        flow->StartCoroutine(flow->Run(relay, type));
        return flow;
    }

    std::string Heard() const { return _fsm->Variables().FindString("Heard")->Value; }

    SceneObject* _flowObject = nullptr;
    Platform::Fsm* _fsm = nullptr;
    QRN::Common::IYieldableComponent* _yieldable = nullptr;
};

} // namespace

TEST_F(StoryRelayTest, RoundMomentsReachTheRoundMachineAndAreAwaited) {
    const struct {
        Type type;
        const char* event;
    } cases[] = {{Type::RoundEnd, "ROUND_END"}, {Type::RoundStart, "ROUND_START"}, {Type::SetupComplete, "SETUP_COMPLETE"}};
    auto* relay = MakeRelay(kFinishProcessing, true);
    int told = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        auto* flow = Start(relay, c.type);
        EXPECT_EQ(Heard(), c.event);
        EXPECT_EQ(_fsm->ActiveStateName(), "Telling");
        EXPECT_EQ(_yieldable->ProcessingState(), 1);
        EXPECT_EQ(_fsm->Variables().FindInt("Told")->Value, ++told);
        // The wait ends in the very frame the script clears the processing state, and the
        // machine is back at its start state right then.
        int frames = 0;
        while (_yieldable->ProcessingState() != 0 && frames < 100) {
            EXPECT_FALSE(flow->done) << "frame " << frames;
            Step();
            ++frames;
        }
        EXPECT_GT(frames, 3);
        EXPECT_TRUE(flow->done);
        EXPECT_EQ(_fsm->ActiveStateName(), "Idle");
        EXPECT_TRUE(_fsm->Active());
    }
}

TEST_F(StoryRelayTest, WithoutYieldableTheRelayWaitsForTheMachineToFinish) {
    auto* relay = MakeRelay(kFinishMachine, false);
    auto* flow = Start(relay, Type::RoundEnd);
    EXPECT_EQ(Heard(), "ROUND_END");
    int frames = 0;
    while (!flow->done && frames < 100) {
        EXPECT_EQ(_fsm->ActiveStateName(), "Telling") << "frame " << frames;
        Step();
        ++frames;
    }
    EXPECT_GT(frames, 3);
    EXPECT_TRUE(flow->done);
    // Finished, then started again at once.
    EXPECT_TRUE(_fsm->Active());
    EXPECT_EQ(_fsm->ActiveStateName(), "Idle");
}

TEST_F(StoryRelayTest, TheEventIsSentEvenWhenTheMachineDoesNotUseIt) {
    auto* relay = MakeRelay(kFinishProcessing, true);
    relay->DayChangeFSM.Reset(relay->RoundFSM.Get());
    relay->CityFSM.Reset(relay->RoundFSM.Get());
    ASSERT_FALSE(QRN::Common::QRNFsmExtensions::UsesEvent(relay->RoundFSM.Get(), "CAMPAIGN/ON_DAY_CHANGED"));
    auto* day = Start(relay, Type::DayChange);
    EXPECT_EQ(Heard(), "CAMPAIGN/ON_DAY_CHANGED") << "a state's own transition took it";
    for (int i = 0; i < 60 && !day->done; ++i) Step();
    EXPECT_TRUE(day->done);

    // A machine that does not react at all stays processing, and the round flow waits on.
    auto* city = Start(relay, Type::OnCityEnter);
    EXPECT_EQ(_yieldable->ProcessingState(), 1);
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_FALSE(city->done);
    EXPECT_EQ(_yieldable->ProcessingState(), 1);
    EXPECT_EQ(_fsm->ActiveStateName(), "Idle");
}

TEST_F(StoryRelayTest, WithoutAMachineTheRelayEndsAtOnce) {
    auto* relay = MakeRelay(kFinishProcessing, true);
    for (Type type : {Type::DayChange, Type::OnCityEnter, static_cast<Type>(5), static_cast<Type>(-1)}) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_TRUE(Start(relay, type)->done);
    }
    relay->RoundFSM.Reset();
    EXPECT_TRUE(Start(relay, Type::RoundEnd)->done);
    EXPECT_EQ(Heard(), "");
}

TEST_F(StoryRelayTest, RelaySurvivesSceneChangesAndTakesItsObjectWhenItGoes) {
    auto* relay = MakeRelay(kFinishProcessing, true);
    SceneObject* obj = &relay->Object();
    EXPECT_TRUE(obj->DontDestroyOnLoad());
    EXPECT_EQ(KX_StoryEventManager::Instance(), relay);
    Platform::Ref<SceneObject> story(obj);
    Platform::Destroy(relay);
    Step();
    EXPECT_FALSE(story);
    EXPECT_FALSE(KX_StoryEventManager::IsInitialized());
}
