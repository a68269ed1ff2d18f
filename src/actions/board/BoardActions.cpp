/*
 * Enters the board family in the catalogue with one call. A new board action has to be added to
 * this list, since a type left out is neither registered nor catalogued here.
 */
#include "actions/ScriptActions.h"
#include "actions/board/BoardWideActions.h"
#include "actions/board/NodeActionBase.h"
#include "actions/board/NodeActions.h"
#include "actions/board/TileActionBase.h"
#include "actions/board/TileActions.h"

namespace QRN::KX::Actions {

void RegisterBoardActions() {
    RegisterActions<NodeActionBase, TileActionBase, ForceInteract, HideNode, IsNodeVisible, MoveNode, RevealNode, SetNodeTransparency,
                    HideTile, RevealTile, IsTileExplored, HideAll, HideThisNode, RevealHighlightZone, EditHighlightZoneColor, SpawnItem,
                    ForceInteractMultiple>();
}

} // namespace QRN::KX::Actions
