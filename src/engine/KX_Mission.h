#pragma once
// The root of a mission's board: what the engine knows of the mission being played (its model,
// its quest and timer machines, the reward counters, the enemy overrides, the peril thresholds,
// the rules and the enemy groups in and out of play), its start and the wait on its quest machine.

#include <optional>
#include <string>
#include <vector>

#include "content/ContentCodecs.h"
#include "content/KX_EnemyGroupModel.h"
#include "content/KX_EnemyTargetModel.h"
#include "content/KX_EnemyTypeModel.h"
#include "content/KX_InventoryItemModel.h"
#include "content/KX_MissionModel.h"
#include "content/KX_MissionRuleModel.h"
#include "platform/base/Ref.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"

namespace QRN::KX {

class KX_EnemyGroup;

class KX_Mission : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_Mission")
public:
    enum class AddEnemyResult : int {
        Fail_Unknown = 0,
        Fail_NotInitialized = 1,
        Fail_PrevNamedEnemyExists = 2,
        Success_MinionsExist = 3,
        Success_ReplacedPrevGroup = 4,
        Success_AddedMinionsToPrevNamedEnemy = 5,
        Success_NewGroup = 6,
    };

    static constexpr const char* kTimersTag = "Timers";
    static constexpr const char* kEnemiesTag = "Enemies";
    static constexpr const char* kSpawnedGroupPrefix = "SpawnedGroup_";

    KX_MissionModel* Model = nullptr;
    Platform::Ref<Platform::StateMachineComponent> FSMQuest;
    // None when the mission has no timer object.
    std::optional<std::vector<Platform::Ref<Platform::StateMachineComponent>>> Timers;
    int CurrentRewardXP = 0;
    int CreditsAtStart = 0;
    int CurrentRewardCredits = 0;
    int FameAtStart = 0;
    std::vector<KX_InventoryItemModel*> CurrentRewardItems;
    KX_EnemyTargetModel* TargetOverride = nullptr;
    float TargetOverridePercentage = 0.0f;
    std::string SecondaryPriorityOverride;
    int CurrentMinorLevel = 0;
    int CurrentMajorLevel = 0;
    int CurrentDeadlyLevel = 0;
    std::vector<KX_MissionRuleModel*> Rules;
    std::vector<KX_EnemyGroupModel*> RestrictedEnemyGroups;
    std::vector<Platform::Ref<KX_EnemyGroup>> EnemiesInPlay;
    int OverridingCutsceneId = -1;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("Model", &KX_Mission::Model));
    }

    // The "Round" global.
    static int RoundCounter();
    static void SetRoundCounter(int round);

    // Thresholds, reward items, overrides, lists and the quest and timer machines, afresh.
    void Initialize();
    // Starts the mission: counters, allies' uses, interface, log, peril, save, then the set-up.
    void BeginQuest();
    // The set-up: "SCENARIO_BEGIN", the first round's banner and extra activation, the story's
    // set-up and round-start moments, then "ROUND_START".
    Platform::Routine CoroutineRunSetup();
    // Sends a quest event the machine uses and waits until the script is done with it.
    Platform::Routine CoroutineProcessEvent(std::string eventName);
    void ForceStopSetup();
    bool IsRunningSetup() const { return _isRunningSetup; }

    // Groups in play that exist and have not activated this round.
    int RemainingEnemyActivations() const;
    void FillRestrictedList();
    bool IsInPlay(const KX_EnemyGroupModel* model) const { return GetIndexOf(model) >= 0; }
    int GetIndexOf(const KX_EnemyGroupModel* model) const;
    int NumInPlay(const KX_EnemyTypeModel* enemyType) const;
    // The start of a round: every group in play loses its activated mark.
    void RefreshAllEnemies();
    // A new generated group of the model under the enemies' object; not yet in play.
    static KX_EnemyGroup* SpawnGroup(KX_EnemyGroupModel* model);
    void AddReward(KX_InventoryItemModel* itemModel);
    // Shown: added once while the rule bar has a free button; hidden: removed.
    void SetMissionRule(KX_MissionRuleModel* model, bool display);
    void ChangeRewardCredits(int deltaCredits);
    void ChangeRewardXP(int deltaXP);
    // Sends "ROUND_END" to the machine.
    static void BeginRoundEvent(Platform::StateMachineComponent* fsm);

    static bool IsSuccess(AddEnemyResult result) { return static_cast<int>(result) > 2; }
    static std::string GetResultMessage(AddEnemyResult result);

protected:
    void Awake() override;

private:
    bool _isRunningSetup = false;
    bool _isForceStopped = false;
};

} // namespace QRN::KX
