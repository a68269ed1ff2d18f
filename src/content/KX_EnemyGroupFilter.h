/*
 * Holds the criteria by which a script picks enemy groups: three trait masks, a size mask and an
 * elite option, all of which must hold together.
 */
#pragma once
// The filter with which scripts pick group models.

#include "content/KX_EnemyGroupModel.h"
#include "content/KX_EnemyTypeModel.h"
#include "platform/system/EnumNames.h"
#include "platform/system/JsonRecord.h"

namespace QRN::KX {

struct KX_EnemyGroupFilter {
    // IncludeElites, not the zero value, is the neutral choice; a value of 0 shuts the elite side
    // out.
    enum class EliteOptions : int { NoElites = 0, IncludeElites = 1, OnlyElites = 2 };

    EnemyTraitsSet1 MustHaveAnyFromSet1 = static_cast<EnemyTraitsSet1>(0);
    EnemyTraitsSet1 MustHaveAllFromSet1 = static_cast<EnemyTraitsSet1>(0);
    EnemyTraitsSet1 ExcludeAllFromSet1 = static_cast<EnemyTraitsSet1>(0);
    EliteOptions Elites = EliteOptions::IncludeElites;
    // A mask, not a single size: 1 | 4 accepts small and large types, and 0 accepts every size.
    EnemySize Size = static_cast<EnemySize>(0);

    bool MeetsCriteria(const KX_EnemyGroupModel* groupModel) const;
};
PLATFORM_ENUM_NAMES(KX_EnemyGroupFilter::EliteOptions, {KX_EnemyGroupFilter::EliteOptions::NoElites, "NoElites"},
                    {KX_EnemyGroupFilter::EliteOptions::IncludeElites, "IncludeElites"},
                    {KX_EnemyGroupFilter::EliteOptions::OnlyElites, "OnlyElites"})
PLATFORM_JSON_RECORD(KX_EnemyGroupFilter, MustHaveAnyFromSet1, MustHaveAllFromSet1, ExcludeAllFromSet1, Elites, Size)

} // namespace QRN::KX
