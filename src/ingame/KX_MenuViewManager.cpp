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

void CloseOtherTrackersDrawers(const Platform::Component* tracker) {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (!hub) return;
    if (hub->HeroMenu && hub->HeroMenu.Get() != tracker) hub->HeroMenu->SetDrawersVisibility(false, true);
    if (hub->AllyMenu && hub->AllyMenu.Get() != tracker) hub->AllyMenu->SetDrawersVisibility(false, true);
    if (hub->EnemyMenu && hub->EnemyMenu.Get() != tracker) hub->EnemyMenu->SetDrawersVisibility(false, true);
}

} // namespace QRN::KX::TrackerHub
