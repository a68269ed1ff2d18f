/*
 * Looks up and keeps the tile, runs the derived action on it and finishes. An empty Tile goes to
 * ErrorOut instead, which decides whether the action finishes.
 */
#include "actions/board/TileActionBase.h"

#include "actions/ActionSupport.h"
#include "ingame/KX_AudioExtension.h"

namespace QRN::KX::Actions {

void TileActionBase::OnEnter() {
    if (!Tile.HoldsObject()) {
        ErrorOut();
        return;
    }
    if (!_tile) _tile.Reset(ComponentOf<Common::MapTile>(Tile));
    // An object without a MapTile gets neither the work nor the sound, but the action still
    // finishes.
    if (_tile) {
        PerformAction();
        KX_AudioExtension::PlayTileRezzingSound();
    }
    Finish();
}

} // namespace QRN::KX::Actions
