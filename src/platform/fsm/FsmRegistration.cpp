#include "platform/fsm/FsmRegistration.h"

#include "platform/fsm/StateMachineComponent.h"
#include "platform/fsm/StockActions.h"

namespace Platform {

void RegisterFsmTypes() {
    using namespace Actions;
    // Modules that build on these register them too: the tables are built once a process (the
    // registry would keep the first anyway), the loader once for each resources folder.
    static const bool registered = [] {
        RegisterTypes<StateMachineComponent, BoolAllTrue, CheckAllTrue, CheckAnyTrue, CheckBool, FinishFSM, RandomEvent, RandomInt,
                      SendRandomEvent, SetBool, SetIntValue, SetFloatValue, SetBoolValue, SetStringValue, IntAdd, FloatAdd,
                      IntCompare, FloatCompare, StringCompare, SendEvent, Wait, NextFrameEvent>();
        return true;
    }();
    (void)registered;
    if (Resources* r = Resources::Current()) FsmTemplate::RegisterLoader(*r);
}

} // namespace Platform
