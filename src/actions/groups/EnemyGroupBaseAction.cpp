/*
 * Resolves Group again on each entry and hands over to PerformAction, which must finish; an entry
 * without an object finishes here and performs nothing.
 */
#include "actions/groups/EnemyGroupBaseAction.h"

#include "actions/ActionSupport.h"

namespace QRN::KX::Actions {

void EnemyGroupBaseAction::OnReset() {
    Group.SetNone();
    _group.Reset();
}

void EnemyGroupBaseAction::ResolveGroup() { _group.Reset(ComponentOf<KX_EnemyGroup>(Group)); }

void EnemyGroupBaseAction::OnEnter() {
    if (!Group.HoldsObject()) {
        _group.Reset();
        Finish();
        return;
    }
    ResolveGroup();
    PerformAction();
}

} // namespace QRN::KX::Actions
