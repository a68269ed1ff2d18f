#include "actions/ScriptActions.h"
#include "actions/board/NodeActionBase.h"
#include "actions/board/TileActionBase.h"

namespace QRN::KX::Actions {

void RegisterBoardActions() { RegisterActions<NodeActionBase, TileActionBase>(); }

} // namespace QRN::KX::Actions
