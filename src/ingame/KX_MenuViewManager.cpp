#include "ingame/KX_MenuViewManager.h"

#include "ingame/KX_UI_Game.h"

namespace QRN::KX::TrackerHub {

void SetCloseDrawerCatcher(bool active) {
    if (KX_UI_Game* hub = KX_UI_Game::Existing(); hub && hub->ButtonCloseDrawer) hub->ButtonCloseDrawer->SetActive(active);
}

bool IsInterruptDialogOpen() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    return hub && hub->MessageDialogInterrupt && hub->MessageDialogInterrupt->Object().ActiveInHierarchy();
}

} // namespace QRN::KX::TrackerHub
