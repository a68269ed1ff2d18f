#include "engine/KX_EnemySpawnPoint.h"

#include "engine/KX_EnemyGroup.h"

namespace QRN::KX {

void KX_EnemySpawnPoint::SetRandomSelectedGroup(KX_EnemyGroup* group) {
    if (group == _randomSelectedGroup.Get()) return;
    _randomSelectedGroup.Reset(group);
    if (group && group->Model) _randomSelectedGroupId = group->Model->Id();
}

} // namespace QRN::KX
