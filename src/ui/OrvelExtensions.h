#pragma once
// Timed sequences that fade panels and widgets by their alpha and wipe panels sideways through a
// soft-edged clip. Callers run one and wait for its end: a transition goes on when the fade ends.
// Time is game time. The inner fade and slide run on the target itself, so they end when it is
// deactivated or destroyed.

#include <glm/glm.hpp>

#include "platform/routine/Routine.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Widget.h"

namespace QRN::Common {

class OrvelExtensions {
public:
    static constexpr float kWipeDuration = 0.75f;
    static constexpr float kWipeSoftness = 60.0f;

    // Activates the target and fades it from alpha 0 to 1.
    static Platform::Routine FadeIn(Platform::Panel* panel, float duration);
    static Platform::Routine FadeIn(Platform::Widget* widget, float duration);
    // Fades from alpha 1 to 0, then leaves the target's object active only with keepActive.
    static Platform::Routine FadeOut(Platform::Panel* panel, float duration, bool keepActive);
    static Platform::Routine FadeOut(Platform::Widget* widget, float duration, bool keepActive);
    // Every frame until the duration has passed: the alpha along the way; then endAlpha exactly.
    static Platform::Routine CoroutineFade(Platform::Panel* panel, float startAlpha, float endAlpha, float duration);
    static Platform::Routine CoroutineFade(Platform::Widget* widget, float startAlpha, float endAlpha, float duration);

    // Slides the content out (towards -width, or +width with reverse) and deactivates the panel;
    // leaves it unclipped at the clip offset it had.
    static Platform::Routine CoroutineWipeHide(Platform::Ref<Platform::Panel> panel, bool reverse);
    // Activates the panel and slides the content in from +width (or -width with reverse).
    static Platform::Routine CoroutineWipeShow(Platform::Ref<Platform::Panel> panel, bool reverse);
    // The clip offset along the way, every frame until the duration has passed.
    static Platform::Routine CoroutineWipe(Platform::Ref<Platform::Panel> panel, glm::vec2 startOffset, glm::vec2 endOffset, float duration);

private:
    template <class T>
    static Platform::Routine FadeInOn(Platform::Ref<T> target, float duration);
    template <class T>
    static Platform::Routine FadeOutOn(Platform::Ref<T> target, float duration, bool keepActive);
    template <class T>
    static Platform::Routine Fade(Platform::Ref<T> target, float startAlpha, float endAlpha, float duration);
    static void StartClip(Platform::Panel& panel);
    static void EndClip(Platform::Panel& panel, glm::vec2 offset);
};

} // namespace QRN::Common
