/*
 * Builds a party seat around a new hero and answers whether a skill is equipped.
 */
#include "engine/KX_Player.h"

#include <algorithm>

#include "content/KX_GameData.h"

namespace QRN::KX {

KX_Player::KX_Player(KX_HeroModel* heroModel)
    : Hero(std::make_shared<KX_Hero>(heroModel, KX_GameData::DefaultStartingActivation(), KX_Hero::HeroStatus::Normal, 0)),
      EquippedSkills(std::vector<int>()),
      RewardSkills(std::vector<int>()) {
    // This reserves room only; the vectors would still grow past 8.
    EquippedSkills->reserve(8);
    RewardSkills->reserve(8);
}

// A default-constructed player has no list yet, which counts as nothing equipped.
bool KX_Player::IsSkillEquipped(int skillId) const {
    return EquippedSkills && std::find(EquippedSkills->begin(), EquippedSkills->end(), skillId) != EquippedSkills->end();
}

} // namespace QRN::KX
