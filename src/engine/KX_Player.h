#pragma once
// A seat of the party: its hero and the hero's equipped and reward skills (at most 8 ids each).

#include <memory>
#include <optional>
#include <vector>

#include "engine/KX_Hero.h"

namespace QRN::KX {

class KX_Player {
public:
    // Empty; the record decoder fills it.
    KX_Player() = default;
    // A hero of the model with the round's activations, both skill lists empty.
    explicit KX_Player(KX_HeroModel* heroModel);

    std::shared_ptr<KX_Hero> Hero;
    std::optional<std::vector<int>> EquippedSkills;
    std::optional<std::vector<int>> RewardSkills;

    bool IsSkillEquipped(int skillId) const;
    bool IsSkillEquipped(const KX_SkillModel* skill) const { return skill && IsSkillEquipped(skill->Id()); }
    bool HasFarwhistleEquipped() const { return IsSkillEquipped(34); }
};

} // namespace QRN::KX
