/*
 * Does the work of the node actions. The base calls PerformAction only with _node set, so these
 * bodies use it untested, and calls OnPerformActionFinished straight after. MoveNode overrides
 * that hook to finish from the move's callback; SetNodeTransparency does not wait for its fade.
 */
#include "actions/board/NodeActions.h"

#include "engine/KX_GameController.h"
#include "framework/QRNTools.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"

namespace QRN::KX::Actions {

void ForceInteract::PerformAction() { _node->ForceInteract(); }

void HideNode::PerformAction() { _node->Hide(true, !PerformPreHideAnim.IsNone() && PerformPreHideAnim.Value()); }

void IsNodeVisible::PerformAction() { SendEvent(_node->IsVisible() ? TrueEvent : FalseEvent); }

void MoveNode::OnReset() {
    NodeActionBase::OnReset();
    // A Tween that is none gets a new variable holding true; otherwise the value it has is
    // overwritten with true.
    if (Tween.IsNone()) Tween.SetVariable(std::make_shared<Platform::FsmVarBool>("Tween", true));
    else Tween.SetValue(true);
}

void MoveNode::PerformAction() {
    if (!Position.HoldsObject()) return;
    // Tells OnPerformActionFinished, which runs right after this method, that the finish belongs
    // to the move's callback.
    _moving = true;
    _node->MoveTo(Position.Get()->GetTransform().Position(), !Tween.IsNone() && Tween.Value(), _guard.Guard([this] { OnMoveFinished(); }));
}

void MoveNode::OnPerformActionFinished() {
    if (!_moving) Finish();
    // Cleared on every pass, or a later entry without a Position object would wait for a move that
    // never began.
    _moving = false;
}

void RevealNode::OnReset() {
    if (Highlight.IsNone()) Highlight.SetVariable(std::make_shared<Platform::FsmVarBool>("Highlight", true));
}

void RevealNode::PerformAction() {
    // A node that already shows is left alone, so it gets no highlight from this action either.
    if (!_node->IsUsed() || _node->IsVisible()) return;
    _node->Reveal(true, !Animate.IsNone() && Animate.Value(), !Highlight.IsNone() && Highlight.Value());
}

void RevealNode::OnExit() {
    // The state can be left without a node ever having been found, hence the test. The highlight
    // is cleared whether or not this action revealed the node.
    if (_node) _node->ClearHighlight();
}

void SetNodeTransparency::PerformAction() {
    // A flag that is none counts as false, so the token fades back in.
    const bool transparent = !IsTransparent.IsNone() && IsTransparent.Value();
    Platform::SceneObject* token = _node->Token3D();
    KX_GameController* controller = KX_GameController::Existing();
    KX_Token3DManager* manager = controller ? controller->Tokens3DManager.Get() : nullptr;
    if (!_node->Use3DToken || !token || !manager) return;
    KX_Token3DPool* pool = manager->GetPool(_node->Token3DType);
    const TokenColor color = KX_Token3DManager::GetColor(_node->Token3DType);
    std::shared_ptr<Platform::Material> material = pool ? pool->GetTransparentMaterial(color) : nullptr;
    if (!material || !token->GetComponentInChildren<Platform::Renderer>(true)) return;
    // Both directions start by putting on the transparent material, because the fade works by
    // changing its alpha.
    Common::QRNTools::SetSharedMaterialRecursive(_node->ObjectPtr(), material);
    StartCoroutine(CoroutineFade(Platform::Ref<Platform::SceneObject>(_node->ObjectPtr()), material, pool->GetOpaqueMaterial(color), !transparent));
}

Platform::Routine SetNodeTransparency::CoroutineFade(Platform::Ref<Platform::SceneObject> nodeObject, std::shared_ptr<Platform::Material> transparent,
                                                     std::shared_ptr<Platform::Material> opaque, bool fadeIn) {
    const float start = fadeIn ? kTransparentAlpha : 1.0f;
    const float end = fadeIn ? 1.0f : kTransparentAlpha;
    const double startTime = Platform::Time::TimeSinceStart();
    for (;;) {
        // Progress follows elapsed time, not frames. Fading out, 0.25 s in, t is 0.5 and the alpha
        // is 1 + (0.1 - 1) * 0.5 = 0.55.
        const float t = static_cast<float>((Platform::Time::TimeSinceStart() - startTime) / kTweenDuration);
        if (t >= 1.0f) break;
        transparent->SetFloat(kPropName, start + (end - start) * t);
        co_await Platform::WaitNextFrame{};
    }
    // The loop ends without writing a value for t of 1 or more, so the exact end alpha is set
    // here.
    transparent->SetFloat(kPropName, end);
    // The node may have gone during the fade, hence the test. After a fade out the transparent
    // material stays on.
    if (fadeIn && opaque && nodeObject) Common::QRNTools::SetSharedMaterialRecursive(nodeObject.Get(), opaque);
}

} // namespace QRN::KX::Actions
