#pragma once
// Integer comparisons that branch a script or hold it until they hold, and the branch on the
// user's declared collection of products.

#include <vector>

#include "content/ContentCodecs.h"
#include "content/KX_ProductModel.h"
#include "platform/fsm/FsmStateAction.h"
#include "platform/system/EnumNames.h"

namespace QRN::KX::Actions {

enum class ConditionOperator : int { GreaterThan = 0, GreaterThanOrEqualTo = 1, LesserThan = 2, LesserThanOrEqualTo = 3, EqualTo = 4 };
PLATFORM_ENUM_NAMES(ConditionOperator, {ConditionOperator::GreaterThan, "GreaterThan"},
                    {ConditionOperator::GreaterThanOrEqualTo, "GreaterThanOrEqualTo"}, {ConditionOperator::LesserThan, "LesserThan"},
                    {ConditionOperator::LesserThanOrEqualTo, "LesserThanOrEqualTo"}, {ConditionOperator::EqualTo, "EqualTo"})

// Finishes, then sends TrueEvent when the comparison holds, else FalseEvent (also when a side is
// missing).
class CheckCondition : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.CheckCondition")
public:
    Platform::FsmInt LeftSide;
    ConditionOperator Operator = ConditionOperator::GreaterThan;
    Platform::FsmInt RightSide;
    Platform::FsmEvent* TrueEvent = nullptr;
    Platform::FsmEvent* FalseEvent = nullptr;

    // False for a value outside the operators.
    static bool PerformCheck(ConditionOperator op, int value1, int value2);

    void OnReset() override;
    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("LeftSide", &CheckCondition::LeftSide), Field("Operator", &CheckCondition::Operator),
                               Field("RightSide", &CheckCondition::RightSide), Field("TrueEvent", &CheckCondition::TrueEvent),
                               Field("FalseEvent", &CheckCondition::FalseEvent));
    }
};

// Holds its state until the comparison holds (the sides read anew every frame), then finishes and
// sends ContinueEvent. A missing side lets it go at once.
class WaitFor : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.WaitFor")
public:
    Platform::FsmInt LeftSide;
    ConditionOperator Operator = ConditionOperator::GreaterThan;
    Platform::FsmInt RightSide;
    Platform::FsmEvent* ContinueEvent = nullptr;

    void OnEnter() override;
    void OnUpdate() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("LeftSide", &WaitFor::LeftSide), Field("Operator", &WaitFor::Operator),
                               Field("RightSide", &WaitFor::RightSide), Field("ContinueEvent", &WaitFor::ContinueEvent));
    }

private:
    void Continue();
};

} // namespace QRN::KX::Actions

namespace QRN::KX {

// Sends EventOwnAll when the user owns every listed product (an empty entry is not owned), else
// EventDoesntOwnAll; it leaves its state only through that event.
class OwnsProducts : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.OwnsProducts")
public:
    std::vector<KX_ProductModel*> Products;
    Platform::FsmEvent* EventOwnAll = nullptr;
    Platform::FsmEvent* EventDoesntOwnAll = nullptr;

    void OnReset() override;
    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("Products", &OwnsProducts::Products), Field("EventOwnAll", &OwnsProducts::EventOwnAll),
                               Field("EventDoesntOwnAll", &OwnsProducts::EventDoesntOwnAll));
    }
};

} // namespace QRN::KX
