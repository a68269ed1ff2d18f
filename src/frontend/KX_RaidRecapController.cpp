/*
 * Turns a campaign score into the text of the raid recap and queues its rows for the staged
 * reveal. The medal tier is worked out once from the fame and then drives the tier label, the
 * sprite and the next-tier line. Campaign and difficulty come from the current game's record, and
 * there is a fallback for each when that is missing.
 */
#include "frontend/KX_RaidRecapController.h"

#include "content/KX_GameData.h"
#include "engine/FameHelper.h"
#include "platform/object/SceneObject.h"

namespace QRN::KX {

void KX_RaidRecapController::FillRows(const KX_CampaignScore& score, std::vector<Platform::Ref<Platform::SceneObject>>& reveal) {
    KX_GameSerializer* game = KX_GameData::Game();
    const SerializedGame* record = game ? game->SerializedGame.get() : nullptr;
    const KX_CampaignModel* campaign = record ? record->Campaign : nullptr;
    if (Platform::Label* name = LabelMissionName.Get()) {
        // Without a record the difficulty is empty, so the line ends after the dash.
        const std::string difficulty = record ? Platform::EnumName(static_cast<CampaignDifficulty>(record->CampaignDifficulty)) : "";
        name->SetText(Text(score.CampaignNameKey) + " - " + difficulty);
    }
    if (Platform::Label* fame = LabelRaidFame.Get()) fame->SetText(Format("UI_RAID_FAME", {std::to_string(score.TotalFame)}));
    // The campaign decides the tier from the total fame; the tier stored in the score serves only
    // when there is no campaign.
    const Fame tier = campaign ? campaign->GetFameTier(score.TotalFame) : static_cast<Fame>(score.RaidTier);
    if (Platform::Label* label = LabelRaidTier.Get()) label->SetText(Format("UI_RAID_TIER_RESULT", {Text(FameHelper::GetKey(tier))}));
    if (Platform::SpriteWidget* sprite = SpriteRaidTier.Get()) sprite->SetSpriteName(FameHelper::GetTierName(tier));
    if (Platform::Label* next = LabelNextRaidTier.Get()) {
        // Platinum is treated as the top tier: the line is hidden, and the same test keeps it out
        // of the reveal below.
        const bool shown = tier != Fame::Platinum;
        next->Object().SetActive(shown);
        if (shown) {
            const Fame nextTier = FameHelper::GetNextFameTier(tier);
            // The threshold itself is shown, not the gap to it; 0 stands in without a campaign.
            const int threshold = campaign ? campaign->GetFameFromRaidTier(nextTier) : 0;
            next->SetText(Format("UI_NEXT_RAID_TIER", {Text(FameHelper::GetKey(nextTier)), std::to_string(threshold)}));
        }
    }
    SetLabelAmount(LabelObjectiveBase.Get(), "UI_OBJECTIVES_BASE", score.RaidObjectivesBase);
    SetLabelAmount(LabelObjectiveBonus.Get(), "UI_OBJECTIVES_BONUS", score.RaidObjectivesBonus);
    SetLabelAmount(LabelEnemies.Get(), "UI_ENEMIES", score.RaidEnemies);
    SetLabelAmount(LabelPenalties.Get(), "UI_PENALTIES", score.RaidPenalties);
    SetLabelAmount(LabelTotalFame.Get(), "UI_TOTAL_FAME", score.TotalFame);
    // The raid-fame line is not part of the reveal; the next-tier line only when it shows.
    for (Platform::SceneObject* row : {RevealElement(LabelNewHighscore), RevealElement(LabelMissionName), RevealElement(LabelObjectiveBase),
                                       RevealElement(LabelObjectiveBonus), RevealElement(LabelEnemies), RevealElement(LabelPenalties),
                                       RevealElement(LabelTotalFame), RevealElement(SpriteRaidTier), RevealElement(LabelRaidTier)})
        if (row) reveal.emplace_back(row);
    if (tier != Fame::Platinum)
        if (Platform::SceneObject* next = RevealElement(LabelNextRaidTier)) reveal.emplace_back(next);
}

// The base's Show asks for this line only when the score neither beats nor ties the stored one.
std::string KX_RaidRecapController::OtherScoreLine(const KX_CampaignScore& score) const {
    return Format("UI_HIGH_FAME_SCORE", {std::to_string(score.GetHighScore())});
}

} // namespace QRN::KX
