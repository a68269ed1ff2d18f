/*
 * Passes the group action types to RegisterActions in a single call.
 */
#include "actions/ScriptActions.h"
#include "actions/groups/EnemyFixedOrOpenGroupBase.h"
#include "actions/groups/EnemyGroupBaseAction.h"
#include "actions/groups/EnemyGroupActions.h"

namespace QRN::KX::Actions {

void RegisterGroupActions() {
    // A new group action has to be added to this list to be registered here. The two bases are
    // listed too, although their pure virtual PerformAction means they cannot be instantiated.
    RegisterActions<EnemyFixedOrOpenGroupBase, EnemyGroupBaseAction, EnemyGroupActivate, EnemyGroupExhaust, EnemyGroupRefresh, HideEnemyGroup,
                    EnemyGroupAddExtraThreat, EnemyGroupRemoveExtraThreat, EnemyGroupAddToTracker, EnemyGroupDefeat, EnemyGroupRemove,
                    EnemyGroupSetColor, EnemyGroupSetSurgePriority, SetEnemyActionOverride, SetEnemyBonusOverride, EnemyGroupCheck,
                    IsEnemyTrackerEmpty, IsEnemyTypeOnTracker, EnemyGroupRemoveAll, EnemyOverrideSecondaryPriority,
                    EnemyOverrideAllSecondaryPriority, AddMissionTargetOverride, PauseEnemyActivation, ResumeEnemyActivation,
                    SetSurgePriorityVisibility, GetAllyThreatCost>();
}

} // namespace QRN::KX::Actions
