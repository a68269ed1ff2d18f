/*
 * Turns pointer events into one of four looks on a target object and runs the click listeners. The
 * hover, press, drag and enable handlers pick a state and hand it to SetState, which stores it and
 * lets ApplyLook set the target's colour and sprite. A toggle keeps an on/off value instead, shows
 * or hides an object by it and, in a group, switches the others off before its own listeners run.
 * Both publish the running instance in a static pointer during their callbacks.
 */
#include "platform/widgets/Button.h"

#include "platform/object/SceneObject.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/WidgetCollider.h"
#include "platform/world/Runtime.h"

namespace Platform {

bool Button::IsButtonEnabled() const {
    if (!Enabled()) return false;
    auto* c = GetComponent<WidgetCollider>();
    return !c || c->Enabled();
}

void Button::SetButtonEnabled(bool enabled) {
    // With a collider only the collider is switched and the component keeps its own flag;
    // IsButtonEnabled reads both.
    if (auto* c = GetComponent<WidgetCollider>()) c->SetEnabled(enabled);
    else SetEnabled(enabled);
    // Comes after the switch, so that the disabled look remains even if OnDisable has just chosen
    // the normal one.
    SetState(enabled ? ButtonState::Normal : ButtonState::Disabled, true);
}

const Color& Button::StateColor(ButtonState state) const {
    switch (state) {
    case ButtonState::Hover: return _hover;
    case ButtonState::Pressed: return _pressed;
    case ButtonState::Disabled: return _disabledColor;
    default: return _defaultColor;
    }
}

void Button::SetStateColor(ButtonState state, const Color& color) {
    switch (state) {
    case ButtonState::Hover: _hover = color; break;
    case ButtonState::Pressed: _pressed = color; break;
    case ButtonState::Disabled: _disabledColor = color; break;
    default: _defaultColor = color; break;
    }
    // A colour for another state is only stored; it shows when that state is next applied.
    if (state == _state) ApplyLook(_state);
}

void Button::SetNormalSprite(std::string sprite) {
    _normalSprite = std::move(sprite);
    if (_state == ButtonState::Normal) ApplyLook(_state);
}

void Button::SetState(ButtonState state, bool) {
    _state = state;
    ApplyLook(state);
}

void Button::ApplyLook(ButtonState state) {
    SceneObject* target = TweenTarget();
    if (!target) return;
    if (auto* w = target->GetComponent<Widget>()) w->SetColor(StateColor(state));
    if (auto* s = target->GetComponent<SpriteWidget>()) {
        // A state without a sprite of its own falls back to the normal one; if that is empty too,
        // the target keeps the sprite it is showing.
        const std::string* name = &_normalSprite;
        if (state == ButtonState::Hover && !_hoverSprite.empty()) name = &_hoverSprite;
        if (state == ButtonState::Pressed && !_pressedSprite.empty()) name = &_pressedSprite;
        if (state == ButtonState::Disabled && !_disabledSprite.empty()) name = &_disabledSprite;
        if (!name->empty()) s->SetSpriteName(*name);
    }
}

void Button::Awake() {
    // The normal look is what the target shows when the button is made (unless configured).
    if (SceneObject* target = TweenTarget()) {
        if (auto* w = target->GetComponent<Widget>()) _defaultColor = w->GetColor();
        if (auto* s = target->GetComponent<SpriteWidget>(); s && _normalSprite.empty()) _normalSprite = s->SpriteName();
    }
}

void Button::OnEnable() { SetState(IsButtonEnabled() ? (_hovered ? ButtonState::Hover : ButtonState::Normal) : ButtonState::Disabled, true); }

void Button::OnDisable() { SetState(ButtonState::Normal, true); }

void Button::OnHover(bool isOver) {
    // Stored even while the button is disabled, so that OnEnable and a later release can choose
    // between the hover and normal looks.
    _hovered = isOver;
    if (!IsButtonEnabled()) return;
    SetState(isOver ? ButtonState::Hover : ButtonState::Normal, false);
}

void Button::OnPress(bool isPressed) {
    if (!IsButtonEnabled()) return;
    if (isPressed) SetState(ButtonState::Pressed, false);
    else SetState(_hovered ? ButtonState::Hover : ButtonState::Normal, false);
}

void Button::OnDragStart() {
    if (IsButtonEnabled() && !_dragHighlight) SetState(ButtonState::Normal, false);
}

void Button::OnClick() {
    if (!IsButtonEnabled()) return;
    // A listener may click another button; restoring the outer one makes Current() answer this
    // button again for the listeners that follow.
    Button* outer = s_current;
    s_current = this;
    onClick.Invoke();
    s_current = outer;
}

// ---- toggle ----

void Toggle::Awake() {
    // Set directly rather than through SetValue, so the starting value raises no onChange and
    // switches off no other toggle.
    _value = _startsActive;
    ApplyLook();
}

void Toggle::ApplyLook() {
    if (SceneObject* s = _activeSprite.Get()) s->SetActive(_value);
}

void Toggle::SetValue(bool value) {
    if (value == _value) return;
    // Stored before any listener runs: the others' onChange already sees this toggle on, and
    // setting the same value again from a listener returns at once.
    _value = value;
    // Group 0 means no group. Switching off never enters this branch, so the nested
    // SetValue(false) calls do not search the group again.
    if (_value && _group != 0)
        if (Runtime* rt = Runtime::Current())
            for (Toggle* other : rt->FindObjectsOfType<Toggle>(true))
                if (other != this && other->_group == _group && other->_value) other->SetValue(false);
    ApplyLook();
    Toggle* outer = s_current;
    s_current = this;
    onChange.Invoke(_value);
    s_current = outer;
}

void Toggle::OnClick() {
    // This guards clicks only; SetValue(false) from code can still leave a group with none on.
    if (_group != 0 && _value && !_optionCanBeNone) return;
    SetValue(!_value);
}

} // namespace Platform
