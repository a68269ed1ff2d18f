/*
 * Holds one skill as a plain data record, with its fields listed once more for the JSON macro
 * below the class. The item kinds are kept as bit flags in a single value and are queried through
 * HasAny and HasAll.
 */
#pragma once
// A class skill of a hero: its level cost and which item kinds it stands in for.

#include <string>

#include "content/ContentBase.h"
#include "content/TraitBits.h"
#include "platform/system/EnumNames.h"

namespace QRN::KX {

class KX_SkillModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_SkillModel")
public:
    // Each kind has its own bit, so values combine: armor and weapon together are 1 + 4 = 5.
    enum class SkillExceptions : int { IsArmor = 1, IsAccessory = 2, IsWeapon = 4 };

    std::string NameKey;
    int Cost = 0;
    SkillExceptions Exceptions = static_cast<SkillExceptions>(0);
    bool IsReplacementSkill = false;
    std::string ReplacementSkillKey;

    bool HasAny(SkillExceptions e) const { return TraitBits::HasAny(Exceptions, e); }
    bool HasAll(SkillExceptions e) const { return TraitBits::HasAll(Exceptions, e); }
};
PLATFORM_JSON_RECORD(KX_SkillModel, NameKey, Cost, Exceptions, IsReplacementSkill, ReplacementSkillKey)
PLATFORM_FLAG_NAMES(KX_SkillModel::SkillExceptions,
    {KX_SkillModel::SkillExceptions::IsArmor, "IsArmor"}, {KX_SkillModel::SkillExceptions::IsAccessory, "IsAccessory"},
    {KX_SkillModel::SkillExceptions::IsWeapon, "IsWeapon"})

} // namespace QRN::KX
