#pragma once
// The colour choice of a newly deployed group: the colours no other group of its type holds, the
// first of them given to the group, and each pick shown on the group's tracker view. With every
// colour taken there is nothing to pick and the group keeps its own colour.

#include <vector>

#include "engine/KX_EnemyGroup.h"
#include "platform/base/Ref.h"
#include "platform/system/Color.h"

namespace QRN::KX::Actions {

class GroupColorChoice {
public:
    // Fills the free colours of a group whose colour may change and gives it the first; true when
    // there is a colour to pick.
    bool Prepare(KX_EnemyGroup* group);
    // The colour at `index` for the prepared group; nothing outside the list.
    void Pick(int index);
    void Clear();
    // Kept alive for the dialog, which shows them while it is open.
    const std::vector<Platform::Color>* Colors() const { return &_colors; }
    bool Empty() const { return _colors.empty(); }

private:
    Platform::Ref<KX_EnemyGroup> _group;
    std::vector<Platform::Color> _colors;
};

} // namespace QRN::KX::Actions
