/*
 * Registers the variable and condition actions together; OwnsProducts needs no qualifier because
 * QRN::KX encloses this namespace.
 */
#include "actions/ScriptActions.h"
#include "actions/variables/ConditionActions.h"
#include "actions/variables/MissionFsmVariableActions.h"

namespace QRN::KX::Actions {

void RegisterVariableActions() {
    RegisterActions<GetMissionFsmBool, GetMissionFsmInt, SetMissionFsmBool, SetMissionFsmInt, CheckCondition, WaitFor, OwnsProducts>();
}

} // namespace QRN::KX::Actions
