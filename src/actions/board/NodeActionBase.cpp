/*
 * Turns the Node field into a kept KX_NodeBase, runs the derived PerformAction on it, then calls
 * OnPerformActionFinished, even when the object carries no node.
 */
#include "actions/board/NodeActionBase.h"

#include "actions/ActionSupport.h"

namespace QRN::KX::Actions {

void NodeActionBase::OnReset() {
    Platform::FsmStateAction::OnReset();
    Node.SetNone();
    // Dropping the kept node makes the next entry look Node up again.
    _node.Reset();
}

void NodeActionBase::OnEnter() {
    if (!Node.HoldsObject()) {
        Finish();
        return;
    }
    if (!_node) _node.Reset(ComponentOf<KX_NodeBase>(Node));
    if (_node) PerformAction();
    OnPerformActionFinished();
}

} // namespace QRN::KX::Actions
