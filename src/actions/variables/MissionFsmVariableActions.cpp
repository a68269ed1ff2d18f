/*
 * Runs one read or write on a named variable of another state machine, once per entry. OnEnter
 * asks the subclass whether its own value is set, FindTarget resolves first the object and then
 * the machine on it, and the subclass's Perform looks the variable up by type and name. The
 * getters copy it into storeValue; the setters change the target's variable in place.
 */
#include "actions/variables/MissionFsmVariableActions.h"

#include <cstdint>
#include <limits>

#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "framework/QRNDebug.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/world/Runtime.h"

namespace QRN::KX::Actions {

MissionFsmVariableAction::MissionFsmVariableAction() {
    // No object given: the current mission's object is taken on the first entry.
    sceneObject.useOwner = false;
}

void MissionFsmVariableAction::OnReset() {
    sceneObject.useOwner = false;
    Platform::Runtime* runtime = Platform::Runtime::Current();
    Platform::SceneObject* quest = runtime ? runtime->FindWithTag(kQuestTag) : nullptr;
    sceneObject.gameObject.SetConstant(Platform::Ref<Platform::SceneObject>(quest));
    fsmName.SetConstant(kDefaultFsmName);
    variableName.SetConstant(std::string());
    fsm = nullptr;
}

Platform::Fsm* MissionFsmVariableAction::FindTarget() {
    if (!sceneObject.useOwner && sceneObject.gameObject.IsNone()) {
        KX_GameController* controller = KX_GameController::Existing();
        KX_Mission* mission = controller ? controller->CurrentMission() : nullptr;
        if (!mission) return nullptr;
        // Kept in the field, so later entries go on using this object even if the current mission
        // has changed since.
        sceneObject.gameObject.SetConstant(Platform::Ref<Platform::SceneObject>(mission->ObjectPtr()));
    }
    Platform::SceneObject* target = sceneObject.Resolve(Owner());
    if (!target) return nullptr;
    const std::string& name = fsmName.Value();
    // The given name is tried alone first, so that a miss can be logged before falling back; an
    // empty name falls back without a warning.
    Platform::StateMachineComponent* component = Platform::StateMachineComponent::FindByName(*target, name);
    if (!component) {
        if (!name.empty()) Common::QRNDebug::LogWarning("No state machine named " + name + " on " + target->Name() + "; using its first", MachinePtr());
        component = Platform::StateMachineComponent::FindByNameOrFirst(*target, name);
    }
    fsm = component ? component->Machine() : nullptr;
    return fsm;
}

void MissionFsmVariableAction::OnEnter() {
    // Checked before the search, so an action without a value neither stores the mission's object
    // nor logs a warning.
    if (HasValue()) {
        if (Platform::Fsm* target = FindTarget()) Perform(target->Variables(), variableName.Value());
    }
    Finish();
}

void GetMissionFsmBool::OnReset() {
    MissionFsmVariableAction::OnReset();
    storeValue.SetNone();
}

bool GetMissionFsmBool::Perform(Platform::FsmVariables& variables, const std::string& name) {
    Platform::FsmVarBool* variable = variables.FindBool(name);
    // A missing variable leaves storeValue as it was, rather than writing false.
    if (variable) storeValue.SetValue(variable->Value);
    return variable != nullptr;
}

void GetMissionFsmInt::OnReset() {
    MissionFsmVariableAction::OnReset();
    storeValue.SetNone();
}

bool GetMissionFsmInt::Perform(Platform::FsmVariables& variables, const std::string& name) {
    Platform::FsmVarInt* variable = variables.FindInt(name);
    if (variable) storeValue.SetValue(variable->Value);
    return variable != nullptr;
}

bool SetMissionFsmBool::Perform(Platform::FsmVariables& variables, const std::string& name) {
    Platform::FsmVarBool* variable = variables.FindBool(name);
    if (variable) variable->Value = value.Value();
    return variable != nullptr;
}

bool SetMissionFsmInt::Perform(Platform::FsmVariables& variables, const std::string& name) {
    Platform::FsmVarInt* variable = variables.FindInt(name);
    // The old value is the left operand: Subtract with a variable of 5 and a value of 3 leaves 2.
    if (variable) variable->Value = PerformOperation(operation, variable->Value, value.Value());
    return variable != nullptr;
}

int SetMissionFsmInt::PerformOperation(Operation op, int lhs, int rhs) {
    // Computed on unsigned values, which wrap without undefined behaviour.
    const uint32_t a = static_cast<uint32_t>(lhs);
    const uint32_t b = static_cast<uint32_t>(rhs);
    switch (op) {
    case Operation::Assign: return rhs;
    // For example, 2147483647 + 1 is 2147483648 unsigned, which becomes -2147483648 as an int.
    case Operation::Add: return static_cast<int>(a + b);
    case Operation::Subtract: return static_cast<int>(a - b);
    case Operation::Multiply: return static_cast<int>(a * b);
    case Operation::Divide:
        if (rhs == 0) return 0;
        // The true quotient, 2147483648, does not fit an int and the division would be undefined
        // behaviour, so this pair is caught before dividing.
        if (lhs == std::numeric_limits<int>::min() && rhs == -1) return lhs;
        return lhs / rhs;
    case Operation::Min: return lhs < rhs ? lhs : rhs;
    case Operation::Max: return lhs > rhs ? lhs : rhs;
    }
    return lhs;
}

} // namespace QRN::KX::Actions
