#pragma once
// A one-state script to run actions on: "GO" (from any state) enters "Act" holding the actions;
// there "FINISHED" leads to "Done", and "YES", "NO" and "NEXT" to states of those names.

#include <string>

#include "platform/fsm/StateMachineComponent.h"
#include "platform/object/SceneObject.h"
#include "platform/system/Json.h"

namespace ActionTests {

inline Platform::Json ScriptDefinition(const Platform::Json& actions, const Platform::Json& variables) {
    Platform::Json def = Platform::Json::parse(R"({"name": "Script", "events": ["GO", "YES", "NO", "NEXT"],
        "states": [{"name": "Idle"},
                   {"name": "Act", "transitions": [{"event": "FINISHED", "to": "Done"}, {"event": "YES", "to": "Yes"},
                                                   {"event": "NO", "to": "No"}, {"event": "NEXT", "to": "Next"}]},
                   {"name": "Yes"}, {"name": "No"}, {"name": "Next"}, {"name": "Done"}],
        "globalTransitions": [{"event": "GO", "to": "Act"}],
        "startState": "Idle"})");
    def["variables"] = variables.is_null() ? Platform::Json::array() : variables;
    def["states"][1]["actions"] = actions.is_array() ? actions : Platform::Json::array({actions});
    return def;
}

// The script on a new object; it starts with the next frame.
inline Platform::StateMachineComponent* AddScript(const Platform::Json& actions, const Platform::Json& variables,
                                                  const char* name = "Script") {
    auto* fsm = Platform::SceneObject::Create(name)->AddComponent<Platform::StateMachineComponent>();
    fsm->SetDefinition(ScriptDefinition(actions, variables), name);
    return fsm;
}

// Sends "GO" and tells where the script stands after it.
inline std::string Go(Platform::StateMachineComponent* fsm) {
    fsm->Machine()->SendEvent("GO");
    return fsm->Machine()->ActiveStateName();
}

template <class T>
T* FirstAction(Platform::StateMachineComponent* fsm) {
    return dynamic_cast<T*>(fsm->Machine()->GetState("Act")->Actions()[0].get());
}

} // namespace ActionTests
