#pragma once
// An enemy group's view in the enemy tracker: the group's icon, its activated tint, highlight,
// rank colour and health badge (extra health, or the undefeatable mark); it scales in and out.

#include "engine/KX_EnemyGroup.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Tweens.h"
#include "ui/MiniViewBase.h"

namespace QRN::KX {

class KX_EnemyMiniView : public Common::MiniViewBase<KX_EnemyGroup> {
    PLATFORM_TYPE_NAME("QRN.KX.KX_EnemyMiniView")
public:
    Platform::Ref<Platform::SpriteWidget> SpriteHighlight;
    Platform::Ref<Platform::SpriteWidget> SpriteEnemyHealth;
    Platform::Ref<Platform::Label> LabelEnemyHealth;
    Platform::Ref<Platform::SpriteWidget> SpriteInfinity;
    Platform::Ref<Platform::SpriteWidget> SpriteRank;
    Platform::Ref<Platform::TweenScale> ScaleTween;

    // The icon light red while the group has activated.
    void SetActivationStatus(bool isActivated);
    void SetHighlight(bool isHighlighted);
    void UpdateRankColor();
    Platform::Routine CoroutineTweenVisibility(bool isVisible) override;

    static auto Fields() {
        using V = KX_EnemyMiniView;
        using Platform::Field;
        return std::make_tuple(Field("Image", &V::Image), Field("SpriteHighlight", &V::SpriteHighlight), Field("SpriteEnemyHealth", &V::SpriteEnemyHealth),
                               Field("LabelEnemyHealth", &V::LabelEnemyHealth), Field("SpriteInfinity", &V::SpriteInfinity),
                               Field("SpriteRank", &V::SpriteRank), Field("ScaleTween", &V::ScaleTween));
    }

protected:
    void Awake() override;
    void LoadModel() override;
};

} // namespace QRN::KX
