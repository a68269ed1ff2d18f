/*
 * Writes a campaign's score into the recap's labels and appends the matching elements to the list
 * of things to reveal.
 */
#include "frontend/KX_CampaignRecapController.h"

namespace QRN::KX {

void KX_CampaignRecapController::FillRows(const KX_CampaignScore& score, std::vector<Platform::Ref<Platform::SceneObject>>& reveal) {
    if (Platform::Label* name = LabelCampaignName.Get()) name->SetText(Text(score.CampaignNameKey));
    SetLabelAmount(LabelTotalCredits.Get(), "UI_CREDITS_TOTAL", score.TotalCredits);
    SetLabelAmount(LabelTotalFame.Get(), "UI_FAME_TOTAL", score.TotalFame);
    SetLabelAmount(LabelMissionsWon.Get(), "UI_MISSIONS_WON", score.MissionWin);
    SetLabelAmount(LabelMissionsLost.Get(), "UI_MISSIONS_LOST", score.MissionLoss);
    // The order here is the order in which the elements enter the list. A null element is left
    // out, so fewer than six may be added. The high score label is listed too, though its text is
    // not set here.
    for (Platform::SceneObject* row : {RevealElement(LabelCampaignName), RevealElement(LabelTotalCredits), RevealElement(LabelTotalFame),
                                       RevealElement(LabelMissionsWon), RevealElement(LabelMissionsLost), RevealElement(LabelNewHighscore)})
        if (row) reveal.emplace_back(row);
}

} // namespace QRN::KX
