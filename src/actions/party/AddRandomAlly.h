#pragma once
// The random ally award: an ally drawn by weight from the owned allies the party may still gain,
// granted at once and shown in the message dialog's ally roulette, which flips through the
// candidates' portraits and stops on the drawn one.

#include <string>
#include <vector>

#include "actions/story/DisplayMessageBase.h"
#include "content/KX_AllyModel.h"
#include "frontend/KX_AllyRoulette.h"

namespace QRN::KX::Actions {

class AddRandomAlly : public DisplayMessageBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.AddRandomAlly")
public:
    static constexpr const char* kReceiveKey = "UI_RANDOM_ALLY_RECEIVE";
    static constexpr const char* kUsesKey = "UI_RANDOM_ALLY_RECEIVE_2";
    static constexpr int kSwaps = 12;
    static constexpr float kSwapInterval = 0.12f;
    static constexpr float kFirstPortraitSeconds = 0.3f;
    static constexpr float kDrawnPortraitSeconds = 0.4f;
    static constexpr float kBeforeNameSeconds = 0.2f;

    Platform::FsmFloat NonUniqueWeight;
    Platform::FsmFloat UniqueWithEncounterWeight;
    Platform::FsmFloat UniqueWithoutEncounterWeight;
    bool AddToAssets = true;
    bool AddToMission = false;
    Platform::FsmBool InfiniteUse;
    Platform::FsmInt UseCount;
    Platform::FsmString ResultAllyName;

    // Forgets the bag only.
    void OnReset() override;
    std::string Validate() override;
    void PerformAction() override;
    virtual void OnHideFinished() { FinishAction(); }

    // The weighted bag of the last draw (emptied when its roulette ends).
    const std::vector<KX_AllyModel*>& EligibleAllies() const { return _eligibleAllies; }

    static auto Fields() {
        using Platform::Field;
        using A = AddRandomAlly;
        return std::tuple_cat(DisplayMessageBase::Fields(),
                              std::make_tuple(Field("NonUniqueWeight", &A::NonUniqueWeight), Field("UniqueWithEncounterWeight", &A::UniqueWithEncounterWeight),
                                              Field("UniqueWithoutEncounterWeight", &A::UniqueWithoutEncounterWeight),
                                              Field("AddToAssets", &A::AddToAssets), Field("AddToMission", &A::AddToMission),
                                              Field("InfiniteUse", &A::InfiniteUse), Field("UseCount", &A::UseCount),
                                              Field("ResultAllyName", &A::ResultAllyName)));
    }

private:
    // Fills the bag and draws from it; null when it is empty.
    KX_AllyModel* GetRandomAllyModel();
    void ShowMessage();
    Platform::Routine CoroutineRoulette(KX_AllyModel* drawn);

    std::vector<KX_AllyModel*> _eligibleAllies;
};

} // namespace QRN::KX::Actions
