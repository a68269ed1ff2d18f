/*
 * Plain records that carry campaign progress as ids and numbers, with SerializedCampaign as the
 * root that holds the task list and the scene state. The PLATFORM_JSON_RECORD lists at the end
 * name the fields that are saved, so a new field has to be added there as well as to its type.
 */
#pragma once
// The world-map part of a saved game.

#include <memory>
#include <optional>
#include <vector>

#include "framework/SerializedScene.h"
#include "platform/system/JsonRecord.h"

namespace QRN::KX {

struct SerializedTask {
    int Id = 0;
    int Priority = 0;
    bool IsActive = false;
    bool IsEligible = false;
};

class SerializedCampaign {
public:
    enum class QuestDifficulty : int { Basic = 0, Advanced = 1 };

    // An absent list stays distinct from an empty one, so test the optional before reading it.
    std::optional<std::vector<int>> ActiveMissionIds;
    std::optional<std::vector<int>> CompletedMissionIds;
    std::optional<std::vector<int>> SpawnedMissionIds;
    std::optional<std::vector<int>> RestrictedAllyIds;
    std::optional<std::vector<SerializedTask>> Tasks;
    std::optional<std::vector<int>> StoreItemIds;
    std::optional<std::vector<int>> StoreItemsCycling;
    int MissionWon = 0;
    int MissionLost = 0;
    // Starts at -1 because 0 is the id a default SerializedTask carries.
    int PendingTaskId = -1;
    int Difficulty = 0;
    int SeedShop = 0;
    int TalaMerrowExtraItemId = 0;
    // Allocated together with the record, whereas the scene pointer of SerializedMission starts
    // null.
    std::shared_ptr<Common::SerializedScene> SceneData = std::make_shared<Common::SerializedScene>();
};

PLATFORM_ENUM_NAMES(SerializedCampaign::QuestDifficulty, {SerializedCampaign::QuestDifficulty::Basic, "Basic"},
                    {SerializedCampaign::QuestDifficulty::Advanced, "Advanced"})
PLATFORM_JSON_RECORD(SerializedTask, Id, Priority, IsActive, IsEligible)
PLATFORM_JSON_RECORD(SerializedCampaign, ActiveMissionIds, CompletedMissionIds, SpawnedMissionIds, RestrictedAllyIds, Tasks,
                     StoreItemIds, StoreItemsCycling, MissionWon, MissionLost, PendingTaskId, Difficulty, SeedShop,
                     TalaMerrowExtraItemId, SceneData)

} // namespace QRN::KX
