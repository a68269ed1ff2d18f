#pragma once
// Read and change a local variable of another machine, by default the mission's own script: the
// machine "FSM" on the object tagged "Quest", or the current mission's object when none is given.
// A target that cannot be found reads and writes nothing, and the action still finishes, so a
// misnamed variable never holds a script for good.

#include <string>

#include "platform/fsm/Fsm.h"
#include "platform/system/EnumNames.h"

namespace QRN::KX::Actions {

class MissionFsmVariableAction : public Platform::FsmStateAction {
public:
    static constexpr const char* kDefaultFsmName = "FSM";
    static constexpr const char* kQuestTag = "Quest";

    MissionFsmVariableAction();

    Platform::FsmOwnerDefault sceneObject;
    Platform::FsmString fsmName = std::string(kDefaultFsmName);
    Platform::FsmString variableName = std::string();

    void OnReset() override;
    void OnEnter() override;

protected:
    // The action's own value variable is set.
    virtual bool HasValue() const = 0;
    // The work on the target machine's variable; false when the machine has no such variable.
    virtual bool Perform(Platform::FsmVariables& variables, const std::string& name) = 0;

    template <class C>
    static auto TargetFields() {
        using Platform::Field;
        return std::make_tuple(Field("sceneObject", &C::sceneObject), Field("fsmName", &C::fsmName),
                               Field("variableName", &C::variableName));
    }

private:
    Platform::Fsm* FindTarget();

    // The machine found on the last entry.
    Platform::Fsm* fsm = nullptr;
};

class GetMissionFsmBool : public MissionFsmVariableAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.GetMissionFsmBool")
public:
    Platform::FsmBool storeValue;
    void OnReset() override;
    static auto Fields() {
        return std::tuple_cat(TargetFields<GetMissionFsmBool>(), std::make_tuple(Platform::Field("storeValue", &GetMissionFsmBool::storeValue)));
    }

protected:
    bool HasValue() const override { return !storeValue.IsNone(); }
    bool Perform(Platform::FsmVariables& variables, const std::string& name) override;
};

class GetMissionFsmInt : public MissionFsmVariableAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.GetMissionFsmInt")
public:
    Platform::FsmInt storeValue;
    void OnReset() override;
    static auto Fields() {
        return std::tuple_cat(TargetFields<GetMissionFsmInt>(), std::make_tuple(Platform::Field("storeValue", &GetMissionFsmInt::storeValue)));
    }

protected:
    bool HasValue() const override { return !storeValue.IsNone(); }
    bool Perform(Platform::FsmVariables& variables, const std::string& name) override;
};

class SetMissionFsmBool : public MissionFsmVariableAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.SetMissionFsmBool")
public:
    Platform::FsmBool value;
    static auto Fields() {
        return std::tuple_cat(TargetFields<SetMissionFsmBool>(), std::make_tuple(Platform::Field("value", &SetMissionFsmBool::value)));
    }

protected:
    bool HasValue() const override { return !value.IsNone(); }
    bool Perform(Platform::FsmVariables& variables, const std::string& name) override;
};

class SetMissionFsmInt : public MissionFsmVariableAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.SetMissionFsmInt")
public:
    enum class Operation : int { Assign = 0, Add = 2, Subtract = 4, Multiply = 6, Divide = 8, Min = 10, Max = 12 };

    Operation operation = Operation::Assign;
    Platform::FsmInt value;

    // 32-bit results that wrap in two's complement; a division by 0 gives 0, and the least integer
    // divided by -1 gives the least integer. An unknown operation keeps lhs.
    static int PerformOperation(Operation op, int lhs, int rhs);

    static auto Fields() {
        using Platform::Field;
        return std::tuple_cat(TargetFields<SetMissionFsmInt>(),
                              std::make_tuple(Field("operation", &SetMissionFsmInt::operation), Field("value", &SetMissionFsmInt::value)));
    }

protected:
    bool HasValue() const override { return !value.IsNone(); }
    bool Perform(Platform::FsmVariables& variables, const std::string& name) override;
};

PLATFORM_ENUM_NAMES(SetMissionFsmInt::Operation, {SetMissionFsmInt::Operation::Assign, "Assign"},
                    {SetMissionFsmInt::Operation::Add, "Add"}, {SetMissionFsmInt::Operation::Subtract, "Subtract"},
                    {SetMissionFsmInt::Operation::Multiply, "Multiply"}, {SetMissionFsmInt::Operation::Divide, "Divide"},
                    {SetMissionFsmInt::Operation::Min, "Min"}, {SetMissionFsmInt::Operation::Max, "Max"})

} // namespace QRN::KX::Actions
