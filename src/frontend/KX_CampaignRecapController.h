#pragma once
// The recap of a finished campaign: its name, credits, fame, missions won and lost.

#include "frontend/KX_RecapController.h"

namespace QRN::KX {

class KX_CampaignRecapController : public KX_RecapController {
    PLATFORM_TYPE_NAME("QRN.KX.KX_CampaignRecapController")
public:
    KX_CampaignRecapController() : KX_RecapController(false) {}

    Platform::Ref<Platform::Label> LabelCampaignName;
    Platform::Ref<Platform::Label> LabelTotalCredits;
    Platform::Ref<Platform::Label> LabelMissionsWon;
    Platform::Ref<Platform::Label> LabelMissionsLost;

    static auto Fields() {
        using Platform::Field;
        using C = KX_CampaignRecapController;
        return std::tuple_cat(CommonFields<C>(),
                              std::make_tuple(Field("LabelCampaignName", &C::LabelCampaignName), Field("LabelTotalCredits", &C::LabelTotalCredits),
                                              Field("LabelMissionsWon", &C::LabelMissionsWon), Field("LabelMissionsLost", &C::LabelMissionsLost)));
    }

protected:
    void FillRows(const KX_CampaignScore& score, std::vector<Platform::Ref<Platform::SceneObject>>& reveal) override;
    float RowDelay() const override { return 0.3f; }
    // A campaign recap says nothing of a score that is no high score.
    std::string OtherScoreLine(const KX_CampaignScore&) const override { return ""; }
};

} // namespace QRN::KX
