/*
 * Starts tweens and offers routines that start one and wait for it. Apart from the transform
 * overload, the typed starts go through two helpers: both put the property at its start and set
 * both ends, then one sets a duration and rewinds by factor, while the other resets the tween and
 * keeps its duration. The waiting routines test their handle, start playback and then await the
 * end.
 */
#include "framework/QRNTools.h"

#include <type_traits>

#include "platform/object/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/widgets/Tween.h"
#include "platform/widgets/Tweens.h"

namespace QRN::Common {

namespace {

// Puts the tween's property at `start` now and aims it from `start` to `end`.
template <class TweenT, class V>
void Aim(TweenT& tween, const V& start, const V& end) {
    // A rotation tween holds its ends as Euler degrees but takes its current value as a
    // quaternion, so a start of (0, 90, 0) is converted here and stored unconverted in from below.
    if constexpr (std::is_same_v<TweenT, Platform::TweenRotation>)
        tween.SetValue(Platform::Transform::EulerDegreesToQuat(start));
    else
        tween.SetValue(start);
    tween.from = start;
    tween.to = end;
}

// Over `dur` seconds, from factor 0; the tween is not sampled first.
template <class TweenT, class V>
void AimAndPlay(TweenT* tween, const V& start, const V& end, float dur) {
    if (!tween) return;
    Aim(*tween, start, end);
    tween->SetDuration(dur);
    QRNTools::ResetPlayForward(tween);
}

// Over the tween's own duration, after resetting it to its beginning.
template <class TweenT, class V>
void AimAndRestart(TweenT* tween, const V& start, const V& end) {
    if (!tween) return;
    Aim(*tween, start, end);
    tween->ResetToBeginning();
    tween->PlayForward();
}

} // namespace

void QRNTools::StartTween(Platform::TweenPosition* tween, const glm::vec3& start, const glm::vec3& end) {
    if (!tween) return;
    // Passing the tween's own duration back keeps it unchanged and takes the factor 0 path, not
    // the reset used by the other overloads without a duration.
    StartTween(tween, start, end, tween->Duration());
}

void QRNTools::StartTween(Platform::TweenPosition* tween, const glm::vec3& start, const glm::vec3& end, float dur) {
    AimAndPlay(tween, start, end, dur);
}

void QRNTools::StartTween(Platform::TweenScale* tween, const glm::vec3& start, const glm::vec3& end, float dur) {
    AimAndPlay(tween, start, end, dur);
}

void QRNTools::StartTween(Platform::TweenScale* tween, const glm::vec3& start, const glm::vec3& end) {
    AimAndRestart(tween, start, end);
}

void QRNTools::StartTween(Platform::TweenColor* tween, const Platform::Color& start, const Platform::Color& end) {
    AimAndRestart(tween, start, end);
}

void QRNTools::StartTween(Platform::TweenAlpha* tween, float start, float end) {
    AimAndRestart(tween, start, end);
}

void QRNTools::StartTween(Platform::TweenRotation* tween, const glm::vec3& start, const glm::vec3& end) {
    AimAndRestart(tween, start, end);
}

void QRNTools::StartTween(Platform::TweenTransform* tween, Platform::SceneObject* start, Platform::SceneObject* end) {
    if (!tween) return;
    // The ends are scene objects, not values, so Aim does not fit; both must be in place before
    // the reset and the play.
    tween->from.Reset(start);
    tween->to.Reset(end);
    tween->ResetToBeginning();
    tween->PlayForward();
}

void QRNTools::ResetPlayForward(Platform::Tween* tween) {
    if (!tween) return;
    tween->SetFactor(0);
    tween->PlayForward();
}

void QRNTools::ResetPlayReverse(Platform::Tween* tween) {
    if (!tween) return;
    // Factor 1 is the far end, so playing in reverse runs from there back to factor 0.
    tween->SetFactor(1);
    tween->PlayReverse();
}

void QRNTools::SetSharedMaterialRecursive(Platform::SceneObject* go, const std::shared_ptr<Platform::Material>& mat) {
    if (go) Platform::SetSharedMaterialRecursively(*go, mat);
}

Platform::Routine QRNTools::CoroutinePlayForward(Platform::Ref<Platform::Tween> tween, bool reset) {
    if (!tween) co_return;
    // Without reset the tween plays on from its present factor. The handle is a by-value
    // parameter, so the routine keeps its own copy while it is suspended.
    if (reset) tween->SetFactor(0);
    tween->PlayForward();
    co_await Platform::Tween::WaitForEnd(tween);
}

Platform::Routine QRNTools::CoroutinePlayReverse(Platform::Ref<Platform::Tween> tween, bool reset) {
    if (!tween) co_return;
    if (reset) tween->SetFactor(1);
    tween->PlayReverse();
    co_await Platform::Tween::WaitForEnd(tween);
}

Platform::Routine QRNTools::CoroutinePlay(Platform::Ref<Platform::Tween> tween, bool forward) {
    if (!tween) co_return;
    tween->Play(forward);
    co_await Platform::Tween::WaitForEnd(tween);
}

Platform::Routine QRNTools::CoroutineStartTween(Platform::Ref<Platform::TweenScale> tween, glm::vec3 start, glm::vec3 end, float dur) {
    if (!tween) co_return;
    // The raw pointer is used just for this call; the wait goes through the handle, since the
    // tween may be destroyed in the meantime.
    StartTween(tween.Get(), start, end, dur);
    co_await Platform::Tween::WaitForEnd(tween);
}

Platform::Routine QRNTools::CoroutineStartTween(Platform::Ref<Platform::TweenPosition> tween, glm::vec3 start, glm::vec3 end, float dur) {
    if (!tween) co_return;
    StartTween(tween.Get(), start, end, dur);
    co_await Platform::Tween::WaitForEnd(tween);
}

Platform::Routine QRNTools::CoroutineDisableObjectAfterTweenCompletion(Platform::Ref<Platform::SceneObject> go,
                                                                       Platform::Ref<Platform::Tween> tweenToWaitOn) {
    if (tweenToWaitOn) co_await Platform::Tween::WaitForEnd(tweenToWaitOn);
    // Tested after the wait, not before it, because the object may have been destroyed while the
    // tween ran.
    if (go) go->SetActive(false);
}

} // namespace QRN::Common
