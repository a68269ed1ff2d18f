#include "actions/ScriptActions.h"
#include "actions/deployment/SpawnRandomGroups.h"

namespace QRN::KX::Actions {

void RegisterDeploymentActions() { RegisterActions<SpawnRandomGroups>(); }

} // namespace QRN::KX::Actions
