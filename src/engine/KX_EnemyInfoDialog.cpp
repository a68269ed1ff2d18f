/*
 * Fills the dialog from one enemy group and remembers that group, so a later close request can be
 * limited to the dialog showing it. Its tap area takes taps only once a show has finished.
 */
#include "engine/KX_EnemyInfoDialog.h"

#include "engine/CardLabels.h"
#include "engine/KX_EnemyGroup.h"
#include "framework/QRNTools.h"
#include "platform/widgets/Button.h"

namespace QRN::KX {

void KX_EnemyInfoDialog::Load(KX_EnemyGroup* enemyGroup) {
    if (!enemyGroup) return;
    _shownGroup.Reset(enemyGroup);
    if (_labelTitle) _labelTitle->UpdateText(Common::QRNTools::ToCapital(enemyGroup->GetEnemyName(true, true, false)));
    const KX_EnemyTypeModel* type = enemyGroup->Model ? enemyGroup->Model->EnemyType : nullptr;
    // Elite and unique groups share the elite text; without a model or type the label keeps what
    // it showed before.
    if (type) CardLabels::ShowKey(_labelInformation, enemyGroup->IsEliteOrUnique() ? type->KeyInstructionsElite : type->KeyInstructionsReg);
    CardLabels::ShowKey(_labelSurgePriority, enemyGroup->SurgePriorityKey());
}

void KX_EnemyInfoDialog::SetManualActivation(bool canAddUnit) {
    if (_spriteManualActivation) _spriteManualActivation->Object().SetActive(canAddUnit);
}

void KX_EnemyInfoDialog::CloseFor(const KX_EnemyGroup* group, bool tween) {
    // Either sign of being open is enough: an object still active but not visible is hidden too.
    if (!Object().ActiveSelf() && !IsVisible()) return;
    if (group && _shownGroup.Get() != group) return;
    Hide(tween);
}

void KX_EnemyInfoDialog::Awake() {
    UITweenShowHide::Awake();
    Platform::Button* button = _collider ? _collider->GetComponent<Platform::Button>() : nullptr;
    if (button) button->onClick.Add(this, [this] { Hide(true); });
}

void KX_EnemyInfoDialog::OnVisibilityChangeFinished(bool isVisible) {
    if (_collider) _collider->SetEnabled(isVisible);
}

} // namespace QRN::KX
