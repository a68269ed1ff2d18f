/*
 * Finds out whether a survivor's hero is in the party and picks the dialogue key to match.
 */
#include "engine/KX_Survivor.h"

#include "content/KX_GameData.h"
#include "engine/KX_Player.h"

namespace QRN::KX {

bool KX_Survivor::HasHeroAssociated() const {
    if (!_model || !_model->AssociatedModel) return false;
    auto* players = KX_GameData::Players();
    if (!players) return false;
    const int count = KX_GameData::PlayerCount();
    // Bounded by the player count and by the list's size: with 2 players and 4 seats, only seats 0
    // and 1 are searched. Heroes match when they point to the same model object.
    for (int i = 0; i < count && i < static_cast<int>(players->size()); ++i) {
        const auto& player = (*players)[static_cast<size_t>(i)];
        if (player && player->Hero && player->Hero->Model() == _model->AssociatedModel) return true;
    }
    return false;
}

std::string KX_Survivor::GetDialogueKey(int index) const {
    // A missing model gives the empty key too, just like a bad index.
    if (!_model || index < 0 || index >= static_cast<int>(_model->Entries.size())) return {};
    const auto& entry = _model->Entries[static_cast<size_t>(index)];
    return HasHeroAssociated() ? entry.A : entry.B;
}

} // namespace QRN::KX
