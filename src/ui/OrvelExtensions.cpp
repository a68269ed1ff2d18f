/*
 * Runs fades and wipes as coroutines that set an alpha or a clip offset once per frame from the
 * elapsed time. The public fades wrap the raw pointer in a Ref and go to templates shared by
 * panels and widgets; an outer routine starts the inner one on the target and waits for it. The
 * target can go away between frames, so a routine that still needs it after a wait tests the Ref
 * again first.
 */
#include "ui/OrvelExtensions.h"

#include <algorithm>

#include "platform/object/SceneObject.h"
#include "platform/time/Time.h"

namespace QRN::Common {

namespace {

// Share of the duration passed, 0..1; a zero duration stands at its start until it is over.
float Ratio(double elapsed, float duration) { return duration > 0 ? std::clamp(static_cast<float>(elapsed / duration), 0.0f, 1.0f) : 0.0f; }

} // namespace

// Interpolates from the elapsed time, not by a step per frame, so the frame rate does not change
// the length. From 1 to 0 over 2 s, at 0.5 s the ratio is 0.25 and the alpha 0.75.
template <class T>
Platform::Routine OrvelExtensions::Fade(Platform::Ref<T> target, float startAlpha, float endAlpha, float duration) {
    if (!target) co_return;
    double start = Platform::Time::TimeSinceStart();
    while (true) {
        double elapsed = Platform::Time::TimeSinceStart() - start;
        if (!target) co_return;
        if (elapsed > duration) break;
        target->SetAlpha(startAlpha + (endAlpha - startAlpha) * Ratio(elapsed, duration));
        co_await Platform::WaitNextFrame{};
    }
    // The loop ends on the first frame past the duration, so the last alpha it set is usually
    // short of the end.
    target->SetAlpha(endAlpha);
}

template <class T>
Platform::Routine OrvelExtensions::FadeInOn(Platform::Ref<T> target, float duration) {
    if (!target) co_return;
    // Comes before the fade, which runs on the target and would end with an inactive object.
    target->Object().SetActive(true);
    Platform::RoutineHandle fade = target->StartCoroutine(Fade(target, 0.0f, 1.0f, duration));
    co_await fade;
}

template <class T>
Platform::Routine OrvelExtensions::FadeOutOn(Platform::Ref<T> target, float duration, bool keepActive) {
    if (!target) co_return;
    Platform::RoutineHandle fade = target->StartCoroutine(Fade(target, 1.0f, 0.0f, duration));
    co_await fade;
    if (target) target->Object().SetActive(keepActive);
}

Platform::Routine OrvelExtensions::FadeIn(Platform::Panel* panel, float duration) { return FadeInOn(Platform::Ref<Platform::Panel>(panel), duration); }
Platform::Routine OrvelExtensions::FadeIn(Platform::Widget* widget, float duration) {
    return FadeInOn(Platform::Ref<Platform::Widget>(widget), duration);
}
Platform::Routine OrvelExtensions::FadeOut(Platform::Panel* panel, float duration, bool keepActive) {
    return FadeOutOn(Platform::Ref<Platform::Panel>(panel), duration, keepActive);
}
Platform::Routine OrvelExtensions::FadeOut(Platform::Widget* widget, float duration, bool keepActive) {
    return FadeOutOn(Platform::Ref<Platform::Widget>(widget), duration, keepActive);
}
Platform::Routine OrvelExtensions::CoroutineFade(Platform::Panel* panel, float startAlpha, float endAlpha, float duration) {
    return Fade(Platform::Ref<Platform::Panel>(panel), startAlpha, endAlpha, duration);
}
Platform::Routine OrvelExtensions::CoroutineFade(Platform::Widget* widget, float startAlpha, float endAlpha, float duration) {
    return Fade(Platform::Ref<Platform::Widget>(widget), startAlpha, endAlpha, duration);
}

// Leaves the offset wherever the last frame put it; the callers set the final one through EndClip.
// Sliding from 0 to -400 over 0.75 s, the offset at 0.375 s is -200.
Platform::Routine OrvelExtensions::CoroutineWipe(Platform::Ref<Platform::Panel> target, glm::vec2 startOffset, glm::vec2 endOffset,
                                                 float duration) {
    double start = Platform::Time::TimeSinceStart();
    while (target) {
        double elapsed = Platform::Time::TimeSinceStart() - start;
        if (elapsed > duration) break;
        target->SetClipOffset(startOffset + (endOffset - startOffset) * Ratio(elapsed, duration));
        co_await Platform::WaitNextFrame{};
    }
}

void OrvelExtensions::StartClip(Platform::Panel& panel) {
    panel.SetClipping(Platform::Clipping::SoftClip);
    panel.SetClipSoftness({kWipeSoftness, 0.0f});
}

void OrvelExtensions::EndClip(Platform::Panel& panel, glm::vec2 offset) {
    panel.SetClipOffset(offset);
    panel.SetClipSoftness({0.0f, 0.0f});
    panel.SetClipping(Platform::Clipping::None);
}

Platform::Routine OrvelExtensions::CoroutineWipeHide(Platform::Ref<Platform::Panel> panel, bool reverse) {
    if (!panel) co_return;
    StartClip(*panel);
    // Kept because the slide overwrites the offset, and the panel gets this one back at the end.
    glm::vec2 startOffset = panel->ClipOffset();
    float width = panel->Width();
    Platform::RoutineHandle wipe =
        panel->StartCoroutine(CoroutineWipe(panel, startOffset, {reverse ? width : -width, 0.0f}, kWipeDuration));
    co_await wipe;
    if (!panel) co_return;
    panel->Object().SetActive(false);
    // Follows the deactivation, so the content is not seen jumping back to its place.
    EndClip(*panel, startOffset);
}

Platform::Routine OrvelExtensions::CoroutineWipeShow(Platform::Ref<Platform::Panel> panel, bool reverse) {
    if (!panel) co_return;
    StartClip(*panel);
    panel->Object().SetActive(true);
    float width = panel->Width();
    // The offset the panel has on entry is where the slide ends, so it is read before the wipe
    // begins to change it.
    glm::vec2 endOffset = panel->ClipOffset();
    Platform::RoutineHandle wipe =
        panel->StartCoroutine(CoroutineWipe(panel, {reverse ? -width : width, 0.0f}, endOffset, kWipeDuration));
    co_await wipe;
    if (!panel) co_return;
    EndClip(*panel, endOffset);
}

} // namespace QRN::Common
