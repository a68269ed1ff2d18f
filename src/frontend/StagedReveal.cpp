/*
 * Runs the reveal as one routine in two passes: first the dialog and its elements are put at the
 * start of their tweens, then they are played in turn between timed waits. The input blocker is on
 * from the first step to the last.
 */
#include "frontend/StagedReveal.h"

namespace QRN::KX {

namespace {

using Platform::Ref;
using Platform::SceneObject;

void Hidden(Platform::Tween* tween) {
    if (!tween) return;
    // Disabled before the reset so that the tween rests at its start until PlayFromStart runs it.
    tween->SetEnabled(false);
    tween->ResetToBeginning();
}

void PlayFromStart(Platform::Tween* tween) {
    if (!tween) return;
    tween->ResetToBeginning();
    tween->PlayForward();
}

} // namespace

Platform::Routine CoroutineStagedReveal(Ref<SceneObject> inputBlocker, Ref<Platform::TweenAlpha> menuAlpha, Ref<Platform::TweenScale> menuScale,
                                        std::vector<Ref<SceneObject>> elements, RevealTiming timing) {
    if (inputBlocker) inputBlocker->SetActive(true);
    Hidden(menuAlpha.Get());
    Hidden(menuScale.Get());
    for (const auto& element : elements) {
        if (!element) continue;
        Hidden(Platform::Tween::GetOrAdd<Platform::TweenAlpha>(element.Get()));
        Hidden(Platform::Tween::GetOrAdd<Platform::TweenScale>(element.Get()));
    }
    co_await Platform::WaitSeconds{timing.beforeDialog};
    if (timing.stinger) {
        timing.stinger();
        co_await Platform::WaitSeconds{timing.afterStinger};
    }
    PlayFromStart(menuAlpha.Get());
    PlayFromStart(menuScale.Get());
    co_await Platform::WaitSeconds{timing.beforeRows};
    for (const auto& element : elements) {
        // A null element is skipped along with its wait. With the default timing and three
        // elements the blocker goes off after 0.2 + 0.7 + 3 × 0.2 = 1.5 s.
        if (!element) continue;
        PlayFromStart(Platform::Tween::GetOrAdd<Platform::TweenAlpha>(element.Get()));
        PlayFromStart(Platform::Tween::GetOrAdd<Platform::TweenScale>(element.Get()));
        co_await Platform::WaitSeconds{timing.perRow};
    }
    if (inputBlocker) inputBlocker->SetActive(false);
}

} // namespace QRN::KX
