// A hero's weapon class and skills by level.

#include <string>

#include "content/KX_HeroModel.h"
#include "framework/QRNDebug.h"

namespace QRN::KX {

bool KX_HeroModel::CanUseWeaponType(const KX_InventoryItemModel* weapon) const {
    if (!weapon) return false;
    if (WeaponType == weapon->WeaponType) return true;
    // Only the general Ranged class widens: a Ranged hero may take a Ranged_Pistol weapon, but a
    // Ranged_Pistol hero fails both tests for a Ranged or Ranged_Long one.
    if (WeaponType == WeaponTraits::Ranged && weapon->IsWeapon())
        return KX_InventoryItemModel::IsRangedClass(weapon->WeaponType);
    return false;
}

KX_SkillModel* KX_HeroModel::GetSkill(int skillId) const {
    // Null entries are skipped, and the first skill with the id wins.
    for (KX_SkillModel* s : Skills)
        if (s && s->Id() == skillId) return s;
    return nullptr;
}

// The order of Skills decides which match becomes A and which B; with one match skillB stays null,
// and a third is logged and dropped.
void KX_HeroModel::GetSkillsAtLevel(int level, KX_SkillModel*& skillA, KX_SkillModel*& skillB) const {
    skillA = nullptr;
    skillB = nullptr;
    for (KX_SkillModel* s : Skills) {
        if (!s || s->Cost != level) continue;
        if (!skillA)
            skillA = s;
        else if (!skillB)
            skillB = s;
        else
            Common::QRNDebug::LogError("Too man skills at level: " + std::to_string(level));
    }
}

void KX_HeroModel::UnloadRuntimeAssets() {
    if (Icon.HasPath()) Icon.Unload();
    if (Portrait.HasPath()) Portrait.Unload();
}

} // namespace QRN::KX
