/*
 * Runs a sliding question drawer. SetMessage stores the text and the callback, Show starts the
 * slide, and the content is switched on when the finish event reports a forward slide. A tap then
 * calls the stored callback with true or false. Both answer handlers share the _answered flag,
 * which Show and SetMessage clear.
 */
#include "ingame/KX_ConfirmationDrawer.h"

#include "ingame/KX_MenuViewManager.h"
#include "ingame/ViewLooks.h"
#include "platform/widgets/Widget.h"

namespace QRN::KX {

void KX_ConfirmationDrawer::Awake() {
    ViewLooks::BindClick(SpriteConfirm.Get(), this, [this] { OnConfirmClicked(); });
    VisibilityChangeFinished.AddOnce(this, [this](bool forward, bool /*wasInterrupted*/) { ShowDrawerContent(forward); });
}

void KX_ConfirmationDrawer::Show(bool tween) {
    TrackerHub::SetCloseDrawerCatcher(true);
    UITweenShowHide::Show(tween);
    _answered = false;
    if (tween && Object().ActiveInHierarchy()) StartCoroutine(HideTweenFlickering(kFlickerSeconds));
}

Platform::Routine KX_ConfirmationDrawer::HideTweenFlickering(float waitTime) {
    Platform::Ref<Platform::Widget> widget(GetComponent<Platform::Widget>());
    if (!widget) co_return;
    widget->SetAlpha(0.0f);
    co_await Platform::WaitSeconds{waitTime};
    // The widget may have been destroyed during the wait, so the reference is tested again.
    if (widget) widget->SetAlpha(1.0f);
}

void KX_ConfirmationDrawer::Hide(bool tween) {
    UITweenShowHide::Hide(tween);
    _confirmButtonVisible = true;
    ShowDrawerContent(false);
}

void KX_ConfirmationDrawer::SetMessage(const std::string& text, ConfirmationDelegate decisionCallback) {
    if (LabelMessage) LabelMessage->SetText(text);
    _decision = std::move(decisionCallback);
    _answered = false;
}

void KX_ConfirmationDrawer::OnConfirmClicked() {
    if (_answered) return;
    // A copy: the answer may set a new question (which arms the drawer again).
    if (ConfirmationDelegate decision = _decision) {
        // Set before the call, because the callback may ask a new question through SetMessage,
        // which clears the flag. Set afterwards, it would block the answer to that new question.
        _answered = true;
        decision(true);
    }
}

void KX_ConfirmationDrawer::OnCancelClicked() {
    if (!IsVisible() || _answered) return;
    if (ConfirmationDelegate decision = _decision) {
        _answered = true;
        decision(false);
    }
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
