/*
 * Connects the trackers to the interface hub and the enemy activation, so the tracker template
 * needs neither of their headers. Each call looks its target up afresh and does nothing, or
 * returns false, when it is absent.
 */
#include "ingame/KX_MenuViewManager.h"

#include "engine/KX_EnemyActivationController.h"

#include "ingame/KX_UI_Game.h"

namespace QRN::KX::TrackerHub {

void SetCloseDrawerCatcher(bool active) {
    if (KX_UI_Game* hub = KX_UI_Game::Existing(); hub && hub->ButtonCloseDrawer) hub->ButtonCloseDrawer->SetActive(active);
}

bool IsInterruptDialogOpen() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    return hub && hub->MessageDialogInterrupt && hub->MessageDialogInterrupt->Object().ActiveInHierarchy();
}

// Passing null closes all three trackers. The base SetDrawersVisibility also switches the shared
// catcher off, so a tracker that opens its own drawers must call this first, or the catcher ends
// up off behind them.
void CloseOtherTrackersDrawers(const Platform::Component* tracker) {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (!hub) return;
    if (hub->HeroMenu && hub->HeroMenu.Get() != tracker) hub->HeroMenu->SetDrawersVisibility(false, true);
    if (hub->AllyMenu && hub->AllyMenu.Get() != tracker) hub->AllyMenu->SetDrawersVisibility(false, true);
    if (hub->EnemyMenu && hub->EnemyMenu.Get() != tracker) hub->EnemyMenu->SetDrawersVisibility(false, true);
}

// On false the answer callback has not been taken and will not run, so the caller has to go on by
// itself.
bool AskOnInterruptDialog(const Common::LocalizationPacket& message, const Common::LocalizationPacket& confirm,
                          std::function<void(bool)> answer) {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (!hub || !hub->MessageDialogInterrupt) return false;
    hub->MessageDialogInterrupt->ShowConfirmCancelMessage(message, confirm, Common::LocalizationPacket("UI_CANCEL"), Common::PopupOptions::Top,
                                                         std::move(answer));
    return true;
}

// As with the question, false means that next will not be called.
bool TellOnInterruptDialog(const Common::LocalizationPacket& message, std::function<void()> next) {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (!hub || !hub->MessageDialogInterrupt) return false;
    hub->MessageDialogInterrupt->ShowNormalMessage(message, Common::PopupOptions::Top, true, std::move(next));
    return true;
}

void HideInterruptDialog() {
    if (KX_UI_Game* hub = KX_UI_Game::Existing(); hub && hub->MessageDialogInterrupt) hub->MessageDialogInterrupt->Hide();
}

void PauseEnemyActivation() {
    KX_EnemyActivationController* engine = KX_EnemyActivationController::Existing();
    if (!engine || !engine->IsRunning()) return;
    engine->Pause();
    engine->PauseButtonVisibility(false);
}

// An activation that ended while the prompt was open is left alone. This relies on IsRunning
// staying true during a pause.
void ResumeEnemyActivation() {
    KX_EnemyActivationController* engine = KX_EnemyActivationController::Existing();
    if (engine && engine->IsRunning()) engine->Resume();
}

} // namespace QRN::KX::TrackerHub
