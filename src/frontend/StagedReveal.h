#pragma once
// The staged reveal of the end screens: the dialog's own fade and scale first, then each element
// faded and scaled in after the one before, with taps held off by the input blocker meanwhile.

#include <functional>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Tweens.h"

namespace QRN::KX {

struct RevealTiming {
    float beforeDialog = 0.2f;  // from the start to the dialog's own tweens
    float beforeRows = 0.7f;    // from the dialog's tweens to the first element
    float perRow = 0.2f;        // after each element
    // Played once the first wait is over (the ending stinger), followed by its own wait before
    // the dialog's tweens.
    std::function<void()> stinger;
    float afterStinger = 0.0f;
};

// Every element gets its own fade and scale (added when missing) and starts hidden.
Platform::Routine CoroutineStagedReveal(Platform::Ref<Platform::SceneObject> inputBlocker, Platform::Ref<Platform::TweenAlpha> menuAlpha,
                                        Platform::Ref<Platform::TweenScale> menuScale,
                                        std::vector<Platform::Ref<Platform::SceneObject>> elements, RevealTiming timing);

// The element of a widget, for a reveal list; null for a missing widget.
template <class T>
Platform::SceneObject* RevealElement(const Platform::Ref<T>& part) {
    return part ? part->ObjectPtr() : nullptr;
}

} // namespace QRN::KX
