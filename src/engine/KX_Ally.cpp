#include "engine/KX_Ally.h"

#include <algorithm>

#include "content/KX_GameHooks.h"
#include "engine/KX_GameController.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX {

std::string KX_Ally::Name() const { return _model ? Platform::Localization::Get(_model->NameKey) : std::string(); }

std::shared_ptr<Platform::Sprite> KX_Ally::ImageSmall() const { return _model ? _model->Icon.Asset() : nullptr; }

bool KX_Ally::Activate() {
    auto& hooks = KX_GameHooks::Get();
    if (!CanActivate()) return false;
    if (hooks.IsEnemyActivationInProgress && hooks.IsEnemyActivationInProgress()) return false;
    _remainingActivation = std::max(0, _remainingActivation - 1);
    ++_activationsUsed;
    KX_GameHooks::Call(hooks.SetAllyViewActivationStatus, *this, true);
    if (KX_GameController* controller = KX_GameController::Existing()) controller->OnAllyActivationStatusChanged(true);
    KX_GameHooks::Call(hooks.RefreshAllyViews);
    return true;
}

void KX_Ally::Reset() {
    auto& hooks = KX_GameHooks::Get();
    _remainingActivation = 1;
    _activationsUsed = 0;
    KX_GameHooks::Call(hooks.SetAllyViewActivationStatus, *this, false);
    if (KX_GameController* controller = KX_GameController::Existing()) controller->OnAllyActivationStatusChanged(false);
}

} // namespace QRN::KX
