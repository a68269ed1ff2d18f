/*
 * Shows, hides and moves a board object around one scale tween. Awake builds the tween, and
 * Initialize finds the parts and starts the node hidden. Reveal and Hide set the visible flag
 * first, then play the tween or call OnTweenFinished directly; that method reads the flag, so it
 * settles both directions. Moves are tracked apart from this: MoveTo, CutMove and EndMove share a
 * target, a callback and a moving flag, and the coroutine reports its end through EndMove.
 */
#include "framework/Node.h"

#include <cmath>

#include "framework/PersistentSceneObject.h"
#include "framework/QRNTools.h"
#include "platform/fsm/Fsm.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/object/RefCodec.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/widgets/Tweens.h"
#include "ui/GameViewHighlight.h"
#include "ui/TemplatePool.h"

namespace QRN::Common {

using Platform::SpriteRenderer;
using Platform::Tween;
using Platform::TweenScale;

// The end slope of -2 brings the curve down onto 1 from above: at t = 0.8 it gives -1.536 + 1.92 +
// 0.8 = 1.184.
const Platform::AnimationCurve& Node::ShowCurve() {
    static const Platform::AnimationCurve curve({{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, -2.0f, 0.0f}});
    return curve;
}

void Node::Awake() {
    // Read before the tween is set up, because both tween ends and the reset in OnTweenFinished
    // build on it. A start scale of 2 gives a tween from 0.2 to 2.
    _localScaleStart = GetTransform().LocalScale();
    TweenScale* tween = Tween::GetOrAdd<TweenScale>(ObjectPtr());
    if (tween) {
        tween->from = _localScaleStart * kShowTweenStartScale;
        tween->to = _localScaleStart;
        tween->SetDuration(kShowTweenDuration);
        tween->SetCurve(ShowCurve());
        tween->SetEnabled(false);
        tween->AddOnFinished(this, [this] { OnTweenFinished(); });
        _tweener.Reset(tween);
    }
    Initialize();
}

// The body runs once, for whichever caller comes first: Awake, Renderer, Reveal or Hide. The flag
// is set before the work, so a nested call returns at once.
void Node::Initialize() {
    if (_initialized) return;
    _initialized = true;
    if (!_renderer.Get()) _renderer.Reset(GetComponent<SpriteRenderer>());
    _collider.Reset(GetComponent<Platform::Collider>());
    _fsm.Reset(GetComponentInChildren<Platform::StateMachineComponent>(true));
    ClearHighlight();
    SetRendererOn(false);
    if (auto* c = _collider.Get()) c->SetEnabled(false);
    _isVisible = false;
}

bool Node::IsProcessing() const {
    auto* fsm = _fsm.Get();
    return fsm && fsm->Machine() && !fsm->Machine()->Finished() && _processingState != 0;
}

const std::string& Node::FullObjectPath() {
    if (_fullObjectPath.empty()) _fullObjectPath = QRNTools::GetFullName(ObjectPtr());
    return _fullObjectPath;
}

std::shared_ptr<Platform::Sprite> Node::NodeSprite() {
    SpriteRenderer* r = Renderer();
    return r ? r->GetSprite() : nullptr;
}

SpriteRenderer* Node::Renderer() {
    Initialize();
    return _renderer.Get();
}

Tween* Node::ShowTween() const { return _tweener.Get(); }

float Node::TweenDuration() const { return _tweener.Get() ? _tweener->Duration() : 0.0f; }

bool Node::IsTweening() const { return _tweener.Get() && _tweener->IsRunning(); }

void Node::RaiseEvent(const std::string& eventName) {
    auto* fsm = _fsm.Get();
    if (!fsm || !fsm->Machine()) return;
    // Set before the event is sent, so a handler that changes the state during SendEvent has the
    // last word.
    _processingState = 1;
    fsm->Machine()->SendEvent(eventName);
}

void Node::SetRendererOn(bool on) {
    if (auto* r = _renderer.Get()) r->SetEnabled(on);
}

// Does nothing when the node is already visible or popping in, but accepts a call during a shrink,
// since Hide has cleared the flag by then.
void Node::Reveal(bool notify, bool tween, bool highlight) {
    Initialize();
    TweenScale* show = _tweener.Get();
    if (_isVisible || (show && show->IsRunning() && show->Direction() == Platform::TweenDirection::Forward)) return;
    PreReveal(tween);
    const bool revealedBefore = _hasBeenRevealed;
    _hasBeenRevealed = true;
    _isVisible = true;
    if (!show || !tween) {
        // This switches the sprite off when Use3DToken is set, so the renderer is turned on after
        // it, not before.
        OnTweenFinished();
        SetRendererOn(true);
    } else if (!Use3DToken) {
        StartTweens(true);
        SetRendererOn(true);
    } else if (!Reveal3DToken(!revealedBefore)) {
        // Reveal3DToken gets true on the first reveal only. The base version returns false, which
        // falls back to the sprite.
        SetRendererOn(true);
    }
    // The old marker goes back to the pool before a new one is taken; overwriting the reference
    // would leave it spawned.
    if (Highlight.Get()) ClearHighlight();
    if (highlight && GameViewHighlightManager::IsInitialized()) {
        TemplatePool* pool = GameViewHighlightManager::Instance()->PoolNodeHighlights.Get();
        GameViewHighlight* marker = pool ? pool->Spawn<GameViewHighlight>(GetTransform().Position(), GetTransform().Rotation()) : nullptr;
        if (marker) {
            Highlight.Reset(marker);
            InitializeHighlight();
            marker->SetColor(Platform::Color(1, 1, 1, 1));
        }
    }
    if (auto* c = _collider.Get()) c->SetEnabled(true);
    if (auto* fsm = _fsm.Get()) fsm->Object().SetActive(true);
    if (notify) OnReveal();
}

void Node::Hide(bool tween, bool performPreHideAnimation) {
    Initialize();
    TweenScale* show = _tweener.Get();
    if (!_isVisible || (show && show->IsRunning() && show->Direction() == Platform::TweenDirection::Reverse)) return;
    PreHide(tween, performPreHideAnimation);
    _isVisible = false;
    if (show && tween)
        StartTweens(false);
    else
        OnTweenFinished();
    if (auto* c = _collider.Get()) c->SetEnabled(false);
    ClearHighlight();
    OnHide();
}

void Node::RestartTween(Tween* tween, bool forward) {
    if (!tween) return;
    tween->SetFactor(forward ? 0.0f : 1.0f);
    tween->Play(forward);
}

void Node::StartTweens(bool forward) {
    RestartTween(_tweener.Get(), forward);
    RestartTween(_tweenScale.Get(), forward);
    for (auto& ref : _additionalRenderers) {
        SpriteRenderer* r = ref.Get();
        if (!r || r == _renderer.Get()) continue;
        // Switched on for a hide as well, so the fade can be seen; OnTweenFinished turns the
        // renderer off once the node is hidden.
        r->SetEnabled(true);
        RestartTween(r->Object().GetComponent<Platform::TweenAlpha>(), forward);
    }
}

void Node::OnTweenFinished() {
    SetRendererOn(_isVisible && !Use3DToken);
    if (auto* t = _tweener.Get()) t->SetStartDelay(0.0f);
    // Full scale comes back after a hide too: the sprite is off by then, and a later reveal
    // without a tween finds the right size.
    GetTransform().SetLocalScale(_localScaleStart);
    for (auto& ref : _additionalRenderers) {
        SpriteRenderer* r = ref.Get();
        if (r && r != _renderer.Get()) r->SetEnabled(_isVisible);
    }
    if (!_isVisible && _token3D.Get()) Hide3DToken();
}

void Node::ClearHighlight() {
    GameViewHighlight* marker = Highlight.Get();
    if (!marker) return;
    TemplatePool* pool = GameViewHighlightManager::IsInitialized() ? GameViewHighlightManager::Instance()->PoolNodeHighlights.Get() : nullptr;
    if (pool) pool->Return(marker->ObjectPtr());
    Highlight.Reset();
}

void Node::InitializeHighlight() {
    GameViewHighlight* marker = Highlight.Get();
    if (!marker) return;
    if (auto* o = marker->MainHighlight.Get()) o->SetActive(true);
    if (auto* o = marker->Circle.Get()) o->SetActive(false);
    if (auto* o = marker->Reticle.Get()) o->SetActive(false);
}

void Node::MoveTo(glm::vec3 worldPos, bool tween, std::function<void()> finishedCallback) {
    // An unfinished move is closed first: the node jumps to the old target and the old callback is
    // answered before the new values are stored.
    CutMove();
    _moveTarget = worldPos;
    _moveFinished = std::move(finishedCallback);
    _isMoving = true;
    // Numbers this move. If move 5 ends inside StartCoroutine and its callback starts move 6, the
    // counter reads 6 on return, and the handle of 5 is not stored over that of 6.
    const unsigned move = ++_moveCount;
    // Switched off, the node cannot play its move: it is put in place and answers at once.
    if (!Object().ActiveInHierarchy() || !Enabled()) {
        EndMove();
        return;
    }
    Platform::RoutineHandle routine = StartCoroutine(CoroutineMove(worldPos, tween, nullptr));
    // A move without its tween may have ended already, and its callback may have begun another.
    if (move != _moveCount) return;
    _moveRoutine = routine;
    if (!routine.IsRunning()) EndMove();
}

void Node::CutMove() {
    if (!_isMoving) return;
    StopCoroutine(_moveRoutine);
    EndMove();
}

void Node::EndMove() {
    if (!_isMoving) return;
    // The flag and the stored callback are cleared before the call, so the callback can start a
    // new MoveTo and is not answered twice.
    _isMoving = false;
    GetTransform().SetPosition(_moveTarget);
    std::function<void()> finished = std::move(_moveFinished);
    _moveFinished = nullptr;
    if (finished) finished();
}

void Node::OnDisable() {
    // The move's sequence stops with the object; its waiter is answered once, with the node in place.
    CutMove();
}

Platform::Routine Node::CoroutineMove(glm::vec3 worldPos, bool tween, std::function<void()> finishedCallback) {
    TweenScale* show = _tweener.Get();
    const bool animate = tween && show;
    if (animate) {
        if (PersistentSceneObject::IsInitialized()) {
            PersistentSceneObject* boot = PersistentSceneObject::Instance();
            // Adds to a delay still running: 0.25 left plus 0.5 gives 0.75. SetInputDelay caps the
            // sum.
            boot->SetInputDelay(boot->InputDelay() + show->Duration());
        }
        show->SetFactor(1.0f);
        show->Play(false);
        co_await Platform::WaitWhile{[this] { return _tweener.Get() && _tweener->IsRunning(); }};
    }
    GetTransform().SetPosition(worldPos);
    if (animate && _tweener.Get()) {
        _tweener->SetFactor(0.0f);
        _tweener->Play(true);
        co_await Platform::WaitWhile{[this] { return _tweener.Get() && _tweener->IsRunning(); }};
    }
    // Answers a move begun by MoveTo, which passes no callback here. With no move on record, only
    // the caller's own callback is called.
    if (_isMoving && _moveTarget == worldPos) EndMove();
    if (finishedCallback) finishedCallback();
}

void Node::SetTweenColor(const Platform::Color& color) {
    auto* tween = GetComponent<Platform::TweenColor>();
    if (!tween) return;
    tween->from = Platform::Color(color.r, color.g, color.b, tween->from.a);
    tween->to = Platform::Color(color.r, color.g, color.b, tween->to.a);
}

void Node::ResizeCollider() {
    auto* box = dynamic_cast<Platform::BoxCollider*>(_collider.Get() ? _collider.Get() : GetComponent<Platform::Collider>());
    if (!box) return;
    Platform::Transform& t = GetTransform();
    if (Platform::SceneObject* token = _token3D.Get()) {
        auto* mesh = token->GetComponentInChildren<Platform::MeshRenderer>(true);
        if (!mesh) return;
        Platform::Bounds b = mesh->WorldBounds();
        // A rotated or mirrored node can give negative components in local space, and a box size
        // needs positive ones.
        glm::vec3 size = glm::abs(t.InverseTransformVector(b.Size()));
        glm::vec3 centre = t.InverseTransformPoint(b.center);
        // Shifts the box by its whole depth along the node's negative z: a depth of 0.5 moves a
        // centre at 0 to -0.5.
        centre.z -= size.z;
        box->SetSize(size);
        box->SetCenter(centre);
    } else if (SpriteRenderer* r = _renderer.Get()) {
        box->SetCenter(glm::vec3(0.0f));
        box->SetSize(r->WorldBounds().Size());
    }
}

} // namespace QRN::Common
