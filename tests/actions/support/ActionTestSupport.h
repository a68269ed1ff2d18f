#pragma once
// A board with the catalogue registered, and one-state machines to run an action on: "GO" enters
// the state "Act" holding the action; its "FINISHED" leads to "Done".

#include <string>

#include "actions/ScriptActions.h"
#include "engine/GroupsTestSupport.h"
#include "platform/fsm/StateMachineComponent.h"

namespace ActionTests {

class ActionTest : public GroupsTests::GroupsTest {
protected:
    void SetUp() override {
        GroupsTest::SetUp();
        QRN::KX::Actions::RegisterScriptActionTypes();
        _audio->CreateSoundGroup("TileRezzing", Platform::AudioClip::Make("TileRezzing", 0.5), "TileRezzing");
    }

    // A machine on its own object with object variables "A" and "B" and the given action in "Act".
    Platform::StateMachineComponent* RunOn(const Platform::Json& action, const char* name = "Script") {
        Platform::Json def = Platform::Json::parse(R"({"name": "Script", "events": ["GO", "AWAY"],
            "variables": [{"name": "A", "type": "object"}, {"name": "B", "type": "object"},
                          {"name": "N", "type": "int", "value": 0}],
            "states": [{"name": "Idle", "transitions": [{"event": "GO", "to": "Act"}]},
                       {"name": "Act", "transitions": [{"event": "FINISHED", "to": "Done"}, {"event": "AWAY", "to": "Idle"}]},
                       {"name": "Done", "transitions": [{"event": "GO", "to": "Act"}]}],
            "startState": "Idle"})");
        def["states"][1]["actions"] = Platform::Json::array({action});
        auto* fsm = Platform::SceneObject::Create(name)->AddComponent<Platform::StateMachineComponent>();
        fsm->SetDefinition(def, "test");
        Step();
        return fsm;
    }
    static void SetObject(Platform::StateMachineComponent* fsm, const char* var, Platform::SceneObject* value) {
        fsm->Machine()->Variables().FindObject(var)->Value.Reset(value);
    }
    template <class T>
    static T* ActionOf(Platform::StateMachineComponent* fsm) {
        return dynamic_cast<T*>(fsm->Machine()->GetState("Act")->Actions()[0].get());
    }
};

} // namespace ActionTests
