#include "engine/KX_EnemyInfoDialog.h"

namespace QRN::KX {

void KX_EnemyInfoDialog::SetManualActivation(bool canAddUnit) {
    if (_spriteManualActivation) _spriteManualActivation->Object().SetActive(canAddUnit);
}

void KX_EnemyInfoDialog::OnVisibilityChangeFinished(bool isVisible) {
    if (_collider) _collider->SetEnabled(isVisible);
}

} // namespace QRN::KX
