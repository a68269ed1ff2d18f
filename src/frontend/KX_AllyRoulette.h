#pragma once
// The view inside the message dialog that presents a randomly granted ally: portrait with its
// border, a sliding name background and the name.

#include "platform/base/Ref.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/Tweens.h"

namespace QRN::KX {

class KX_AllyRoulette : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_AllyRoulette")
public:
    // Each may be absent.
    Platform::Ref<Platform::SpriteWidget> _spriteAlly;
    Platform::Ref<Platform::SpriteWidget> _spriteBorder;
    Platform::Ref<Platform::Label> _labelAllyName;
    Platform::Ref<Platform::TweenPosition> _tweenAllyNameBg;

    // Shows nothing: no name, no portrait or border, the name background hidden at its start.
    void Reset();

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("_spriteAlly", &KX_AllyRoulette::_spriteAlly), Field("_spriteBorder", &KX_AllyRoulette::_spriteBorder),
                               Field("_labelAllyName", &KX_AllyRoulette::_labelAllyName),
                               Field("_tweenAllyNameBg", &KX_AllyRoulette::_tweenAllyNameBg));
    }
};

} // namespace QRN::KX
