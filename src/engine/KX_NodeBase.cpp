#include "engine/KX_NodeBase.h"

#include "content/GameFsmVariables.h"
#include "ingame/KX_AudioExtension.h"
#include "platform/fsm/Fsm.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/render/Animator.h"
#include "platform/render/Renderer.h"
#include "platform/widgets/Tweens.h"

namespace QRN::KX {

bool KX_NodeBase::IsUsed() const {
    auto playerCount = GameFsmVariables::FindFsmInt(KX_Globals::FsmGlobalVariablePlayerCount);
    const int count = playerCount ? playerCount->Value : 0;
    return RequiredPlayersMin <= count && count <= RequiredPlayersMax;
}

void KX_NodeBase::Start() {
    if (auto* r = _renderer.Get()) r->SetSortingOrder(0);
    Hide(false, true);
}

void KX_NodeBase::SetSortingLayer(const std::string& name) {
    if (name.empty()) return;
    if (auto* r = _renderer.Get()) r->SetSortingLayerName(name);
}

bool KX_NodeBase::HasPreHideAnimation() const {
    return Use3DToken && Token3DType == KX_Token3DManager::TokenTypes::Door_White;
}

void KX_NodeBase::ForceInteract() {
    if (auto* fsm = _fsm.Get(); fsm && fsm->Machine()) fsm->Machine()->SendEvent(kForceInteractEvent);
}

void KX_NodeBase::PreHide(bool /*tween*/, bool performPreHideAnimation) {
    Platform::SceneObject* token = _token3D.Get();
    if (!performPreHideAnimation || !token || Token3DType != KX_Token3DManager::TokenTypes::Door_White) return;
    auto* animation = token->GetComponent<Platform::Animator>();
    if (!animation || !animation->HasState(kOpeningDoorsClip)) return;
    animation->Play(kOpeningDoorsClip);
    KX_AudioExtension::PlayDoorOpen();
    if (auto* show = _tweener.Get()) show->SetStartDelay(animation->StateLength(kOpeningDoorsClip));
}

} // namespace QRN::KX
