#pragma once
// A data asset describing a spawn point for content tools; the game reads nothing of it.

#include <string>

#include "content/ContentBase.h"
#include "content/KX_EnemyGroupFilter.h"

namespace QRN::KX {

class KX_SpawnPointModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_SpawnPointModel")
public:
    std::string SpawnPointName;
    KX_EnemyGroupFilter Filter;
    bool ExcludeMinions = false;
    bool HasNamedEnemy = false;
};
PLATFORM_JSON_RECORD(KX_SpawnPointModel, SpawnPointName, Filter, ExcludeMinions, HasNamedEnemy)

} // namespace QRN::KX
