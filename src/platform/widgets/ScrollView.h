#pragma once
// Scrolling: a scroll view moves its content (its object's children) inside the clip region of
// the panel on its object, by dragging with momentum and, with MomentumAndSpring, springing back
// within bounds. Moving the content moves the panel's transform and shifts the clip offset the
// other way, so the visible window stays put.

#include <glm/glm.hpp>

#include "platform/base/Delegate.h"
#include "platform/object/RefCodec.h"
#include "platform/widgets/PointerEvents.h"
#include "platform/widgets/Widget.h"

namespace Platform {

class Panel;

enum class ScrollMovement { Horizontal = 0, Vertical = 1, Unrestricted = 2 };
enum class DragEffect { None = 0, Momentum = 1, MomentumAndSpring = 2 };

class ScrollView : public Component, public PointerHandler {
    PLATFORM_TYPE_NAME("Platform.Widgets.ScrollView")
public:
    static auto Fields() {
        return std::make_tuple(
            Field("movement", &ScrollView::_movement), Field("dragEffect", &ScrollView::_dragEffect),
            Field("restrictWithinPanel", &ScrollView::_restrictWithinPanel), Field("disableDragIfFits", &ScrollView::_disableDragIfFits),
            Field("smoothDragStart", &ScrollView::_smoothDragStart), Field("momentumAmount", &ScrollView::_momentumAmount),
            Field("scrollWheelFactor", &ScrollView::_scrollWheelFactor));
    }
    Delegate<> onDragStarted;
    Delegate<> onDragFinished;
    Delegate<> onStoppedMoving;

    Panel* GetPanel() const;
    ScrollMovement Movement() const { return _movement; }
    DragEffect GetDragEffect() const { return _dragEffect; }
    bool IsDragging() const { return _pressed && _dragStarted; }
    glm::vec3 CurrentMomentum() const { return _momentum; }
    void SetCurrentMomentum(glm::vec3 m) { _momentum = m; }

    // Bounds of the content in own space.
    WidgetBounds Bounds() const;
    void InvalidateBounds() {}
    bool ShouldMoveHorizontally() const;
    bool ShouldMoveVertically() const;

    void Press(bool pressed);
    // A drag of `delta` screen pixels.
    void Drag(glm::vec2 delta);
    void Scroll(float delta);
    // Moves the content by `offset` (own space).
    void MoveRelative(glm::vec3 offset);
    // Brings the content back inside the clip region: at once, or by a spring. True when it moved.
    bool RestrictWithinBounds(bool instant);
    // Places the content by fractions of its scrollable range: (0, 0) shows the top left.
    void SetDragAmount(float x, float y, bool updateScrollbars);
    void ResetPosition() { SetDragAmount(0, 0, false); }
    // No bar widgets here; kept for callers that refresh after moving content.
    void UpdateScrollbars(bool /*recalculateBounds*/) {}
    void DisableSpring();

    void OnPress(bool isPressed) override { Press(isPressed); }
    void OnDrag(glm::vec2 delta) override { Drag(delta); }
    void OnScroll(float delta) override { Scroll(delta); }

protected:
    void OnDisable() override;
    void LateUpdate() override;

    ScrollMovement _movement = ScrollMovement::Horizontal;
    DragEffect _dragEffect = DragEffect::MomentumAndSpring;
    bool _restrictWithinPanel = true;
    bool _disableDragIfFits = false;
    bool _smoothDragStart = true;
    float _momentumAmount = 35.0f;
    float _scrollWheelFactor = 0.25f;

private:
    glm::vec3 Mask(glm::vec3 v) const;
    glm::vec3 ScreenDeltaToLocal(glm::vec2 delta) const;
    bool _pressed = false;
    bool _dragStarted = false;
    glm::vec3 _momentum{0.0f};
    float _scroll = 0.0f;
};

// On a child with a collider: dragging it drags its scroll view.
class DragScrollView : public Component, public PointerHandler {
    PLATFORM_TYPE_NAME("Platform.Widgets.DragScrollView")
public:
    static auto Fields() {
        return std::make_tuple(Field("scrollView", &DragScrollView::_scrollView));
    }
    ScrollView* GetScrollView() const { return _scrollView.Get(); }
    void SetScrollView(ScrollView* view) { _scrollView.Reset(view); }
    void OnPress(bool isPressed) override;
    void OnDrag(glm::vec2 delta) override;
    void OnScroll(float delta) override;

protected:
    void Start() override;
    ScrollView* Active() const;
    Ref<ScrollView> _scrollView;
};

// Moves a panel's object to a local position with a spring, shifting its clip offset the other
// way. Switches itself off when it arrives.
class SpringPanel : public Component {
    PLATFORM_TYPE_NAME("Platform.Widgets.SpringPanel")
public:
    static auto Fields() {
        return std::make_tuple(Field("target", &SpringPanel::target), Field("strength", &SpringPanel::strength));
    }
    glm::vec3 target{0.0f};
    float strength = 10.0f;
    Delegate<> onFinished;
    static SpringPanel* Current() { return s_current; }
    // The object's spring (added when missing), aimed at `position` and switched on; earlier
    // finished callbacks are dropped.
    static SpringPanel* Begin(SceneObject* object, glm::vec3 position, float strength);

protected:
    void Update() override;

private:
    static inline SpringPanel* s_current = nullptr;
};

// Springs its scroll view so that a child of this object sits at the centre of the view.
class CenterOnChild : public Component {
    PLATFORM_TYPE_NAME("Platform.Widgets.CenterOnChild")
public:
    static auto Fields() {
        return std::make_tuple(Field("springStrength", &CenterOnChild::_springStrength));
    }
    Delegate<SceneObject*> onCenter;
    SceneObject* CenteredObject() const { return _centered.Get(); }
    // The child closest to the view's centre.
    void Recenter();
    void CenterOn(SceneObject* child);

protected:
    void Start() override;

private:
    ScrollView* FindScrollView() const;
    float _springStrength = 8.0f;
    Ref<SceneObject> _centered;
    Subscription _dragFinished;
};

} // namespace Platform
