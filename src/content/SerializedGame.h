#pragma once
// The saved game: the party's ids in place of its content, the world-map and mission parts and the
// global variables. The runtime fields hold the decoded party while the game runs; they are never
// written.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/KX_RaidData.h"
#include "content/SerializedCampaign.h"
#include "content/SerializedMission.h"
#include "framework/SavedFsm.h"
#include "platform/system/JsonRecord.h"

namespace QRN::KX {

class KX_CampaignModel;
class KX_MissionModel;
class KX_InventoryItemModel;
class KX_Player;
class KX_Ally;
class KX_Survivor;

enum class CampaignDifficulty : int { Normal = 0, Hard = 1, Heroic = 2, Legendary = 3 };
PLATFORM_ENUM_NAMES(CampaignDifficulty, {CampaignDifficulty::Normal, "Normal"}, {CampaignDifficulty::Hard, "Hard"},
                    {CampaignDifficulty::Heroic, "Heroic"}, {CampaignDifficulty::Legendary, "Legendary"})

class SerializedAlly {
public:
    int Id = 0;
    // -1 for an ally that is not in the mission.
    int RemainingActivationCount = -1;
    int ActivationsUsed = -1;
    int UseCount = -1;
    bool InMission = false;
    bool HasExtension = false;
};

class SerializedSkills {
public:
    // Eight ids each; 0 or less is an empty entry.
    std::optional<std::vector<int>> EquippedSkills;
    std::optional<std::vector<int>> RewardSkills;
    bool HasReset = true;
};

class SerializedGame {
public:
    // Runtime fields, rebuilt from the ids by the decoder.
    KX_CampaignModel* Campaign = nullptr;
    KX_MissionModel* CurrentQuest = nullptr;
    std::optional<std::vector<std::shared_ptr<KX_Player>>> Players;
    std::optional<std::vector<std::shared_ptr<KX_Ally>>> Allies;
    std::optional<std::vector<std::shared_ptr<KX_Ally>>> AlliesInMission;
    std::optional<std::vector<std::shared_ptr<KX_Survivor>>> Survivors;
    std::optional<std::vector<KX_InventoryItemModel*>> Items;
    std::optional<std::vector<int>> SkillSelection;

    std::shared_ptr<KX_RaidData> RaidData;
    int SaveIndex = 0;
    std::string CampaignId;
    int CurrentQuestId = 0;
    int IsMidGameSave = 0;
    std::optional<std::vector<int>> ItemIds;
    std::string PartyName;
    std::string CurrentObjective;
    int CampaignDifficulty = 0;
    std::optional<std::vector<int>> HeroIds;
    std::optional<std::vector<int>> RemainingActivationCount;
    std::optional<std::vector<int>> ActivationsUsed;
    // Allocated with the seats, never filled or read.
    std::optional<std::vector<int>> HeroXP;
    std::optional<std::vector<int>> SurvivorIds;
    std::optional<std::vector<bool>> SurvivorAvailabilities;
    std::optional<std::vector<int>> SkillSelectionValues;
    std::optional<std::vector<std::shared_ptr<SerializedAlly>>> AlliesInfo;
    std::optional<std::vector<std::shared_ptr<SerializedAlly>>> AlliesInMissionInfo;
    std::optional<std::vector<std::shared_ptr<SerializedSkills>>> SkillsInfo;
    std::optional<std::vector<std::string>> ProductIds;
    int CurrentScene = 0;
    std::shared_ptr<SerializedCampaign> CampaignData = std::make_shared<SerializedCampaign>();
    std::shared_ptr<SerializedMission> QuestData;
    std::shared_ptr<Common::SavedFsm> GlobalVarData;
};

PLATFORM_JSON_RECORD(SerializedAlly, Id, RemainingActivationCount, ActivationsUsed, UseCount, InMission, HasExtension)
PLATFORM_JSON_RECORD(SerializedSkills, EquippedSkills, RewardSkills, HasReset)
PLATFORM_JSON_RECORD(SerializedGame, RaidData, SaveIndex, CampaignId, CurrentQuestId, IsMidGameSave, ItemIds, PartyName,
                     CurrentObjective, CampaignDifficulty, HeroIds, RemainingActivationCount, ActivationsUsed, HeroXP,
                     SurvivorIds, SurvivorAvailabilities, SkillSelectionValues, AlliesInfo, AlliesInMissionInfo, SkillsInfo,
                     ProductIds, CurrentScene, CampaignData, QuestData, GlobalVarData)

} // namespace QRN::KX
