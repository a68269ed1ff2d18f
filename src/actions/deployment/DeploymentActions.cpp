/*
 * Registers the four deployment actions in one call; a new one has to join the list.
 */
#include "actions/ScriptActions.h"
#include "actions/deployment/FixedDeployment.h"
#include "actions/deployment/SpawnRandomGroups.h"

namespace QRN::KX::Actions {

void RegisterDeploymentActions() { RegisterActions<SpawnRandomGroups, SpawnGroup, RevealEnemyGroup, SetNamedEnemy>(); }

} // namespace QRN::KX::Actions
