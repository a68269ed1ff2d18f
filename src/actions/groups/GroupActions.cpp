#include "actions/ScriptActions.h"
#include "actions/groups/EnemyFixedOrOpenGroupBase.h"
#include "actions/groups/EnemyGroupBaseAction.h"

namespace QRN::KX::Actions {

void RegisterGroupActions() { RegisterActions<EnemyFixedOrOpenGroupBase, EnemyGroupBaseAction>(); }

} // namespace QRN::KX::Actions
