/*
 * Finds one enemy group per entry, trying the fixed object first and the spawn point's drawn group
 * second, and passes it to the derived PerformAction.
 */
#include "actions/groups/EnemyFixedOrOpenGroupBase.h"

#include "actions/ActionSupport.h"

namespace QRN::KX::Actions {

void EnemyFixedOrOpenGroupBase::OnReset() {
    EnemyGroup.SetNone();
    OpenGroup.SetNone();
    _group.Reset();
}

void EnemyFixedOrOpenGroupBase::OnEnter() {
    _group.Reset();
    if (EnemyGroup.HoldsObject()) _group.Reset(ComponentOf<KX_EnemyGroup>(EnemyGroup));
    if (!_group) {
        if (auto* spawnPoint = ComponentOf<KX_EnemySpawnPoint>(OpenGroup)) _group.Reset(spawnPoint->RandomSelectedGroup());
    }
    if (_group) PerformAction();
    // Asked even when no group was found; an action that waits in a coroutine answers false and
    // finishes later.
    if (CanFinish()) Finish();
}

std::string EnemyFixedOrOpenGroupBase::Validate() {
    const bool fixed = EnemyGroup.HoldsObject();
    const bool open = OpenGroup.HoldsObject();
    if (!fixed && !open) return kGroupRequired;
    if (fixed && open) return kBothLinked;
    return {};
}

} // namespace QRN::KX::Actions
