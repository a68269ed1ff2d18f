#include "platform/fsm/FsmRegistration.h"

#include "platform/fsm/StateMachineComponent.h"
#include "platform/fsm/StockActions.h"

namespace Platform {

void RegisterFsmTypes() {
    using namespace Actions;
    RegisterTypes<StateMachineComponent, BoolAllTrue, CheckAllTrue, CheckAnyTrue, CheckBool, FinishFSM, RandomEvent, RandomInt,
                  SendRandomEvent, SetBool, SetIntValue, SetFloatValue, SetBoolValue, SetStringValue, IntAdd, FloatAdd, IntCompare,
                  FloatCompare, StringCompare, SendEvent, Wait, NextFrameEvent>();
    if (Resources* r = Resources::Current()) FsmTemplate::RegisterLoader(*r);
}

} // namespace Platform
