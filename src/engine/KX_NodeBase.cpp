/*
 * Runs a board node's 3D token from reveal to hide and passes taps to the node's state machine. A
 * reveal borrows a copy from the pool that matches Token3DType, at once or after a random delay,
 * and _token3D holds it until Hide3DToken gives it back. PreHide comes before that: it cancels a
 * drop still pending and lets a door play its opening clip. The type also picks the token's
 * material and the sound of a tap.
 */
#include "engine/KX_NodeBase.h"

#include "content/GameFsmVariables.h"
#include "engine/KX_GameController.h"
#include "framework/Globals.h"
#include "framework/PersistentSceneObject.h"
#include "framework/QRNTools.h"
#include "ingame/KX_UI_Game.h"
#include "ingame/KX_AudioExtension.h"
#include "platform/fsm/Fsm.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/render/Animator.h"
#include "platform/render/Renderer.h"
#include "platform/system/Random.h"
#include "platform/widgets/Tweens.h"

namespace QRN::KX {

// Both limits are inclusive: with the defaults 2 and 4, the counts 2, 3 and 4 pass. A missing
// global counts as 0 players, which is below the default minimum.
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

// Answers from the node's settings alone. PreHide still skips the animation when the token is not
// there or has no opening clip.
bool KX_NodeBase::HasPreHideAnimation() const {
    return Use3DToken && Token3DType == KX_Token3DManager::TokenTypes::Door_White;
}

// Goes straight to the machine, without the message and input delay checks of OnNodeClicked and
// without a sound.
void KX_NodeBase::ForceInteract() {
    if (auto* fsm = _fsm.Get(); fsm && fsm->Machine()) fsm->Machine()->SendEvent(kForceInteractEvent);
}

void KX_NodeBase::PreHide(bool /*tween*/, bool performPreHideAnimation) {
    // Hidden before its token dropped in: the node gets none.
    if (_pendingDrop.IsRunning()) StopCoroutine(_pendingDrop);
    Platform::SceneObject* token = _token3D.Get();
    // The pending drop is cancelled above this return because that applies to every kind of token,
    // while the rest is for doors only.
    if (!performPreHideAnimation || !token || Token3DType != KX_Token3DManager::TokenTypes::Door_White) return;
    auto* animation = token->GetComponent<Platform::Animator>();
    if (!animation || !animation->HasState(kOpeningDoorsClip)) return;
    animation->Play(kOpeningDoorsClip);
    KX_AudioExtension::PlayDoorOpen();
    // The fade starts only after the full length of the clip, so the door is seen opening before
    // it vanishes.
    if (auto* show = _tweener.Get()) show->SetStartDelay(animation->StateLength(kOpeningDoorsClip));
}

KX_Token3DPool* KX_NodeBase::TokenPool() const {
    KX_GameController* controller = KX_GameController::Existing();
    KX_Token3DManager* manager = controller ? controller->Tokens3DManager.Get() : nullptr;
    return manager ? manager->GetPool(Token3DType) : nullptr;
}

// With dropIn the token appears up to half a second later, and the random delay keeps nodes
// revealed together from falling in step. Without it the token is placed and the tweens start at
// once.
bool KX_NodeBase::Reveal3DToken(bool dropIn) {
    if (dropIn) {
        const float delay = Platform::Random::Range(0.0f, kMaxDropInDelay);
        _pendingDrop = StartCoroutine(CoroutineReveal3DToken(delay, true));
    } else {
        Spawn3DToken(false);
        StartTweens(true);
    }
    return true;
}

Platform::Routine KX_NodeBase::CoroutineReveal3DToken(float delay, bool dropIn) {
    co_await Platform::WaitSeconds{delay};
    Spawn3DToken(dropIn);
}

// Without a pool or a free copy this returns false and the node holds no token. A copy without an
// Animator also gives false but stays in _token3D, so Hide3DToken can still return it.
bool KX_NodeBase::Spawn3DToken(bool dropIn) {
    KX_Token3DPool* pool = TokenPool();
    if (!pool) return false;
    Platform::SceneObject* token = _token3D.Get();
    // A reveal that interrupts a hide finds the token still there and keeps it: a pool copy is
    // never held twice.
    if (!token) {
        Common::TemplatePool* copies = pool->Pool.Get();
        token = copies ? copies->Spawn() : nullptr;
        _token3D.Reset(token);
        if (!token) return false;
        // Material, parent and collider are set only for a fresh copy; a token that was kept
        // already has them.
        if (auto* r = token->GetComponent<Platform::Renderer>())
            r->SetSharedMaterial(pool->GetOpaqueMaterial(KX_Token3DManager::GetColor(Token3DType)));
        Common::QRNTools::SetParent(&token->GetTransform(), &GetTransform(), glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        ResizeCollider();
    }
    auto* animation = token->GetComponent<Platform::Animator>();
    if (!animation) return false;
    if (dropIn) token->GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.0f, kDropInHeight));
    animation->Play(kFallingClip, dropIn ? 0.0f : 1.0f);
    return true;
}

// The pool is looked up again from Token3DType, so the type must not change while a token is held,
// or the copy would go back to another kind's pool. Pose and material are restored before the
// return because the next borrower gets the copy as it is left here.
void KX_NodeBase::Hide3DToken() {
    KX_Token3DPool* pool = TokenPool();
    Platform::SceneObject* token = _token3D.Get();
    if (!pool || !token) return;
    if (auto* animation = token->GetComponent<Platform::Animator>()) {
        animation->Rewind();
        // The doors close again for the next node that borrows this token.
        if (animation->HasState(kOpeningDoorsClip)) animation->Sample(kOpeningDoorsClip, 0.0f);
    }
    if (auto material = pool->GetOpaqueMaterial(KX_Token3DManager::GetColor(Token3DType)))
        Common::QRNTools::SetSharedMaterialRecursive(token, material);
    if (Common::TemplatePool* copies = pool->Pool.Get()) copies->Return(token);
    _token3D.Reset();
}

// All checks come before the first effect, so a refused tap neither closes the menus' drawers nor
// makes a sound. Without a game hub the tap still reaches the machine.
void KX_NodeBase::OnNodeClicked() {
    Platform::StateMachineComponent* fsm = _fsm.Get();
    if (!fsm || !fsm->Machine()) return;
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (hub && hub->IsShowingMessage()) return;
    // IsInitialized is asked first so that Instance is called only when the object exists.
    if (Common::PersistentSceneObject::IsInitialized() && Common::PersistentSceneObject::Instance()->InputDelay() > 0.0f) return;
    if (hub) {
        if (KX_HeroMenu* menu = hub->HeroMenu.Get()) menu->SetDrawersVisibility(false, true);
        if (KX_AllyMenu* menu = hub->AllyMenu.Get()) menu->SetDrawersVisibility(false, true);
        if (KX_EnemyMenu* menu = hub->EnemyMenu.Get()) menu->SetDrawersVisibility(false, true);
    }
    Common::Globals::InvokeNodeClicked(fsm->Machine());
    PlayInteractionSound();
}

// Types outside the four groups, such as None and Vorrics_White, stay silent.
void KX_NodeBase::PlayInteractionSound() const {
    using M = KX_Token3DManager;
    if (M::IsCrate(Token3DType))
        KX_AudioExtension::PlayCrateInteract();
    else if (M::IsTerminal(Token3DType))
        KX_AudioExtension::PlayTerminalInteract();
    else if (M::IsDoor(Token3DType))
        KX_AudioExtension::PlayDoorInteract();
    else if (M::IsToken(Token3DType))
        KX_AudioExtension::PlayTokenInteract();
}

} // namespace QRN::KX
