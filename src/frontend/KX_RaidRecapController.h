/*
 * Adds the raid rows to the shared recap dialog: the base class records the score, opens and
 * closes the dialog, and calls the overrides here for the rows, their pace and the plain
 * high-score line.
 */
#pragma once
// The recap of a finished raid: name and difficulty, fame, the medal reached and what the next one
// needs, and the four raid scores.

#include "frontend/KX_RecapController.h"
#include "platform/widgets/SpriteWidget.h"

namespace QRN::KX {

class KX_RaidRecapController : public KX_RecapController {
    PLATFORM_TYPE_NAME("QRN.KX.KX_RaidRecapController")
public:
    // True marks the score as a raid one; CompileStats hands the flag to KX_CampaignScore.
    KX_RaidRecapController() : KX_RecapController(true) {}

    Platform::Ref<Platform::Label> LabelMissionName;
    Platform::Ref<Platform::Label> LabelRaidFame;
    Platform::Ref<Platform::Label> LabelObjectiveBase;
    Platform::Ref<Platform::Label> LabelObjectiveBonus;
    Platform::Ref<Platform::Label> LabelEnemies;
    Platform::Ref<Platform::Label> LabelPenalties;
    Platform::Ref<Platform::Label> LabelRaidTier;
    // Inactive at Platinum, where no further tier is named.
    Platform::Ref<Platform::Label> LabelNextRaidTier;
    Platform::Ref<Platform::SpriteWidget> SpriteRaidTier;

    static auto Fields() {
        using Platform::Field;
        using C = KX_RaidRecapController;
        // The base's shared references come first, then the ones declared here.
        return std::tuple_cat(
            CommonFields<C>(),
            std::make_tuple(Field("LabelMissionName", &C::LabelMissionName), Field("LabelRaidFame", &C::LabelRaidFame),
                            Field("LabelObjectiveBase", &C::LabelObjectiveBase), Field("LabelObjectiveBonus", &C::LabelObjectiveBonus),
                            Field("LabelEnemies", &C::LabelEnemies), Field("LabelPenalties", &C::LabelPenalties),
                            Field("LabelRaidTier", &C::LabelRaidTier), Field("LabelNextRaidTier", &C::LabelNextRaidTier),
                            Field("SpriteRaidTier", &C::SpriteRaidTier)));
    }

protected:
    void FillRows(const KX_CampaignScore& score, std::vector<Platform::Ref<Platform::SceneObject>>& reveal) override;
    // With all nine fixed rows and the next-tier line present, ten pauses make 10 x 0.25 = 2.5.
    float RowDelay() const override { return 0.25f; }
    // Names the stored high score.
    std::string OtherScoreLine(const KX_CampaignScore& score) const override;
};

} // namespace QRN::KX
