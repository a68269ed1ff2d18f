/*
 * Records that hold a running mission as ids, paths, numbers and saved FSM data instead of live
 * objects. SerializedMission is the root: it holds the enemy groups and perils through shared
 * pointers, and a peril can carry its own list of SavedFsm. The record lists at the end decide
 * what is written, so a field added to a type must be added there too or its value is lost with
 * the save.
 */
#pragma once
// The state of a mission in progress: its board, the heroes' activations and health, the enemy
// groups in play, the spawn points' drawn groups, the live perils and the reward bookkeeping.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/SerializedScene.h"
#include "platform/system/JsonRecord.h"

namespace QRN::KX {

class SerializedEnemyGroup {
public:
    int Id = 0;
    float EstimatedThreat = 0.0f;
    int ActivationState = 0;
    bool IsOpenGroup = false;
    std::string SpawnPointPath;
    std::string StaticEnemyPath;
    int ExtraHealth = 0;
    int ExtraThreat = 0;
    std::string AdditionalInformationKey;
    std::string SecondaryPriorityOverride;
    std::string SurgePriorityKey;
    Platform::Color GroupColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool IsUndefeatable = false;
    // Both override ids start at -1, which keeps a default group apart from one whose override has
    // id 0.
    int ActionOverrideId = -1;
    int BonusOverrideId = -1;
    // Not saved.
    std::vector<int> SurgesPriority;
};

class SerializedPeril {
public:
    int Id = 0;
    // The list may be absent and its entries are pointers that can be null, so check both levels.
    std::optional<std::vector<std::shared_ptr<Common::SavedFsm>>> FSMSaveData;
};

class SerializedMission {
public:
    // Reserving sets capacity only: the six lists still start empty and may grow past these
    // numbers, at the cost of a reallocation.
    SerializedMission() {
        EnemiesInPlay.reserve(16);
        RestrictedEnemyIds.reserve(16);
        RuleIds.reserve(3);
        ActivatedSpawnPointPaths.reserve(16);
        ActivatedSpawnPointIds.reserve(16);
        ActivePerilEffects.reserve(4);
    }

    // Null until assigned, unlike the scene of SerializedCampaign.
    std::shared_ptr<Common::SerializedScene> SceneData;
    // Starts as four zeros, so indices 0 to 3 exist at once. The parentheses matter:
    // std::vector<int>{4} would be a single element of value 4.
    std::vector<int> HeroActivationStates = std::vector<int>(4);
    std::vector<int> HeroHealthStates = std::vector<int>(4);
    std::vector<std::shared_ptr<SerializedEnemyGroup>> EnemiesInPlay;
    std::vector<int> RestrictedEnemyIds;
    std::vector<int> RuleIds;
    std::vector<std::string> ActivatedSpawnPointPaths;
    std::vector<int> ActivatedSpawnPointIds;
    std::vector<std::shared_ptr<SerializedPeril>> ActivePerilEffects;
    bool HasRewardInfo = true;
    // The reward and starting amounts begin at -1, so a real amount of 0 can be told from one that
    // was not filled in.
    int CurrentRewardXP = -1;
    int CurrentRewardGold = -1;
    int CurrentRewardFame = -1;
    int CreditsAtStart = -1;
    int FameAtStart = -1;
    int CurrentThreat = 0;
    int RoundCount = 0;
    std::string TargetOverrideKey;
    float TargetOverridePercentage = 0.0f;
    std::string SecondaryPriorityOverride;
    int OverridingCutsceneId = -1;
};

PLATFORM_JSON_RECORD(SerializedEnemyGroup, Id, EstimatedThreat, ActivationState, IsOpenGroup, SpawnPointPath, StaticEnemyPath,
                     ExtraHealth, ExtraThreat, AdditionalInformationKey, SecondaryPriorityOverride, SurgePriorityKey, GroupColor,
                     IsUndefeatable, ActionOverrideId, BonusOverrideId)
PLATFORM_JSON_RECORD(SerializedPeril, Id, FSMSaveData)
PLATFORM_JSON_RECORD(SerializedMission, SceneData, HeroActivationStates, HeroHealthStates, EnemiesInPlay, RestrictedEnemyIds,
                     RuleIds, ActivatedSpawnPointPaths, ActivatedSpawnPointIds, ActivePerilEffects, HasRewardInfo,
                     CurrentRewardXP, CurrentRewardGold, CurrentRewardFame, CreditsAtStart, FameAtStart, CurrentThreat,
                     RoundCount, TargetOverrideKey, TargetOverridePercentage, SecondaryPriorityOverride, OverridingCutsceneId)

} // namespace QRN::KX
