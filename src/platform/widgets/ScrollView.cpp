/*
 * Scrolls by moving the panel's own object and shifting its clip offset the opposite way. Drag
 * moves the content directly and builds momentum, Scroll stores wheel input, and LateUpdate turns
 * both leftovers into motion. RestrictWithinBounds pulls stray content back at once or hands it to
 * SpringPanel. Spring and momentum write the same local position, so a press, a wheel turn or a
 * jump by SetDragAmount switches the spring off first. CenterOnChild waits for the end of a drag
 * and aims the same spring at the nearest child.
 */
#include "platform/widgets/ScrollView.h"

#include <cmath>
#include <limits>

#include "platform/object/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/SpringMath.h"

namespace Platform {

namespace {
constexpr float kRestoreStrength = 13.0f;
// Damping shrinks the momentum without bringing it to exact zero, so a length this small counts as
// standing still.
constexpr float kMomentumStop = 0.0001f;
} // namespace

Panel* ScrollView::GetPanel() const { return GetComponent<Panel>(); }

WidgetBounds ScrollView::Bounds() const { return CalculateRelativeBounds(GetTransform(), Object()); }

bool ScrollView::ShouldMoveHorizontally() const {
    Panel* p = GetPanel();
    WidgetBounds b = Bounds();
    if (!p || b.empty) return false;
    // Softness takes from both edges: a region 300 wide with softness 10 leaves 280, so content
    // 290 wide can still scroll.
    float view = p->FinalClipRegion().z - 2 * (p->Clips() ? p->ClipSoftness().x : 0.0f);
    return b.Size().x > view + 0.001f;
}

bool ScrollView::ShouldMoveVertically() const {
    Panel* p = GetPanel();
    WidgetBounds b = Bounds();
    if (!p || b.empty) return false;
    float view = p->FinalClipRegion().w - 2 * (p->Clips() ? p->ClipSoftness().y : 0.0f);
    return b.Size().y > view + 0.001f;
}

glm::vec3 ScrollView::Mask(glm::vec3 v) const {
    if (_movement == ScrollMovement::Horizontal) v.y = 0;
    else if (_movement == ScrollMovement::Vertical) v.x = 0;
    v.z = 0;
    return v;
}

// Subtracting the world point of the screen origin leaves a pure displacement, free of the
// camera's position. The result is in the parent's space, where the local position it is added to
// lives.
glm::vec3 ScrollView::ScreenDeltaToLocal(glm::vec2 delta) const {
    InterfaceCamera* cam = InterfaceCamera::FindCameraForLayer(Object().Layer());
    glm::vec3 world = cam ? cam->ScreenToWorld(delta) - cam->ScreenToWorld(glm::vec2(0.0f)) : glm::vec3(delta, 0.0f);
    const Transform* parent = GetTransform().Parent();
    return parent ? parent->InverseTransformVector(world) : world;
}

void ScrollView::DisableSpring() {
    if (auto* sp = GetComponent<SpringPanel>()) sp->SetEnabled(false);
}

void ScrollView::Press(bool pressed) {
    if (!IsActiveAndEnabled()) return;
    if (pressed) {
        // A refused press leaves _pressed false, so the drags and the release that follow are
        // ignored too.
        if (_disableDragIfFits && !ShouldMoveHorizontally() && !ShouldMoveVertically()) return;
        _pressed = true;
        _dragStarted = false;
        _momentum = glm::vec3(0.0f);
        _scroll = 0;
        DisableSpring();
        return;
    }
    if (!_pressed) return;
    _pressed = false;
    // Runs before onDragFinished, so that a listener such as CenterOnChild can re-aim the
    // restoring spring rather than have its own target overwritten.
    if (_restrictWithinPanel && _dragEffect == DragEffect::MomentumAndSpring) RestrictWithinBounds(false);
    if (_dragStarted) {
        _dragStarted = false;
        onDragFinished.Invoke();
    }
}

// A step moves the content at once and also feeds the momentum used after release: with
// _momentumAmount at 35, an offset of 10 adds 10 * 0.35 * 0.67, about 2.3.
void ScrollView::Drag(glm::vec2 delta) {
    if (!_pressed || !IsActiveAndEnabled()) return;
    if (!_dragStarted) {
        _dragStarted = true;
        onDragStarted.Invoke();
        // The first step after a press is swallowed so the content does not jump.
        if (_smoothDragStart) return;
    }
    glm::vec3 offset = Mask(ScreenDeltaToLocal(delta));
    if (_restrictWithinPanel && _dragEffect == DragEffect::MomentumAndSpring) {
        // Past the bounds the content follows the finger at half speed.
        Panel* p = GetPanel();
        WidgetBounds b = Bounds();
        if (p && !b.empty) {
            glm::vec2 c = p->CalculateConstrainOffset(glm::vec2(b.min), glm::vec2(b.max));
            if (std::abs(c.x) > 0.1f) offset.x *= 0.5f;
            if (std::abs(c.y) > 0.1f) offset.y *= 0.5f;
        }
    }
    // Without a drag effect the content stops where the finger leaves it.
    if (_dragEffect != DragEffect::None) _momentum = _momentum + (_momentum + offset * (0.01f * _momentumAmount) - _momentum) * 0.67f;
    MoveRelative(offset);
    // Without the spring effect the content may not overshoot: it is clamped within the same step,
    // and a clamp also clears the momentum just built up.
    if (_restrictWithinPanel && _dragEffect != DragEffect::MomentumAndSpring) RestrictWithinBounds(true);
}

void ScrollView::Scroll(float delta) {
    if (!IsActiveAndEnabled() || (!ShouldMoveHorizontally() && !ShouldMoveVertically())) return;
    DisableSpring();
    // A turn the other way drops what is left of the old one, so the two do not cancel out.
    if ((_scroll < 0) != (delta < 0)) _scroll = 0;
    _scroll += delta * _scrollWheelFactor;
}

// Both writes belong together: a move of +40 adds 40 to the position and takes 40 from the clip
// offset. Changing one alone would make the visible window travel with the content.
void ScrollView::MoveRelative(glm::vec3 offset) {
    auto& t = GetTransform();
    t.SetLocalPosition(t.LocalPosition() + offset);
    if (Panel* p = GetPanel()) p->SetClipOffset(p->ClipOffset() - glm::vec2(offset));
}

bool ScrollView::RestrictWithinBounds(bool instant) {
    Panel* p = GetPanel();
    WidgetBounds b = Bounds();
    if (!p || b.empty) return false;
    glm::vec3 c = Mask(glm::vec3(p->CalculateConstrainOffset(glm::vec2(b.min), glm::vec2(b.max)), 0.0f));
    // Up to 0.1 units outside still counts as inside, so rounding errors do not start a spring
    // again and again.
    if (glm::length(c) <= 0.1f) return false;
    // Either way the momentum ends here, so the content comes to rest exactly on the bounds.
    _momentum = glm::vec3(0.0f);
    _scroll = 0;
    if (instant) MoveRelative(c);
    else SpringPanel::Begin(ObjectPtr(), GetTransform().LocalPosition() + c, kRestoreStrength);
    return true;
}

void ScrollView::SetDragAmount(float x, float y, bool) {
    Panel* p = GetPanel();
    WidgetBounds b = Bounds();
    if (!p || b.empty) return;
    DisableSpring();
    glm::vec4 r = p->FinalClipRegion();
    glm::vec2 soft = p->Clips() ? p->ClipSoftness() : glm::vec2(0.0f);
    float halfW = r.z * 0.5f - soft.x, halfH = r.w * 0.5f - soft.y;
    glm::vec3 offset(0.0f);
    if (b.Size().x > 2 * halfW) {
        // This is the own-space point to bring to the region's centre; x slides it from half a
        // view inside the left edge to half a view inside the right edge.
        float want = (b.min.x + halfW) + (b.max.x - halfW - (b.min.x + halfW)) * x;
        offset.x = r.x - want;
    }
    if (b.Size().y > 2 * halfH) {
        // Runs from the top down: for content from -600 to 0 and a half height of 100, y = 0 wants
        // -100, y = 0.5 wants -300 and y = 1 wants -500.
        float want = (b.max.y - halfH) + (b.min.y + halfH - (b.max.y - halfH)) * y;
        offset.y = r.y - want;
    }
    // Moving the content by +d shifts the clip region by -d in own space.
    MoveRelative(Mask(offset));
}

// Press ignores a release while the view is disabled, so the press is dropped here; otherwise the
// view would still count as held once enabled again.
void ScrollView::OnDisable() {
    _pressed = false;
    _dragStarted = false;
    _momentum = glm::vec3(0.0f);
    _scroll = 0;
}

void ScrollView::LateUpdate() {
    float dt = Time::UnscaledDeltaTime();
    if (_pressed) {
        // The momentum fades under a resting finger, so holding still before the release leaves
        // little or no fling.
        SpringMath::Dampen(_momentum, 9.0f, dt);
        return;
    }
    if (_scroll != 0.0f) {
        // The wheel feeds the momentum along the view's scrolling axis.
        // The push is in world units (a wheel notch moves the same on any interface scale).
        glm::vec3 push = (_movement == ScrollMovement::Horizontal ? glm::vec3(_scroll, 0, 0) : glm::vec3(0, -_scroll, 0)) * 0.05f;
        const Transform* parent = GetTransform().Parent();
        // Subtracted, so under an unrotated parent a positive scroll moves the content left in a
        // horizontal view and up in the others.
        _momentum -= parent ? parent->InverseTransformVector(push) : push;
        _scroll = SpringMath::Lerp(_scroll, 0.0f, 20.0f, dt);
    }
    if (glm::length(_momentum) > kMomentumStop) {
        glm::vec3 step = SpringMath::Dampen(_momentum, 9.0f, dt);
        MoveRelative(Mask(step));
        if (_restrictWithinPanel && GetPanel() && GetPanel()->GetClipping() != Clipping::None)
            RestrictWithinBounds(_dragEffect == DragEffect::None);
        // RestrictWithinBounds may just have zeroed the momentum, so onStoppedMoving can fire
        // while a spring is still pulling the content back.
        if (glm::length(_momentum) <= kMomentumStop) {
            _momentum = glm::vec3(0.0f);
            onStoppedMoving.Invoke();
        }
    } else {
        _momentum = glm::vec3(0.0f);
    }
}

// ---- drag from a child ----

void DragScrollView::Start() {
    // A view assigned beforehand wins over the one found through the parents.
    if (!_scrollView) _scrollView.Reset(Object().GetComponentInParent<ScrollView>());
}

// Asked anew for each event, because the view may have been disabled or destroyed since Start.
ScrollView* DragScrollView::Active() const {
    ScrollView* v = _scrollView.Get();
    return v && v->IsActiveAndEnabled() ? v : nullptr;
}

void DragScrollView::OnPress(bool isPressed) {
    if (ScrollView* v = Active()) v->Press(isPressed);
}
void DragScrollView::OnDrag(glm::vec2 delta) {
    if (ScrollView* v = Active()) v->Drag(delta);
}
void DragScrollView::OnScroll(float delta) {
    if (ScrollView* v = Active()) v->Scroll(delta);
}

// ---- spring ----

SpringPanel* SpringPanel::Begin(SceneObject* object, glm::vec3 position, float strength) {
    if (!object) return nullptr;
    auto* sp = object->GetComponent<SpringPanel>();
    if (!sp) sp = object->AddComponent<SpringPanel>();
    sp->target = position;
    sp->strength = strength;
    sp->onFinished.Clear();
    sp->SetEnabled(true);
    return sp;
}

void SpringPanel::Update() {
    auto& t = GetTransform();
    glm::vec3 before = t.LocalPosition();
    glm::vec3 after = SpringMath::Lerp(before, target, strength, Time::UnscaledDeltaTime());
    // This is a squared distance, so 0.01 means within 0.1 units. The snap ends an approach that
    // would otherwise only creep closer.
    bool arrived = glm::dot(target - after, target - after) < 0.01f;
    if (arrived) after = target;
    t.SetLocalPosition(after);
    // Uses the step really taken, snap included, so that position and clip offset stay in balance.
    if (Panel* p = GetComponent<Panel>()) p->SetClipOffset(p->ClipOffset() - glm::vec2(after - before));
    if (!arrived) return;
    // Switched off before the callbacks run, so that a spring begun by one of them stays on.
    SetEnabled(false);
    // The outer value is put back afterwards, so Current() is right again when a callback causes
    // another spring to finish inside this one.
    SpringPanel* outer = s_current;
    s_current = this;
    onFinished.Invoke();
    s_current = outer;
}

// ---- centring ----

ScrollView* CenterOnChild::FindScrollView() const { return Object().GetComponentInParent<ScrollView>(); }

void CenterOnChild::Start() {
    if (ScrollView* v = FindScrollView()) {
        // Disabling this component does not end the subscription here, hence the check at call
        // time.
        _dragFinished = v->onDragFinished.Subscribe(this, [this] {
            if (IsActiveAndEnabled()) Recenter();
        });
    }
}

void CenterOnChild::Recenter() {
    ScrollView* view = FindScrollView();
    Panel* panel = view ? view->GetPanel() : nullptr;
    if (!panel) return;
    auto corners = panel->WorldCorners();
    // Opposite corners average to the middle of the visible window, whatever the content's
    // position.
    glm::vec3 center = (corners[0] + corners[2]) * 0.5f;
    SceneObject* closest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (SceneObject* child : Object().Children()) {
        if (!child->IsAlive() || !child->ActiveInHierarchy()) continue;
        glm::vec3 d = child->GetTransform().Position() - center;
        float dist = glm::dot(d, d);
        if (dist < best) {
            best = dist;
            closest = child;
        }
    }
    // With no active child this passes null, and CenterOn then leaves the view as it is.
    CenterOn(closest);
}

void CenterOnChild::CenterOn(SceneObject* child) {
    ScrollView* view = FindScrollView();
    Panel* panel = view ? view->GetPanel() : nullptr;
    if (!panel || !child) return;
    auto corners = panel->WorldCorners();
    glm::vec3 center = (corners[0] + corners[2]) * 0.5f;
    const auto& pt = panel->GetTransform();
    // In the panel's parent space, where its local position lives.
    const Transform* parent = pt.Parent();
    auto toParent = [parent](const glm::vec3& w) { return parent ? parent->InverseTransformPoint(w) : w; };
    glm::vec3 offset = toParent(child->GetTransform().Position()) - toParent(center);
    if (view->Movement() == ScrollMovement::Horizontal) offset.y = 0;
    if (view->Movement() == ScrollMovement::Vertical) offset.x = 0;
    offset.z = 0;
    _centered.Reset(child);
    // The panel moves against the offset: a child 250 to the right of the centre lowers the
    // target's x by 250. onCenter follows at once, when the spring starts and not when it arrives.
    SpringPanel::Begin(panel->ObjectPtr(), pt.LocalPosition() - offset, _springStrength);
    onCenter.Invoke(child);
}

} // namespace Platform
