#pragma once
// Buttons and toggles. A button's looks (colour and sprite of its tween target) follow its state:
// normal, hover, pressed, disabled. SetState is the hook subclasses override to gate or restyle
// state changes. Clicks call the click list while the button is enabled.

#include <string>

#include "platform/base/Delegate.h"
#include "platform/object/RefCodec.h"
#include "platform/widgets/PointerEvents.h"
#include "platform/widgets/Widget.h"

namespace Platform {

enum class ButtonState { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

class Button : public Component, public PointerHandler {
    PLATFORM_TYPE_NAME("Platform.Widgets.Button")
public:
    static auto Fields() {
        return std::make_tuple(
            Field("tweenTarget", &Button::_tweenTarget), Field("hover", &Button::_hover), Field("pressed", &Button::_pressed),
            Field("disabledColor", &Button::_disabledColor), Field("normalSprite", &Button::_normalSprite),
            Field("hoverSprite", &Button::_hoverSprite), Field("pressedSprite", &Button::_pressedSprite),
            Field("disabledSprite", &Button::_disabledSprite), Field("dragHighlight", &Button::_dragHighlight));
    }
    Delegate<> onClick;
    // The button whose click list is running (null otherwise).
    static Button* Current() { return s_current; }

    // Enabled: accepts clicks (its collider is on) and shows its normal look.
    bool IsButtonEnabled() const;
    void SetButtonEnabled(bool enabled);
    ButtonState State() const { return _state; }
    // Changes the look to `state`. Overridable: a subclass may refuse a change or add its own.
    virtual void SetState(ButtonState state, bool immediate);

    SceneObject* TweenTarget() const { return _tweenTarget.Get() ? _tweenTarget.Get() : ObjectPtr(); }
    void SetTweenTarget(SceneObject* target) { _tweenTarget.Reset(target); }
    const Color& StateColor(ButtonState state) const;
    void SetStateColor(ButtonState state, const Color& color);
    const std::string& NormalSprite() const { return _normalSprite; }
    // Also shows it now when the button is in its normal state.
    void SetNormalSprite(std::string sprite);

    void OnHover(bool isOver) override;
    void OnPress(bool isPressed) override;
    void OnClick() override;
    void OnDragStart() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Looks applied for a state: the colour, and the sprite when one is set for it.
    void ApplyLook(ButtonState state);

    Ref<SceneObject> _tweenTarget;
    Color _defaultColor{}; // read from the target when the button is made
    // Dark enough in every state for a light caption to keep its contrast on the button.
    Color _hover{0.36f, 0.42f, 0.58f, 1};
    Color _pressed{0.28f, 0.33f, 0.46f, 1};
    Color _disabledColor{0.3f, 0.3f, 0.3f, 1};
    std::string _normalSprite;
    std::string _hoverSprite;
    std::string _pressedSprite;
    std::string _disabledSprite;
    bool _dragHighlight = false;

private:
    ButtonState _state = ButtonState::Normal;
    bool _hovered = false;
    static inline Button* s_current = nullptr;
};

class Toggle : public Component, public PointerHandler {
    PLATFORM_TYPE_NAME("Platform.Widgets.Toggle")
public:
    static auto Fields() {
        return std::make_tuple(Field("startsActive", &Toggle::_startsActive), Field("group", &Toggle::_group),
                               Field("optionCanBeNone", &Toggle::_optionCanBeNone), Field("activeSprite", &Toggle::_activeSprite));
    }
    Delegate<bool> onChange;
    static Toggle* Current() { return s_current; }

    bool Value() const { return _value; }
    // Raises onChange when the value changes (also when set from code). In a group, switching one
    // on switches the others off; a group's last "on" cannot be switched off by a click.
    void SetValue(bool value);
    int Group() const { return _group; }
    void OnClick() override;

protected:
    void Awake() override;

private:
    void ApplyLook();
    bool _value = false;
    bool _startsActive = false;
    int _group = 0;
    bool _optionCanBeNone = false;
    Ref<SceneObject> _activeSprite; // shown while on
    static inline Toggle* s_current = nullptr;
};

} // namespace Platform
