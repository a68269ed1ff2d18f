/*
 * Binds a highlight zone to its parent's state machine and sets the two ends of its colour tween.
 */
#include "engine/KX_NodeHighlightZone.h"

#include "framework/QRNDebug.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/widgets/Tweens.h"

namespace QRN::KX {

void KX_NodeHighlightZone::Initialize() {
    Node::Initialize();
    Platform::SceneObject* parent = Object().Parent();
    // Set after the base's set-up so that the parent's machine is the one that stays; without a
    // parent the zone has none.
    _fsm.Reset(parent ? parent->GetComponent<Platform::StateMachineComponent>() : nullptr);
}

void KX_NodeHighlightZone::UpdateColor(const Platform::Color& color) {
    auto* tween = GetComponent<Platform::TweenColor>();
    if (!tween) {
        Common::QRNDebug::LogErrorFormat("HighlightZone {0} is missing TweenColor component!", Name());
        return;
    }
    // The alpha of the given colour is ignored; only its red, green and blue are used.
    tween->from = Platform::Color(color.r, color.g, color.b, kColorAlphaFrom);
    tween->to = Platform::Color(color.r, color.g, color.b, kColorAlphaTo);
}

} // namespace QRN::KX
