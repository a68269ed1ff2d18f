/*
 * Keeps a button's pressed state and its picture in step: SetButtonPressed changes both together,
 * and Fields lists the sprite reference and the flag for reflection.
 */
#pragma once
// A two-state button: its sprite shows it pressed or up.

#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/widgets/SpriteWidget.h"

namespace QRN::KX {

class KX_SortButton : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_SortButton")
public:
    static constexpr const char* kSpritePressed = "Button_Down_v3";
    static constexpr const char* kSpriteUp = "Button_Up_v2";

    Platform::Ref<Platform::SpriteWidget> SpriteButton;
    bool IsPressed = false;

    void SetButtonPressed(bool pressed) {
        if (SpriteButton) SpriteButton->SetSpriteName(pressed ? kSpritePressed : kSpriteUp);
        // Stored even when no sprite is set; assigning IsPressed directly would leave the sprite
        // name as it was.
        IsPressed = pressed;
    }

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("SpriteButton", &KX_SortButton::SpriteButton), Field("IsPressed", &KX_SortButton::IsPressed));
    }
};

} // namespace QRN::KX
