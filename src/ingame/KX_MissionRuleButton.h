#pragma once
// One icon of the mission rule bar: the rule's picture, slid in and out by its tween.

#include "content/KX_MissionRuleModel.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/Tweens.h"

namespace QRN::KX {

class KX_MissionRuleButton : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_MissionRuleButton")
public:
    int Index = 0;
    // Forward slides the icon in, reverse out.
    Platform::Ref<Platform::TweenPosition> TweenVisible;
    // Raises the icon while it is selected.
    Platform::Ref<Platform::TweenHeight> TweenSelected;
    Platform::Ref<Platform::SpriteWidget> SpriteImage;
    // The two glows of a selected icon.
    Platform::Ref<Platform::TweenColor> TweenColorGlow1;
    Platform::Ref<Platform::TweenColor> TweenColorGlow2;
    // The rule shown; none for an empty slot (which is inactive).
    KX_MissionRuleModel* Model = nullptr;

    void SetRule(KX_MissionRuleModel* model);
    void ClearRule();
    // The slid-out look.
    void ResetButtonVisual();

    static auto Fields() {
        using B = KX_MissionRuleButton;
        using Platform::Field;
        return std::make_tuple(Field("Index", &B::Index), Field("TweenVisible", &B::TweenVisible), Field("TweenSelected", &B::TweenSelected),
                               Field("SpriteImage", &B::SpriteImage), Field("TweenColorGlow1", &B::TweenColorGlow1),
                               Field("TweenColorGlow2", &B::TweenColorGlow2));
    }
};

} // namespace QRN::KX
