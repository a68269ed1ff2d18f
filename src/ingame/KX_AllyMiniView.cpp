/*
 * Draws one ally's portrait from its model: picture, name, tints, highlight and use count.
 * LoadModel also copes with a null ally by clearing picture and name, while the status and
 * use-count methods then leave the widgets as they are.
 */
#include "ingame/KX_AllyMiniView.h"

#include <string>

#include "ingame/ViewLooks.h"

namespace QRN::KX {

void KX_AllyMiniView::Awake() { ViewLooks::BindClick(ObjectPtr(), this, [this] { OnMiniViewButtonClicked(); }); }

void KX_AllyMiniView::SetActivationStatus(bool activation) {
    const KX_Ally* ally = Model();
    if (!ally) return;
    ViewLooks::Tint(Image.Get(), activation ? LightBlue : ViewLooks::kWhite);
    // An ally without model data gets the grey border, like one that is not elite.
    ViewLooks::Tint(SpriteBorder.Get(), ally->Model() && ally->Model()->IsElite ? EnemyRed : MildGrey);
}

void KX_AllyMiniView::SetIsHighlighted(bool isHighlighted) {
    if (SpriteHighlight) SpriteHighlight->Object().SetActive(isHighlighted);
}

void KX_AllyMiniView::EnableAllySpriteForSelection(bool enable) { ViewLooks::Tint(Image.Get(), enable ? ViewLooks::kWhite : ViewLooks::kGrey); }

void KX_AllyMiniView::ShowUseCount(bool showUseCount) {
    const KX_Ally* ally = Model();
    if (!ally) return;
    // A use count of -1 means unlimited: the infinity sprite replaces the number, so "-1" is not
    // displayed.
    const bool unlimited = ally->UseCount() == -1;
    if (LabelUseCount) {
        LabelUseCount->Object().SetActive(showUseCount && !unlimited);
        LabelUseCount->SetText(std::to_string(ally->UseCount()));
    }
    if (SpriteInfiniteUse) SpriteInfiniteUse->Object().SetActive(showUseCount && unlimited);
}

void KX_AllyMiniView::LoadModel() {
    const KX_Ally* ally = Model();
    ViewLooks::ShowSprite(Image.Get(), ally ? ally->ImageSmall() : nullptr);
    // One activation used is enough for the light blue tint.
    if (ally) SetActivationStatus(ally->ActivationsUsed() > 0);
    if (LabelAllyName) LabelAllyName->SetText(ally ? ally->Name() : std::string());
}

} // namespace QRN::KX
