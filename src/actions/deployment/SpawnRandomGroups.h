#pragma once
// Spends the mission's threat budget on enemy groups: picks a spawn point (a fixed one or one
// drawn from a list), draws owned group models by threat weight, reveals each new group with the
// roulette sequence, asks how many figures of a group in play stand on the board to reinforce it,
// and finally writes the unspent budget back to "Threat". An entry is a chain of dialog
// callbacks; the action finishes when nothing more fits.

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "actions/ActionSupport.h"
#include "actions/deployment/GroupColorChoice.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/KX_EnemySpawnPoint.h"
#include "platform/base/Ref.h"
#include "platform/fsm/FsmFields.h"
#include "platform/fsm/FsmStateAction.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"
#include "platform/system/Color.h"
#include "ui/GameViewHighlight.h"
#include "ui/KX_LocalizationPacket.h"
#include "ui/MessagePopupTypes.h"

namespace QRN::Common {
class MessagePopup;
}

namespace QRN::KX::Actions {

class SpawnRandomGroups : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.SpawnRandomGroups")
public:
    static constexpr const char* kNoSpawnPoints = "No spawn points associated with this action!";
    static constexpr const char* kNoSpawnPoint = "No spawn point associated with this action!";
    static constexpr const char* kNoGroupForId = "Unable to find enemy group for id";
    static constexpr const char* kNoGroupSelected = "Something wrong happened, no group ID was selected.";
    static constexpr const char* kNegativeDefaultThreat = "Default Threat can not be negative.";
    static constexpr const char* kNegativeSpawningLimit = "Spawning limit can not be negative.";
    static constexpr const char* kNewDeploymentKey = "UI_SPAWN_GROUP_FORMAT";
    static constexpr const char* kReinforcementKey = "UI_REINFORCE_GROUP_FORMAT";
    static constexpr const char* kReinforcementPromptKey = "UI_ASK_FOR_REINFORCEMENT_MESSAGE";

    // Shown before the first deployment; an empty key shows none.
    KX_LocalizationPacket Message;
    Platform::FsmBool IncludeCampaignThreat{true};
    Platform::FsmBool OverrideSpawnPointThreat;
    Platform::FsmInt DefaultThreat;
    Platform::FsmBool IgnoreQuestBlacklist;
    Platform::FsmBool SpendAsMuchThreatAsPossible;
    Platform::FsmBool ExcludeReinforcement;
    // Most new groups per entry; 0 or less: no limit. Reinforcements do not count.
    Platform::FsmInt SpawningLimit;
    Platform::FsmObject SpawnPoint;
    bool RandomSpawnPoints = false;
    std::vector<Platform::FsmObject> SpawnPoints;
    Common::PopupOptions::PopupCenterOn MessageLocation = Common::PopupOptions::PopupCenterOn::OutsideIcon;
    bool FocusCamera = true;
    bool AddToLog = false;

    void OnReset() override;
    void OnEnter() override;
    void OnExit() override;
    std::string Validate() override;

    static auto Fields() {
        using Platform::Field;
        using A = SpawnRandomGroups;
        return std::make_tuple(Field("Message", &A::Message), Field("IncludeCampaignThreat", &A::IncludeCampaignThreat),
                               Field("OverrideSpawnPointThreat", &A::OverrideSpawnPointThreat), Field("DefaultThreat", &A::DefaultThreat),
                               Field("IgnoreQuestBlacklist", &A::IgnoreQuestBlacklist),
                               Field("SpendAsMuchThreatAsPossible", &A::SpendAsMuchThreatAsPossible),
                               Field("ExcludeReinforcement", &A::ExcludeReinforcement), Field("SpawningLimit", &A::SpawningLimit),
                               Field("SpawnPoint", &A::SpawnPoint), Field("RandomSpawnPoints", &A::RandomSpawnPoints),
                               Field("SpawnPoints", &A::SpawnPoints), Field("MessageLocation", &A::MessageLocation),
                               Field("FocusCamera", &A::FocusCamera), Field("AddToLog", &A::AddToLog));
    }

    // ---- the reveal sequence and its callbacks ----
    // Shows the draw at the spawn point, flies the group's view into the tracker and shows the
    // deployment message. The hub's roulette flag is cleared however the sequence ends.
    Platform::Routine RouletteAnimation(Platform::Ref<KX_EnemyGroup> chosenGroup);
    // Shows or hides the tracker's random-group icon with its tween.
    static Platform::Routine RandomIconVisibility(bool show);
    void UpdateEnemyGroupColor(int index);

private:
    void OnHideContinueSpawning();
    bool TrySpawnEnemy(KX_EnemyGroup*& chosenGroup);
    KX_EnemyGroupModel* PerformEnemySelection();
    int GetRandomEnemyBasedOnThreat(std::vector<int>& groupIds);
    bool FillEligibleEnemyGroups(const KX_EnemyGroupFilter* filter, bool ignoreThreatFloor);
    void FillEnemyGroupsToReinforce(const KX_EnemyGroupFilter* filter);
    KX_EnemySpawnPoint* GetRandomSpawnPoint(bool ignoreThreatFloor);
    bool CanRandomSpawnPointsSpawn() const;
    void ResetRandomSpawnPointsSpawnRights();
    bool SpawnNewGroup(KX_EnemyGroupModel* chosenModel, KX_EnemyGroup*& chosenGroup);
    void ReinforceGroup(KX_EnemyGroupModel* chosenModel);
    void ReinforceGroupConfirmation(int choice);
    void GetNewDeploymentText(KX_EnemyGroup* groupToSpawn);
    void GetReinforcementText(KX_EnemyGroup* groupToReinforce, int numUnits);
    void GetAskForReinforcementText(KX_EnemyGroup* groupToReinforce);
    void OnProgress();
    void FinishAction();

    // The random draw of a spawn point with the floor in force, then, when allowed, without it.
    void DrawSpawnPoint();
    void ReturnHighlight();
    void PlaceHighlight(glm::vec3 position);
    void WriteBackAndFinish();
    // The hub's message dialog, or null.
    static Common::MessagePopup* Dialog();
    // A normal message with the continue button; without a dialog the players count as having
    // continued at once.
    void ShowNormal(const Common::PopupOptions& placement);
    static bool IsTrue(const Platform::FsmBool& field) { return !field.IsNone() && field.Value(); }
    const KX_EnemyGroupFilter* CurrentFilter() const;
    float Budget() const { return _currentThreat; }

    EntryGuard _guard{*this};
    Platform::Ref<Common::GameViewHighlight> _highlight;
    std::vector<int> _eligibleEnemyGroupIds;
    std::vector<int> _toReinforceEnemyGroupIds;
    std::vector<int> _threatWeights;
    KX_LocalizationPacket _currentMessage;
    bool _hasCurrentMessage = false;
    float _currentThreat = 0.0f;
    int _spawnCount = 0;
    int _reinforcementCount = 0;
    bool _textsMade = false;
    KX_LocalizationPacket _messageReinforcementPrompt;
    KX_LocalizationPacket _messageReinforcement;
    KX_LocalizationPacket _messageNewDeployment;
    Platform::Ref<KX_EnemyGroup> _promptedGroupReinforce;
    Platform::Ref<KX_EnemySpawnPoint> _currentSpawnPoint;
    // The colours offered for the new group, and the group they change.
    GroupColorChoice _availableColors;
    // Models whose reinforcement adds no threat: not offered again during this entry.
    std::set<int> _noThreatReinforcements;
};

} // namespace QRN::KX::Actions
