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
    if (!show) Object().SetActive(false);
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
    if (Tweener) {
        _isTweeningForward = forward;
        co_await QRNTools::CoroutinePlay(Tweener.Get(), forward);
        _coroutineTween = {};
        OnVisibilityChangeFinished(_isTweeningForward);
        VisibilityChangeFinished.Invoke(forward, false);
    }
    _isVisible = forward;
    if (!forward) Object().SetActive(false);
}

void UITweenShowHide::Register() { Platform::RegisterType<UITweenShowHide>(Platform::Field("Tweener", &UITweenShowHide::Tweener)); }

} // namespace QRN::Common
