#pragma once
// The end-of-mission dialog: the result, the credits and fame won, the allies promoted or kept,
// the skill cards and the items awarded, revealed one row after another.

#include <string>
#include <vector>

#include "content/KX_AllyModel.h"
#include "content/KX_InventoryItemModel.h"
#include "ingame/KX_InventoryItemMiniView.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"
#include "platform/system/Color.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/Tweens.h"

namespace QRN::KX {

class KX_RewardDialog : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_RewardDialog")
public:
    Platform::Ref<Platform::TweenAlpha> MenuAlpha;
    Platform::Ref<Platform::TweenScale> MenuScale;
    Platform::Ref<Platform::SceneObject> InputBlocker;
    // [0] for a non-zero amount, [1] for zero.
    std::vector<Platform::Color> TextColors;
    // One view per awarded item; items beyond the views are not shown.
    std::vector<Platform::Ref<KX_InventoryItemMiniView>> ItemRewards;
    Platform::Ref<Platform::Grid> ItemRewardsGrid;
    Platform::Ref<Platform::Table> TablePromotionXP;
    Platform::Ref<Platform::Label> _labelResult;
    Platform::Ref<Platform::Label> _labelCreditsFound, _labelCreditsReward, _labelCreditsVictory, _labelCreditsTotal;
    Platform::Ref<Platform::Label> _labelFameEarned, _labelFameRoundBonus, _labelFameSurvivalBonus, _labelFameTotal;
    Platform::Ref<Platform::Label> _labelAllyPromotion;
    Platform::Ref<Platform::Label> _labelXPReceived;
    Platform::Ref<Platform::SpriteWidget> _spriteDarkening;

    // Fills the dialog and reveals it row by row.
    void Show(bool victory, const std::string& missionName, int credFound, int credReward, int credBonus, int fameEarned, int fameRound,
              int fameSurvival, int awardedXP, const std::vector<KX_InventoryItemModel*>& awardedItems,
              const std::vector<KX_AllyModel*>& promotedAllies);
    // The four credit rows; the total is the sum.
    void SetCreditsAmount(int creditsFound, int creditsReward, int creditsVictory);
    // The four fame rows; the total is the sum.
    void SetFameAmount(int fameEarned, int roundBonus, int survivalBonus);
    void SetLabelAmount(Platform::Label* label, const std::string& titleKey, int amount) const;
    // Bound to the dialog: it fades out while the party goes back to the world map. A tap once the
    // hide has begun is dropped.
    void OnDialogClicked();
    // The staged reveal: the dialog, then each element of the list in turn.
    Platform::Routine CoroutineShowWithAnimation(bool victory, std::vector<Platform::Ref<Platform::SceneObject>> elements);

    bool WasVictory() const { return _wasVictory; }
    bool IsRevealing() const { return _reveal.IsRunning(); }
    bool IsHiding() const { return _isHiding; }

    static auto Fields() {
        using Platform::Field;
        using D = KX_RewardDialog;
        return std::make_tuple(
            Field("MenuAlpha", &D::MenuAlpha), Field("MenuScale", &D::MenuScale), Field("InputBlocker", &D::InputBlocker),
            Field("TextColors", &D::TextColors), Field("ItemRewards", &D::ItemRewards), Field("ItemRewardsGrid", &D::ItemRewardsGrid),
            Field("TablePromotionXP", &D::TablePromotionXP), Field("_labelResult", &D::_labelResult),
            Field("_labelCreditsFound", &D::_labelCreditsFound), Field("_labelCreditsReward", &D::_labelCreditsReward),
            Field("_labelCreditsVictory", &D::_labelCreditsVictory), Field("_labelCreditsTotal", &D::_labelCreditsTotal),
            Field("_labelFameEarned", &D::_labelFameEarned), Field("_labelFameRoundBonus", &D::_labelFameRoundBonus),
            Field("_labelFameSurvivalBonus", &D::_labelFameSurvivalBonus), Field("_labelFameTotal", &D::_labelFameTotal),
            Field("_labelAllyPromotion", &D::_labelAllyPromotion), Field("_labelXPReceived", &D::_labelXPReceived),
            Field("_spriteDarkening", &D::_spriteDarkening));
    }

protected:
    // A tap anywhere on the dialog (the toolkit button on its object) is its one control.
    void Awake() override;

private:
    Platform::Routine CoroutineHideDialog();
    bool _wasVictory = false;
    bool _isHiding = false;
    Platform::RoutineHandle _reveal;
};

} // namespace QRN::KX
