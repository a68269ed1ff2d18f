#pragma once
// Anything that sits on the board and can be shown, hidden, highlighted, moved and tapped. It pops
// in with a short overshoot of its scale, shrinks away along the same curve, may wear a marker from
// the node-highlight pool, and talks to the scripts through its child state machine.

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "framework/IYieldable.h"
#include "platform/base/Ref.h"
#include "platform/object/Component.h"
#include "platform/object/Reflection.h"
#include "platform/object/RefCodec.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/routine/Routine.h"
#include "platform/system/Color.h"
#include "platform/widgets/AnimationCurve.h"
#include "platform/widgets/Tweens.h"

namespace Platform {
class Collider;
class Sprite;
class SpriteRenderer;
class StateMachineComponent;
class TweenAlpha;
class TweenScale;
class Tween;
} // namespace Platform

namespace QRN::Common {

class GameViewHighlight;

class Node : public Platform::Component, public IYieldable {
    PLATFORM_TYPE_NAME("QRN.Common.Node")
public:
    static constexpr float kShowTweenDuration = 0.5f;
    static constexpr float kShowTweenStartScale = 0.1f;
    // Overshoots to about 1.18 near 0.8 and settles at 1 (-3t^3 + 3t^2 + t).
    static const Platform::AnimationCurve& ShowCurve();

    Platform::Ref<GameViewHighlight> Highlight;
    bool Use3DToken = false;

    // ---- IYieldable ----
    bool IsProcessing() const override;
    int ProcessingState() const override { return _processingState; }
    void SetProcessingState(int state) override { _processingState = state; }

    const std::string& FullObjectPath();
    const std::string& Name() const { return Component::Name(); }
    bool IsVisible() const { return _isVisible; }
    bool HasBeenRevealed() const { return _hasBeenRevealed; }
    Platform::SceneObject* Token3D() const { return _token3D.Get(); }
    std::shared_ptr<Platform::Sprite> NodeSprite();
    Platform::SpriteRenderer* Renderer();
    float TweenDuration() const;
    bool IsTweening() const;
    Platform::StateMachineComponent* Fsm() const { return _fsm.Get(); }
    Platform::Tween* ShowTween() const;

    void Click() { OnNodeClicked(); }
    void RaiseEvent(const std::string& eventName);

    void Reveal(bool notify) { Reveal(notify, true, true); }
    void Reveal(bool notify, bool tween, bool highlight);
    void Hide() { Hide(true, true); }
    void Hide(bool tween) { Hide(tween, true); }
    void Hide(bool tween, bool performPreHideAnimation);

    void StartTweens(bool forward);
    void OnTweenFinished();
    void ClearHighlight();

    // Moves the node (hidden and shown again with its tween); the callback is answered once, also
    // when the move cannot run or is cut (a new move, the node switched off).
    void MoveTo(glm::vec3 worldPos, bool tween, std::function<void()> finishedCallback);
    bool IsMoving() const { return _isMoving; }
    Platform::Routine CoroutineMove(glm::vec3 worldPos, bool tween, std::function<void()> finishedCallback);

    void SetTweenColor(const Platform::Color& color);
    void ResizeCollider();

    virtual Platform::Color GetHighlightColor() { return Platform::Color(1, 1, 1, 1); }
    virtual void InitializeHighlight();
    virtual bool Reveal3DToken(bool /*dropIn*/) { return false; }
    virtual void Hide3DToken() {}
    virtual void OnNodeClicked() {}
    virtual void OnReveal() {}
    virtual void OnHide() {}
    virtual void PreReveal(bool /*tween*/) {}
    virtual void PreHide(bool /*tween*/, bool /*performPreHideAnimation*/) {}
    virtual void Initialize();

    static auto Fields() {
        return std::make_tuple(Platform::Field("Use3DToken", &Node::Use3DToken), Platform::Field("_renderer", &Node::_renderer),
                               Platform::Field("_tweenScale", &Node::_tweenScale),
                               Platform::Field("_additionalRenderers", &Node::_additionalRenderers));
    }

protected:
    void Awake() override;
    void OnDisable() override;

    Platform::Ref<Platform::SpriteRenderer> _renderer;
    Platform::Ref<Platform::Collider> _collider;
    Platform::Ref<Platform::StateMachineComponent> _fsm;
    Platform::Ref<Platform::TweenScale> _tweenScale;
    Platform::Ref<Platform::TweenScale> _tweener;
    std::vector<Platform::Ref<Platform::SpriteRenderer>> _additionalRenderers;
    Platform::Ref<Platform::SceneObject> _token3D;
    bool _isVisible = false;
    bool _hasBeenRevealed = false;
    bool _initialized = false;
    std::string _fullObjectPath;
    glm::vec3 _localScaleStart{1.0f};
    int _processingState = 0;
    // Declared by the component's first form and read by nothing.
    Platform::Ref<Platform::TweenAlpha> _tweenAlpha;
    glm::vec3 _unusedVector{0.0f};
    Platform::MaterialPropertyBlock _propertyBlock;

private:
    void SetRendererOn(bool on);
    void CutMove();
    // The move is over: the node at its target, the callback answered.
    void EndMove();

    Platform::RoutineHandle _moveRoutine;
    bool _isMoving = false;
    unsigned _moveCount = 0;
    glm::vec3 _moveTarget{0.0f};
    std::function<void()> _moveFinished;
    void RestartTween(Platform::Tween* tween, bool forward);
};

// A node with hit points; nothing in the app sets them.
class NPC : public Node {
    PLATFORM_TYPE_NAME("QRN.Common.NPC")
public:
    int Health() const { return _currentHealth; }
    int MaxHealth() const { return _maxHealth; }

protected:
    int _currentHealth = 0;
    int _maxHealth = 0;
};

} // namespace QRN::Common
