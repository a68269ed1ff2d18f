/*
 * Prepare stores the group together with its free colours, and Pick indexes that stored list, so a
 * pick has an effect only between a successful Prepare and the next Clear.
 */
#include "actions/deployment/GroupColorChoice.h"

#include "ingame/KX_EnemyMenu.h"
#include "ingame/KX_EnemyMiniView.h"
#include "ingame/KX_UI_Game.h"

namespace QRN::KX::Actions {

bool GroupColorChoice::Prepare(KX_EnemyGroup* group) {
    Clear();
    if (!group || !group->CanColorBeChanged()) return false;
    _colors = group->AvailableColors();
    if (_colors.empty()) return false;
    _group.Reset(group);
    group->SetGroupColor(_colors.front());
    return true;
}

void GroupColorChoice::Pick(int index) {
    KX_EnemyGroup* group = _group.Get();
    if (!group || index < 0 || index >= static_cast<int>(_colors.size())) return;
    group->SetGroupColor(_colors[static_cast<size_t>(index)]);
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (KX_EnemyMenu* tracker = hub ? hub->EnemyMenu.Get() : nullptr) {
        // The tracker may hold no view for the group; the group's colour has changed by then all
        // the same.
        if (KX_EnemyMiniView* view = tracker->GetMiniView(group)) view->UpdateRankColor();
    }
}

void GroupColorChoice::Clear() {
    _group.Reset();
    _colors.clear();
}

} // namespace QRN::KX::Actions
