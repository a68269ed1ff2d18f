#pragma once
// A panel that shows and hides through one tween: forward (factor 1) is shown, backward (factor
// 0) hidden. The visible flag changes when a play ends (or at once without a tween); a new Show or
// Hide during a play interrupts it, and the interrupted play reports its end as interrupted.

#include "platform/base/Delegate.h"
#include "platform/object/RefCodec.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Tween.h"

namespace QRN::Common {

class UITweenShowHide : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.UITweenShowHide")
public:
    using VisibilityChangingDelegate = Platform::Delegate<bool /*isVisible*/>;
    using VisibilityChangeFinishedDelegate = Platform::Delegate<bool /*forward*/, bool /*wasInterrupted*/>;

    VisibilityChangingDelegate VisibilityChanging;
    VisibilityChangeFinishedDelegate VisibilityChangeFinished;
    // May be absent: the panel then shows and hides at once.
    Platform::Ref<Platform::Tween> Tweener;

    virtual void Show(bool tween);
    virtual void Hide(bool tween);
    void ShowTween() { Show(true); }
    void HideTween() { Hide(true); }
    // The logical visibility: false until a show has ended, whatever the object's active state.
    bool IsVisible() const { return _isVisible; }
    bool IsTweening() const { return _coroutineTween.IsRunning(); }

    static auto Fields() {
        return std::make_tuple(Platform::Field("Tweener", &UITweenShowHide::Tweener));
    }

protected:
    // At the end or interruption of every play, with that play's direction.
    virtual void OnVisibilityChangeFinished(bool /*isVisible*/) {}
    // Switched off from outside during a play: the play stopped with the object, so its end is
    // applied at once rather than never.
    void OnDisable() override;

private:
    void ChangeVisibility(bool show, bool tween);
    Platform::Routine CoroutineTween(bool forward);
    // Puts the tween at the shown or hidden end now (the factor too, unless a play is moving it).
    void SampleEnd(bool shown);
    // Ends a play: finished events, the visible flag and, for a hide, deactivation.
    void EndPlay(bool forward, bool wasInterrupted);
    void Deactivate();

    Platform::RoutineHandle _coroutineTween;
    bool _isTweeningForward = false;
    bool _isVisible = false;
    // A play is waiting on its tween (its sequence may already be stopped with the object).
    bool _playing = false;
    bool _deactivating = false;
};

} // namespace QRN::Common
