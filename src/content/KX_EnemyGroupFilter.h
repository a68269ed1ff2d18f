#pragma once
// The filter with which scripts pick group models.

#include "content/KX_EnemyGroupModel.h"
#include "content/KX_EnemyTypeModel.h"

namespace QRN::KX {

struct KX_EnemyGroupFilter {
    enum class EliteOptions : int { NoElites = 0, IncludeElites = 1, OnlyElites = 2 };

    EnemyTraitsSet1 MustHaveAnyFromSet1 = static_cast<EnemyTraitsSet1>(0);
    EnemyTraitsSet1 MustHaveAllFromSet1 = static_cast<EnemyTraitsSet1>(0);
    EnemyTraitsSet1 ExcludeAllFromSet1 = static_cast<EnemyTraitsSet1>(0);
    EliteOptions Elites = EliteOptions::IncludeElites;
    EnemySize Size = static_cast<EnemySize>(0);

    bool MeetsCriteria(const KX_EnemyGroupModel* groupModel) const;
};

} // namespace QRN::KX
