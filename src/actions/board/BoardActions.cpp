#include "actions/ScriptActions.h"
#include "actions/board/BoardWideActions.h"
#include "actions/board/NodeActionBase.h"
#include "actions/board/TileActionBase.h"

namespace QRN::KX::Actions {

void RegisterBoardActions() {
    RegisterActions<NodeActionBase, TileActionBase, HideAll, HideThisNode, RevealHighlightZone, EditHighlightZoneColor, SpawnItem,
                    ForceInteractMultiple>();
}

} // namespace QRN::KX::Actions
