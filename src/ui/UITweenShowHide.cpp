#include "ui/UITweenShowHide.h"

#include "framework/QRNTools.h"
#include "platform/object/RefCodec.h"
#include "platform/object/SceneObject.h"

namespace QRN::Common {

void UITweenShowHide::Show(bool tween) { ChangeVisibility(true, tween); }

void UITweenShowHide::Hide(bool tween) { ChangeVisibility(false, tween); }

void UITweenShowHide::ChangeVisibility(bool show, bool tween) {
    if (_isVisible == show && !IsTweening()) return;
    VisibilityChanging.Invoke(show);
    // Active also for a hide, so that the tween can run.
    Object().SetActive(true);
    if (tween && Object().ActiveInHierarchy()) {
        _coroutineTween = StartCoroutine(CoroutineTween(show));
        return;
    }
    SampleEnd(show);
    _isVisible = show;
    if (!show) Deactivate();
}

void UITweenShowHide::Deactivate() {
    // A play this untweened hide cuts off ends with it, unapplied.
    _playing = false;
    _deactivating = true;
    Object().SetActive(false);
    _deactivating = false;
}

void UITweenShowHide::OnDisable() {
    if (!_playing || _deactivating || IsDestroyed()) return;
    _playing = false;
    SampleEnd(_isTweeningForward);
    EndPlay(_isTweeningForward, false);
}

void UITweenShowHide::EndPlay(bool forward, bool wasInterrupted) {
    OnVisibilityChangeFinished(_isTweeningForward);
    VisibilityChangeFinished.Invoke(forward, wasInterrupted);
    _isVisible = forward;
    if (!forward) Deactivate();
}

void UITweenShowHide::SampleEnd(bool shown) {
    Platform::Tween* tween = Tweener.Get();
    if (!tween) return;
    // A play in progress keeps its own factor and applies its own end.
    if (!IsTweening()) tween->SetFactor(shown ? 1.0f : 0.0f);
    tween->Sample(shown ? 1.0f : 0.0f, true);
}

Platform::Routine UITweenShowHide::CoroutineTween(bool forward) {
    if (_coroutineTween.IsRunning()) {
        // Stopping the interrupted sequence also ends the play it waits on; its last steps never run.
        StopCoroutine(_coroutineTween);
        _coroutineTween = {};
        OnVisibilityChangeFinished(_isTweeningForward);
        VisibilityChangeFinished.Invoke(_isTweeningForward, true);
    }
    if (!Tweener) {
        _isVisible = forward;
        if (!forward) Deactivate();
        co_return;
    }
    _isTweeningForward = forward;
    _playing = true;
    co_await QRNTools::CoroutinePlay(Tweener.Get(), forward);
    _playing = false;
    _coroutineTween = {};
    EndPlay(forward, false);
}

} // namespace QRN::Common
