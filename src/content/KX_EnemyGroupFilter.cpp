// Which group models a script may pick.

#include "content/KX_EnemyGroupFilter.h"

namespace QRN::KX {

// Tests size, exclusions, elite option and required traits in turn, and stops at the first miss. A
// zero mask skips its test, so a default filter accepts any group that is not null.
bool KX_EnemyGroupFilter::MeetsCriteria(const KX_EnemyGroupModel* model) const {
    if (!model) return false;
    const int typeSize = model->EnemyType ? static_cast<int>(model->EnemyType->Size) : 0;
    // One shared bit is enough: mask 3 accepts sizes 1 and 2. A group without a type has size 0
    // and fails any non-zero mask.
    if (static_cast<int>(Size) != 0 && (static_cast<int>(Size) & typeSize) == 0) return false;
    const EnemyTraitsSet1 traits = model->GroupTraits();
    if (static_cast<int>(ExcludeAllFromSet1) != 0 && TraitBits::HasAny(traits, ExcludeAllFromSet1)) return false;
    const bool elite = model->IsEliteOrUnique();
    if (Elites == EliteOptions::OnlyElites && !elite) return false;
    if (Elites == EliteOptions::NoElites && elite) return false;
    if (static_cast<int>(MustHaveAllFromSet1) != 0 && !TraitBits::HasAll(traits, MustHaveAllFromSet1)) return false;
    return static_cast<int>(MustHaveAnyFromSet1) == 0 || TraitBits::HasAny(traits, MustHaveAnyFromSet1);
}

} // namespace QRN::KX
