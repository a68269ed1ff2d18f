#pragma once
// A deployment point for enemy groups: which group models may be drawn here, the threat of a
// deployment, and the group deployed here, whose model id is saved with the mission.

#include "content/KX_EnemyGroupFilter.h"
// The group and the spawn point name each other; either header brings both.
#include "engine/KX_EnemyGroup.h"
#include "engine/KX_NodeBase.h"
#include "ui/LocalizationPacket.h"

namespace QRN::KX {

class KX_EnemyGroup;

class KX_EnemySpawnPoint : public KX_NodeBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_EnemySpawnPoint")
public:
    // Configured texts and values that nothing reads (named enemies get theirs from the scripts).
    Common::LocalizationPacket EnemyName;
    Common::LocalizationPacket EnemyDescription;
    int ExtraHealth = 0;
    bool ShowFilteredGroups = false;

    int DefaultThreat = 0;
    bool HasNamedEnemy = false;
    KX_EnemyGroupFilter Filter;

    KX_EnemyGroup* RandomSelectedGroup() const { return _randomSelectedGroup.Get(); }
    // Storing a group also stores its model's id, so the mission save can name it.
    void SetRandomSelectedGroup(KX_EnemyGroup* group);
    int RandomSelectedGroupId() const { return _randomSelectedGroupId; }
    void SetRandomSelectedGroupId(int id) { _randomSelectedGroupId = id; }
    bool CanSpawn() const { return _canSpawn; }
    void SetCanSpawn(bool canSpawn) { _canSpawn = canSpawn; }

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("EnemyName", &KX_EnemySpawnPoint::EnemyName),
                               Field("EnemyDescription", &KX_EnemySpawnPoint::EnemyDescription),
                               Field("DefaultThreat", &KX_EnemySpawnPoint::DefaultThreat),
                               Field("ExtraHealth", &KX_EnemySpawnPoint::ExtraHealth),
                               Field("HasNamedEnemy", &KX_EnemySpawnPoint::HasNamedEnemy), Field("Filter", &KX_EnemySpawnPoint::Filter),
                               Field("ShowFilteredGroups", &KX_EnemySpawnPoint::ShowFilteredGroups),
                               Field("_randomSelectedGroup", &KX_EnemySpawnPoint::_randomSelectedGroup),
                               Field("_randomSelectedGroupId", &KX_EnemySpawnPoint::_randomSelectedGroupId),
                               Field("_canSpawn", &KX_EnemySpawnPoint::_canSpawn));
    }

protected:
    // Hidden like every node, then known to the mission serializer (without a game, not saved).
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Ref<KX_EnemyGroup> _randomSelectedGroup;
    int _randomSelectedGroupId = -1;
    bool _canSpawn = true;
};

} // namespace QRN::KX
