/*
 * Spends and restores an ally's activations and reports each change to the ally tracker and the
 * game controller. Activate and Reset change the counters first, so whoever is notified reads the
 * new values. Either receiver may be absent, and the counters change all the same.
 */
#include "engine/KX_Ally.h"

#include <algorithm>

#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_GameController.h"
#include "ingame/KX_UI_Game.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX {

namespace {
// The ally tracker when the interface is there.
KX_AllyMenu* Tracker() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    return hub ? hub->AllyMenu.Get() : nullptr;
}
} // namespace

std::string KX_Ally::Name() const { return _model ? Platform::Localization::Get(_model->NameKey) : std::string(); }

std::shared_ptr<Platform::Sprite> KX_Ally::ImageSmall() const { return _model ? _model->Icon.Asset() : nullptr; }

bool KX_Ally::Activate() {
    if (!CanActivate()) return false;
    // Tested before any counter changes, so a refused call costs nothing.
    if (KX_EnemyActivationController::IsEnemyActivationRunning()) return false;
    _remainingActivation = std::max(0, _remainingActivation - 1);
    ++_activationsUsed;
    if (KX_AllyMenu* tracker = Tracker()) tracker->SetAllyViewActivationStatus(this, true);
    if (KX_GameController* controller = KX_GameController::Existing()) controller->OnAllyActivationStatusChanged(true);
    // Looked up again, so a tracker that went away during the controller call is not refreshed.
    if (KX_AllyMenu* tracker = Tracker()) tracker->Refresh();
    return true;
}

void KX_Ally::Reset() {
    // Set rather than added: leftover activations do not carry over.
    _remainingActivation = 1;
    _activationsUsed = 0;
    if (KX_AllyMenu* tracker = Tracker()) tracker->SetAllyViewActivationStatus(this, false);
    if (KX_GameController* controller = KX_GameController::Existing()) controller->OnAllyActivationStatusChanged(false);
}

} // namespace QRN::KX
