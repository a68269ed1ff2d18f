/*
 * Plain content data with one query: groups and products are referred to by pointer and not owned,
 * and the exclusions come in two forms, as trait flags and as lists of enemy groups.
 */
#pragma once
// A peril: its level, its machine template and the enemies that exclude it.

#include <vector>

#include "content/ContentBase.h"
#include "content/KX_EnemyTypeModel.h"
#include "platform/system/EnumNames.h"

namespace QRN::KX {

class KX_ProductModel;
class KX_EnemyGroupModel;

class KX_PerilModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_PerilModel")
public:
    enum class PerilLevel : int { MINOR = 0, MAJOR = 1, DEADLY = 2 };

    PerilLevel Level = PerilLevel::MINOR;
    RuntimeFsmTemplate Template;
    EnemyTraitsSet1 ExcludeIfAny1 = static_cast<EnemyTraitsSet1>(0);
    EnemyTraitsSet1 ExcludeIfAll1 = static_cast<EnemyTraitsSet1>(0);
    std::vector<KX_EnemyGroupModel*> ExcludeIfAnyEnemies;
    std::vector<KX_EnemyGroupModel*> ExcludeIfAllEnemies;
    std::vector<KX_ProductModel*> RequiredProducts;

    // Looks at the two trait masks only. A peril excluded solely through ExcludeIfAnyEnemies or
    // ExcludeIfAllEnemies gives false, so those lists have to be checked separately.
    bool HasExcludeTraits() const {
        return static_cast<int>(ExcludeIfAny1) != 0 || static_cast<int>(ExcludeIfAll1) != 0;
    }
};
PLATFORM_JSON_RECORD(KX_PerilModel, Level, Template, ExcludeIfAny1, ExcludeIfAll1, ExcludeIfAnyEnemies,
                     ExcludeIfAllEnemies, RequiredProducts)
PLATFORM_ENUM_NAMES(KX_PerilModel::PerilLevel,
    {KX_PerilModel::PerilLevel::MINOR, "MINOR"}, {KX_PerilModel::PerilLevel::MAJOR, "MAJOR"},
    {KX_PerilModel::PerilLevel::DEADLY, "DEADLY"})

using PerilLevel = KX_PerilModel::PerilLevel;

} // namespace QRN::KX
