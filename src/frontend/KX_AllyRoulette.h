#pragma once
// The view inside the message dialog that presents a randomly granted ally: portrait with its
// border, a sliding name background and the name.

#include <string>

#include "platform/base/Ref.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/Tweens.h"

namespace QRN::KX {

class KX_AllyModel;

class KX_AllyRoulette : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_AllyRoulette")
public:
    static constexpr float kNameFadeSeconds = 0.5f;

    // Each may be absent.
    Platform::Ref<Platform::SpriteWidget> _spriteAlly;
    Platform::Ref<Platform::SpriteWidget> _spriteBorder;
    Platform::Ref<Platform::Label> _labelAllyName;
    Platform::Ref<Platform::TweenPosition> _tweenAllyNameBg;

    // Shows nothing: no name, no portrait or border, the name background hidden at its start.
    void Reset();
    // The model's icon, in a border of the elite or the normal ally colour.
    void SetAllyPortrait(KX_AllyModel* ally);
    void SetAllyName(const std::string& name);
    // Slides the name background in from its start and ends when it is in place (at once without one).
    Platform::Routine CoroutineAnimateNameBackground();
    // Sets the name and fades it in; returns at once.
    void FadeInAllyName(const std::string& name);

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("_spriteAlly", &KX_AllyRoulette::_spriteAlly), Field("_spriteBorder", &KX_AllyRoulette::_spriteBorder),
                               Field("_labelAllyName", &KX_AllyRoulette::_labelAllyName),
                               Field("_tweenAllyNameBg", &KX_AllyRoulette::_tweenAllyNameBg));
    }
};

} // namespace QRN::KX
