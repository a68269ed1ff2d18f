/*
 * Reads, blends and writes the properties that the tweens animate. The base Tween advances the
 * factor and calls OnUpdate with the shaped value; the kinds here blend between their two ends and
 * write the result to a component or transform. The static Begin methods reuse or add the tween,
 * set its ends and then call Tween::Begin. That order matters, because on an active object
 * Tween::Begin applies the first step before it returns. Components are looked up on each access,
 * not stored.
 */
#include "platform/widgets/Tweens.h"

#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Widget.h"

namespace Platform {

namespace {

// The factor is not clamped, so a curve that goes beyond 0..1 overshoots the end colours. Alpha is
// blended like the other channels.
Color LerpColor(const Color& a, const Color& b, float f) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

void RelayoutTableAbove(SceneObject& object) {
    // The search starts at the parent, so a Table on the tweened object itself is passed over.
    if (SceneObject* parent = object.Parent())
        if (auto* table = parent->GetComponentInParent<Table>()) table->Reposition();
}

// Starting from the current value keeps a restart from jumping: an alpha caught at 0.4 and sent to
// 1 runs from 0.4 to 1. T needs a Value() that can be assigned to its `from`.
template <class T, class V>
T* BeginFromCurrent(SceneObject* object, float duration, const V& target) {
    T* t = Tween::GetOrAdd<T>(object);
    if (!t) return nullptr;
    // Must be read before Tween::Begin, whose first step can already write to the property.
    t->from = t->Value();
    t->to = target;
    // A zero duration lands on the target at once and leaves the tween stopped.
    return Tween::Begin<T>(object, duration);
}

} // namespace

// ---- alpha ----
float TweenAlpha::Value() const {
    // The lookup order must match SetValue, or the start would be read from one component and the
    // steps written to another.
    if (auto* w = GetComponent<Widget>()) return w->Alpha();
    if (auto* p = GetComponent<Panel>()) return p->Alpha();
    if (auto* r = GetComponent<Renderer>()) return r->GetColor().a;
    return 1.0f;
}
void TweenAlpha::SetValue(float alpha) {
    if (auto* w = GetComponent<Widget>()) {
        w->SetAlpha(alpha);
    } else if (auto* p = GetComponent<Panel>()) {
        p->SetAlpha(alpha);
    } else if (auto* r = GetComponent<Renderer>()) {
        // The colour is read back and written whole so that red, green and blue keep their values.
        Color c = r->GetColor();
        c.a = alpha;
        r->SetColor(c);
    }
}
TweenAlpha* TweenAlpha::Begin(SceneObject* o, float d, float alpha) { return BeginFromCurrent<TweenAlpha>(o, d, alpha); }

// ---- colour ----
Color TweenColor::Value() const {
    // Panels are not consulted here, unlike for alpha. With neither component the default colour
    // is returned and SetValue does nothing.
    if (auto* w = GetComponent<Widget>()) return w->GetColor();
    if (auto* r = GetComponent<Renderer>()) return r->GetColor();
    return Color{};
}
void TweenColor::SetValue(const Color& c) {
    if (auto* w = GetComponent<Widget>()) w->SetColor(c);
    else if (auto* r = GetComponent<Renderer>()) r->SetColor(c);
}
void TweenColor::OnUpdate(float f, bool) { SetValue(LerpColor(from, to, f)); }
TweenColor* TweenColor::Begin(SceneObject* o, float d, const Color& c) { return BeginFromCurrent<TweenColor>(o, d, c); }

// ---- position ----
glm::vec3 TweenPosition::Value() const { return worldSpace ? GetTransform().Position() : GetTransform().LocalPosition(); }
void TweenPosition::SetValue(const glm::vec3& p) {
    // `from` and `to` are in the space this flag selects, the same one Value reads.
    if (worldSpace) GetTransform().SetPosition(p);
    else GetTransform().SetLocalPosition(p);
}
TweenPosition* TweenPosition::Begin(SceneObject* o, float d, const glm::vec3& p, bool world) {
    TweenPosition* t = Tween::GetOrAdd<TweenPosition>(o);
    // The space is set first because BeginFromCurrent reads Value() in it. The second lookup there
    // finds this same tween.
    if (t) t->worldSpace = world;
    return BeginFromCurrent<TweenPosition>(o, d, p);
}

// ---- rotation ----
glm::quat TweenRotation::Value() const { return GetTransform().LocalRotation(); }
void TweenRotation::SetValue(const glm::quat& q) { GetTransform().SetLocalRotation(q); }
// Each angle is blended by itself, so 350 to 10 passes through 180 at the halfway point, and 0 to
// 360 makes a full turn.
void TweenRotation::OnUpdate(float f, bool) { SetValue(Transform::EulerDegreesToQuat(from + (to - from) * f)); }
// Does not use BeginFromCurrent, because Value() is a quaternion while `from` holds Euler angles.
TweenRotation* TweenRotation::Begin(SceneObject* o, float d, const glm::vec3& euler) {
    TweenRotation* t = Tween::GetOrAdd<TweenRotation>(o);
    if (!t) return nullptr;
    t->from = t->GetTransform().LocalEulerAngles();
    t->to = euler;
    return Tween::Begin<TweenRotation>(o, d);
}

// ---- scale ----
glm::vec3 TweenScale::Value() const { return GetTransform().LocalScale(); }
void TweenScale::SetValue(const glm::vec3& s) { GetTransform().SetLocalScale(s); }
void TweenScale::OnUpdate(float f, bool) {
    SetValue(from + (to - from) * f);
    // Runs after SetValue so that the table is laid out with this step's scale.
    if (updateTable) RelayoutTableAbove(Object());
}
TweenScale* TweenScale::Begin(SceneObject* o, float d, const glm::vec3& s) { return BeginFromCurrent<TweenScale>(o, d, s); }

// ---- width and height ----
int TweenWidth::Value() const {
    auto* w = GetComponent<Widget>();
    return w ? w->Width() : 0;
}
void TweenWidth::SetValue(int width) {
    if (auto* w = GetComponent<Widget>()) w->SetWidth(width);
}
void TweenWidth::OnUpdate(float f, bool) {
    // Each step is computed from the two ends, so rounding errors do not add up: 100 to 103 at 0.5
    // gives 101.5, rounded to 102.
    SetValue(static_cast<int>(std::lround(static_cast<float>(from) + static_cast<float>(to - from) * f)));
    if (updateTable) RelayoutTableAbove(Object());
}
TweenWidth* TweenWidth::Begin(SceneObject* o, float d, int width) { return BeginFromCurrent<TweenWidth>(o, d, width); }

int TweenHeight::Value() const {
    // Without a widget the height reads as 0 and SetValue has no effect.
    auto* w = GetComponent<Widget>();
    return w ? w->Height() : 0;
}
void TweenHeight::SetValue(int height) {
    if (auto* w = GetComponent<Widget>()) w->SetHeight(height);
}
void TweenHeight::OnUpdate(float f, bool) {
    SetValue(static_cast<int>(std::lround(static_cast<float>(from) + static_cast<float>(to - from) * f)));
    if (updateTable) RelayoutTableAbove(Object());
}
TweenHeight* TweenHeight::Begin(SceneObject* o, float d, int height) { return BeginFromCurrent<TweenHeight>(o, d, height); }

// ---- between transforms ----
void TweenTransform::OnUpdate(float f, bool) {
    SceneObject* target = to.Get();
    // Without a destination the step changes nothing, but the base tween still runs on and
    // finishes.
    if (!target) return;
    auto& t = GetTransform();
    glm::vec3 p0, s0;
    glm::quat r0;
    // Both reference objects are read at each step, so the path follows them if they move.
    if (SceneObject* start = from.Get()) {
        p0 = start->GetTransform().Position();
        r0 = start->GetTransform().Rotation();
        s0 = start->GetTransform().LocalScale();
    } else {
        // Captured once, before the first write; reading it at each step would take the tween's
        // own output as the start. Later plays keep this start until Begin clears the flag.
        if (!_hasStart) {
            _hasStart = true;
            _startPosition = t.Position();
            _startRotation = t.Rotation();
            _startScale = t.LocalScale();
        }
        p0 = _startPosition;
        r0 = _startRotation;
        s0 = _startScale;
    }
    const auto& e = target->GetTransform();
    t.SetPosition(p0 + (e.Position() - p0) * f);
    // Slerp turns along the shorter arc. Position and rotation are in world space, while the scale
    // below is local.
    t.SetRotation(glm::slerp(r0, e.Rotation(), f));
    if (includeScale) t.SetLocalScale(s0 + (e.LocalScale() - s0) * f);
}

TweenTransform* TweenTransform::Begin(SceneObject* o, float d, SceneObject* fromObject, SceneObject* toObject) {
    TweenTransform* t = Tween::GetOrAdd<TweenTransform>(o);
    if (!t) return nullptr;
    t->from.Reset(fromObject);
    t->to.Reset(toObject);
    // Cleared before Tween::Begin, which may take the first step at once and must then capture the
    // present placement.
    t->_hasStart = false;
    Tween::Begin<TweenTransform>(o, d);
    return t;
}

} // namespace Platform
