/*
 * Pairs the group drawn for a spawn point with its model id, and keeps the point registered with
 * the mission serializer between Start and OnDestroy.
 */
#include "engine/KX_EnemySpawnPoint.h"

#include "content/KX_GameData.h"
#include "content/KX_GameSerializer.h"
#include "content/KX_MissionSerializer.h"
#include "engine/KX_EnemyGroup.h"

namespace QRN::KX {

void KX_EnemySpawnPoint::SetRandomSelectedGroup(KX_EnemyGroup* group) {
    if (group == _randomSelectedGroup.Get()) return;
    _randomSelectedGroup.Reset(group);
    // Clearing the group, or storing one without a model, leaves the former id in place.
    if (group && group->Model) _randomSelectedGroupId = group->Model->Id();
}

namespace {
KX_MissionSerializer* MissionSerializer() {
    KX_GameSerializer* game = KX_GameData::IsInitialized() ? KX_GameData::Game() : nullptr;
    return game ? game->Mission.get() : nullptr;
}
} // namespace

void KX_EnemySpawnPoint::Start() {
    KX_NodeBase::Start();
    if (KX_MissionSerializer* serializer = MissionSerializer()) serializer->Register(this);
}

void KX_EnemySpawnPoint::OnDestroy() {
    if (KX_MissionSerializer* serializer = MissionSerializer()) serializer->Unregister(this);
}

} // namespace QRN::KX
