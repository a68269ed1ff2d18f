/*
 * Passes the flow action types to RegisterActions in one call; a new flow action is added to this
 * list.
 */
#include "actions/ScriptActions.h"
#include "actions/flow/FlagActions.h"
#include "actions/flow/FlowActions.h"
#include "actions/flow/RunFSM.h"
#include "actions/flow/SendRandomEventGrabbag.h"
#include "actions/flow/StockActions.h"

namespace QRN::KX::Actions {

void RegisterFlowActions() {
    using namespace Common::Actions;
    // SendRandomEventGrabbag lives in Common, outside Common::Actions, so it needs its qualifier.
    RegisterActions<GetFlag, SetFlag, WaitForFlag, StoreKey, ExecuteEvent, WaitForFSM, Delay, Common::SendRandomEventGrabbag, RunFSM,
                    BoolAllTrue, CheckAllTrue, CheckAnyTrue, CheckBool, FinishFSM, RandomEvent, RandomInt, SendRandomEvent, SetBool>();
}

} // namespace QRN::KX::Actions
