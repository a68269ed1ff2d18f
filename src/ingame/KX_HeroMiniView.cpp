/*
 * Draws one hero's portrait from the hero's current state. Binding a model runs LoadModel, which
 * sets the pictures and then applies status and activation through the same methods the tracker
 * calls later. Both of those colour the portraits through SetMiniviewColor, so whichever runs last
 * decides the tint.
 */
#include "ingame/KX_HeroMiniView.h"

#include <string>

#include "content/KX_GameData.h"
#include "ingame/ViewLooks.h"

namespace QRN::KX {

using HeroStatus = KX_Hero::HeroStatus;

void KX_HeroMiniView::Awake() { ViewLooks::BindClick(ObjectPtr(), this, [this] { OnMiniViewButtonClicked(); }); }

bool KX_HeroMiniView::IsDamaged() const {
    const KX_Hero* hero = Hero();
    return hero && (hero->Status() == HeroStatus::Wounded || hero->Status() == HeroStatus::Incapacitated);
}

void KX_HeroMiniView::SetMiniviewColor(Platform::Widget* portrait, Platform::Widget* border, bool isActivated) {
    if (!portrait || !border) return;
    const KX_Hero* hero = Hero();
    // Withdrawn outranks everything else: neither the activation tint nor the damage border is
    // applied.
    if (hero && hero->Status() == HeroStatus::Withdrawn) {
        portrait->SetColor(Disabled);
        border->SetColor(DarkGrey);
        return;
    }
    portrait->SetColor(isActivated ? LightBlue : ViewLooks::kWhite);
    border->SetColor(IsDamaged() ? DarkRed : DarkGrey);
}

void KX_HeroMiniView::SetActivationStatus(bool primaryActivated, bool secondaryActivated) {
    const KX_Hero* hero = Hero();
    if (!hero) return;
    // Used and remaining are added so that the token stays visible as activations are spent: 2 + 0
    // and 1 + 1 both show it, 1 + 0 hides it.
    ViewLooks::SetActive(SecondToken, hero->RemainingActivation() + hero->ActivationsUsed() > 1);
    SetMiniviewColor(Image.Get(), SpriteBorder.Get(), primaryActivated);
    SetMiniviewColor(ImageSecondHero.Get(), SpriteSecondBorder.Get(), secondaryActivated);
}

// The argument is ignored, so the hero itself must be updated before this call or the old look is
// drawn again.
void KX_HeroMiniView::SetHeroStatus(KX_Hero::HeroStatus /*status*/) {
    const KX_Hero* hero = Hero();
    if (!hero) return;
    if (HeroWounds) {
        HeroWounds->SetActive(IsDamaged());
        SetMiniviewColor(Image.Get(), SpriteBorder.Get(), !hero->CanActivate());
        // The second portrait is repainted only while its token is shown. It looks used once all
        // heroes have activated this round or this hero has nothing left.
        if (SecondToken && SecondToken->ActiveSelf())
            SetMiniviewColor(ImageSecondHero.Get(), SpriteSecondBorder.Get(),
                             KX_GameData::HasAllHeroesActivatedOnceThisRound(false) || hero->RemainingActivation() == 0);
    }
    ViewLooks::SetActive(Incapicitated, hero->Status() == HeroStatus::Incapacitated);
}

void KX_HeroMiniView::SetHighlight(bool isHighlighted) {
    if (SpriteHighlight) SpriteHighlight->Object().SetActive(isHighlighted);
}

void KX_HeroMiniView::SetExtraHealth(int extraHealth) {
    // Zero hides both badge parts; 10 shows them with the text "+10".
    if (SpriteExtraHealth) SpriteExtraHealth->Object().SetActive(extraHealth > 0);
    if (LabelExtraHealth) {
        LabelExtraHealth->Object().SetActive(extraHealth > 0);
        LabelExtraHealth->SetText("+" + std::to_string(extraHealth));
    }
}

void KX_HeroMiniView::EnableHeroSpriteForSelection(bool enable) {
    const KX_Hero* hero = Hero();
    // A withdrawn hero keeps its disabled colour even if a script enables it for selection.
    if (!Image || (hero && hero->Status() == HeroStatus::Withdrawn)) return;
    Image->SetColor(enable ? ViewLooks::kWhite : ViewLooks::kGrey);
}

void KX_HeroMiniView::LoadModel() {
    const KX_Hero* hero = Hero();
    auto sprite = hero ? hero->ImageSmall() : nullptr;
    ViewLooks::ShowSprite(Image.Get(), sprite);
    ViewLooks::ShowSprite(ImageSecondHero.Get(), sprite);
    if (!hero) return;
    SetHeroStatus(hero->Status());
    // Comes after the status because it also decides whether the second token is visible, and it
    // colours both portraits even on a view without HeroWounds.
    SetActivationStatus(!hero->CanActivate(), KX_GameData::HasAllHeroesActivatedOnceThisRound(false));
}

} // namespace QRN::KX
