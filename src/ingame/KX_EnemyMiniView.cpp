#include "ingame/KX_EnemyMiniView.h"

#include <string>

#include "framework/QRNTools.h"
#include "ingame/ViewLooks.h"
#include "ui/MessageButtonController.h"

namespace QRN::KX {

void KX_EnemyMiniView::Awake() { ViewLooks::BindClick(ObjectPtr(), this, [this] { OnMiniViewButtonClicked(); }); }

void KX_EnemyMiniView::SetActivationStatus(bool isActivated) { ViewLooks::Tint(Image.Get(), isActivated ? LightRed : ViewLooks::kWhite); }

void KX_EnemyMiniView::SetHighlight(bool isHighlighted) {
    if (SpriteHighlight) SpriteHighlight->Object().SetActive(isHighlighted);
}

void KX_EnemyMiniView::UpdateRankColor() {
    if (!SpriteRank || !Model()) return;
    const Platform::Color color = Model()->GroupColor();
    // The colour's mark carries its letter as well, so the colour is never the only sign; a colour
    // without one tints the plain rank sprite.
    const std::string mark = Common::MessageButtonController::ColorSpriteName(color);
    SpriteRank->SetSpriteName(mark);
    SpriteRank->SetColor(mark.empty() ? color : ViewLooks::kWhite);
}

void KX_EnemyMiniView::LoadModel() {
    KX_EnemyGroup* group = Model();
    ViewLooks::ShowSprite(Image.Get(), group ? group->Icon() : nullptr);
    if (!group) return;
    // Shown once a group is tougher than its card; a refresh never takes the badge away again.
    if (SpriteEnemyHealth && (group->ExtraHealth() > 0 || group->IsUndefeatable())) {
        SpriteEnemyHealth->Object().SetActive(true);
        if (SpriteInfinity) SpriteInfinity->Object().SetActive(group->IsUndefeatable());
        if (LabelEnemyHealth) {
            LabelEnemyHealth->Object().SetActive(!group->IsUndefeatable());
            LabelEnemyHealth->SetText("+" + std::to_string(group->ExtraHealth()));
        }
    }
    UpdateRankColor();
}

Platform::Routine KX_EnemyMiniView::CoroutineTweenVisibility(bool isVisible) {
    Platform::Ref<Platform::Tween> tween(ScaleTween.Get());
    if (isVisible) Object().SetActive(true);
    if (tween) {
        if (isVisible)
            co_await Common::QRNTools::CoroutinePlayForward(tween);
        else
            co_await Common::QRNTools::CoroutinePlayReverse(tween);
    }
    if (!isVisible) Object().SetActive(false);
}

} // namespace QRN::KX
