#pragma once
// The world map's controller: the running campaign between missions (the missions offered, the
// completed and once-offered side missions, the allies that may not join, the won and lost
// counters, the side-mission difficulty) and the link to the campaign's script, which it starts,
// tells of each mission's end and waits for.

#include <optional>
#include <string>
#include <vector>

#include "content/KX_CampaignModel.h"
#include "content/KX_MissionModel.h"
#include "content/SerializedCampaign.h"
#include "framework/IYieldable.h"
#include "framework/SingletonBehaviour.h"
#include "frontend/KX_CampaignLocation.h"
#include "frontend/KX_CampaignTaskManager.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/object/RefCodec.h"
#include "platform/routine/Routine.h"

namespace QRN::KX {

class KX_Campaign : public Common::SingletonBehaviour<KX_Campaign>, public Common::IYieldable {
    PLATFORM_TYPE_NAME("QRN.KX.KX_Campaign")
public:
    using QuestDifficulty = SerializedCampaign::QuestDifficulty;

    static constexpr const char* EVENT_BEGIN_CAMPAIGN = "CAMPAIGN/BEGIN_CAMPAIGN";
    static constexpr const char* EVENT_ON_MISSION_FINISHED = "CAMPAIGN/ON_MISSION_FINISHED";
    static constexpr const char* VAR_LAST_MISSION_ID = "Campaign/LastMissionId";
    static constexpr const char* VAR_LAST_MISSION_VICTORY = "Campaign/LastMissionVictory";

    KX_CampaignModel* Model = nullptr;
    Platform::Ref<KX_CampaignTaskManager> TaskManager;
    // Each at most once.
    std::vector<KX_MissionModel*> CurrentMissions;
    // Filled from the loaded scenes on first use when empty.
    std::vector<Platform::Ref<KX_CampaignLocation>> AllLocations;
    std::vector<int> CompletedMissionIds;
    std::vector<int> SpawnedMissionIds;
    std::vector<int> RestrictedAllyIds;
    int MissionWon = 0;
    int MissionLost = 0;

    // Takes the machine of its object when none is configured, and resets at the end of the frame.
    void Initialize() override;
    void ImplReset();
    static void Reset();
    // From the title screen; resume = a saved campaign.
    void StartCampaign(bool resume);
    // The campaign's reserved allies become restricted.
    void InitCampaignData();
    // Back to the title screen; the result is not used.
    static void EndCampaign(bool victory);
    // Empties the offer before the world map is left for a mission.
    void ClearMissionsAndTasks();
    // Basic, and writes ignored, without a campaign object.
    static QuestDifficulty CurrentQuestDifficulty();
    static void SetCurrentQuestDifficulty(QuestDifficulty difficulty);

    KX_CampaignLocation* GetLocation(const KX_CampaignLocationModel* locationModel);
    // The first current mission there, else the first current task's model there.
    const ICampaignActivity* GetFirstActivityAtLocation(const KX_CampaignLocation* location) const;
    void SetMissionEnabled(KX_MissionModel* mission, bool isEnabled);
    // The one reused list: owned side missions (less completed ones), shuffled, never-offered ones
    // first when sorted. Null before the first reset.
    std::vector<KX_MissionModel*>* GetEligibleSideQuestPool(bool excludeCompleted, bool sortByAppearance);
    // Mission priorities are not used.
    void SetMissionPriority(KX_MissionModel* /*model*/, int /*priority*/) {}
    // Tells the campaign machine a mission has ended and waits until its script is done.
    Platform::Routine CoroutineFinishMission(KX_MissionModel* model, bool wasVictory);
    // Not offered before comes first: negative, 0 or positive.
    int CompareSideMissions(const KX_MissionModel* lhs, const KX_MissionModel* rhs) const;

    Platform::StateMachineComponent* CampaignMachine() const { return _fsmCampaign.Get(); }

    // ---- IYieldable ----
    bool IsProcessing() const override;
    int ProcessingState() const override { return _processingState; }
    void SetProcessingState(int state) override { _processingState = state; }

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("_fsmCampaign", &KX_Campaign::_fsmCampaign));
    }

private:
    Platform::Routine ImplInitialize();
    bool IsSpawned(const KX_MissionModel* mission) const;

    QuestDifficulty _currentQuestDifficulty = QuestDifficulty::Basic;
    Platform::Ref<Platform::StateMachineComponent> _fsmCampaign;
    std::optional<std::vector<KX_MissionModel*>> _eligibleSideMissionPool;
    int _processingState = 0;
};

} // namespace QRN::KX
