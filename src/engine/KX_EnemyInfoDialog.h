#pragma once
// The enemy info dialog: one group's full name, its instructions and its surge priority, opened
// from the activation card and from the enemy tracker.

#include "engine/KX_EnemyGroup.h"
#include "platform/base/Ref.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/widgets/WidgetCollider.h"
#include "platform/widgets/SpriteWidget.h"
#include "ui/UILocalizationPacket.h"
#include "ui/UITweenShowHide.h"

namespace QRN::KX {

class KX_EnemyGroup;

class KX_EnemyInfoDialog : public Common::UITweenShowHide {
    PLATFORM_TYPE_NAME("QRN.KX.KX_EnemyInfoDialog")
public:
    // The group's plural name with its colour word, its type's instructions for its side and its
    // surge priority; null changes nothing.
    void Load(KX_EnemyGroup* enemyGroup);
    // Shows or hides the picture of the manual-activation offer.
    void SetManualActivation(bool canAddUnit);
    // Closes the dialog when it is open on that group (on any group for null).
    void CloseFor(const KX_EnemyGroup* group, bool tween);

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("Tweener", &KX_EnemyInfoDialog::Tweener),
                               Field("_labelInformation", &KX_EnemyInfoDialog::_labelInformation),
                               Field("_labelTitle", &KX_EnemyInfoDialog::_labelTitle),
                               Field("_collider", &KX_EnemyInfoDialog::_collider),
                               Field("_spriteManualActivation", &KX_EnemyInfoDialog::_spriteManualActivation),
                               Field("_labelSurgePriority", &KX_EnemyInfoDialog::_labelSurgePriority));
    }

    // Configured parts; each may be missing.
    Platform::Ref<Common::UILocalizationPacket> _labelInformation;
    Platform::Ref<Common::UILocalizationPacket> _labelTitle;
    // The dialog's tap area: it closes the dialog, so it takes taps only while the dialog shows.
    Platform::Ref<Platform::WidgetCollider> _collider;
    Platform::Ref<Platform::SpriteWidget> _spriteManualActivation;
    Platform::Ref<Common::UILocalizationPacket> _labelSurgePriority;

protected:
    // The group last loaded.
    Platform::Ref<KX_EnemyGroup> _shownGroup;

    // A tap on the dialog's tap area closes it.
    void Awake() override;
    void OnVisibilityChangeFinished(bool isVisible) override;
};

} // namespace QRN::KX
