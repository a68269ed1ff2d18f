#include "ingame/KX_ConfirmationDrawer.h"

#include "ingame/KX_MenuViewManager.h"
#include "ingame/ViewLooks.h"

namespace QRN::KX {

void KX_ConfirmationDrawer::Awake() {
    ViewLooks::BindClick(SpriteConfirm.Get(), this, [this] { OnConfirmClicked(); });
    VisibilityChangeFinished.AddOnce(this, [this](bool forward, bool /*wasInterrupted*/) { ShowDrawerContent(forward); });
}

void KX_ConfirmationDrawer::Show(bool tween) {
    TrackerHub::SetCloseDrawerCatcher(true);
    UITweenShowHide::Show(tween);
}

void KX_ConfirmationDrawer::Hide(bool tween) {
    UITweenShowHide::Hide(tween);
    _confirmButtonVisible = true;
    ShowDrawerContent(false);
}

void KX_ConfirmationDrawer::SetMessage(const std::string& text, ConfirmationDelegate decisionCallback) {
    if (LabelMessage) LabelMessage->SetText(text);
    _decision = std::move(decisionCallback);
}

void KX_ConfirmationDrawer::OnConfirmClicked() {
    // A copy: the answer may set a new question.
    if (ConfirmationDelegate decision = _decision) decision(true);
}

void KX_ConfirmationDrawer::OnCancelClicked() {
    if (!IsVisible()) return;
    if (ConfirmationDelegate decision = _decision) decision(false);
}

void KX_ConfirmationDrawer::ShowDrawerContent(bool show) {
    if (_showSecondState) {
        if (SpriteConfirmSecondState) SpriteConfirmSecondState->SetActive(show);
    } else if (SpriteConfirm) {
        SpriteConfirm->SetActive(show && _confirmButtonVisible);
    }
    if (LabelMessage) LabelMessage->Object().SetActive(show);
}

} // namespace QRN::KX
