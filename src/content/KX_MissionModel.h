#pragma once
// Story and side missions, world-map tasks and locations: what a location offers.

#include <string>
#include <vector>

#include "content/ContentBase.h"
#include "platform/system/EnumNames.h"
#include "content/KX_HeroModel.h"

namespace QRN::KX {

class KX_ProductModel;
class KX_EnemyGroupModel;
class KX_InventoryItemModel;
class KX_AllyModel;

class KX_CampaignLocationModel {
public:
    std::string NameKey;
    std::string DescriptionKey;
    RuntimeSprite Image;
    RuntimeSprite Glow;
    float GlowScale = 0.0f;

    void UnloadRuntimeAssets();
};
PLATFORM_JSON_RECORD(KX_CampaignLocationModel, NameKey, DescriptionKey, Image, Glow, GlowScale)

// What a world-map location offers.
class ICampaignActivity {
public:
    virtual ~ICampaignActivity() = default;
    virtual std::string GetNameKey() const = 0;
    virtual std::string GetDescriptionKey() const = 0;
    virtual RuntimeTexture* GetImage() = 0;
    virtual KX_CampaignLocationModel* GetLocation() const = 0;
    virtual void UnloadRuntimeAssets() = 0;
};

enum class Mission : int { Story = 0, Side = 1 };
PLATFORM_ENUM_NAMES(Mission, {Mission::Story, "Story"}, {Mission::Side, "Side"})

class KX_MissionModel : public ModelBase, public ICampaignActivity {
    PLATFORM_TYPE_NAME("QRN.KX.KX_MissionModel")
public:
    static constexpr const char* ICON_NAME_MISSION = "Mission_symbol_story";
    static constexpr const char* ICON_NAME_SIDE_MISSION = "Mission_symbol_side";

    Mission Type = Mission::Story;
    KX_CampaignLocationModel* Location = nullptr;
    RuntimeSceneObject ObjectTemplate;
    std::string NameKey;
    std::string DescriptionKey;
    RuntimeTexture Image;
    bool IsFinale = false;
    bool CanFail = true;
    bool IncapacitatedInsteadOfWithdrawn = false;
    std::string IncapacitatedMessageKey;
    int ParFame = 0;
    int ParRound = 0;
    int ThreatLevel = 0;
    int XPValueAwardedOnFinish = 0;
    int CreditsAwardedOnFinish = 0;
    int CreditsAwardedPerHeroOnFinish = 0;
    int CreditsAwardedPerHeroOnVictory = 0;
    std::vector<KX_InventoryItemModel*> ItemsAwardedOnFinish;
    int BaseMinorPerilLevel = 0;
    int BaseMajorPerilLevel = 0;
    int BaseDeadlyPerilLevel = 0;
    bool BlockEnemyDefeatFameAward = false;
    bool BlockEndMissionRewards = false;
    bool CanStartWithAllies = true;
    unsigned int RandomGroupThreatFloor = 0;
    unsigned int RandomGroupThreatCeiling = 0;
    std::vector<KX_EnemyGroupModel*> BlacklistedEnemyGroups;
    std::vector<KX_EnemyGroupModel*> ReservedEnemyGroups;
    std::vector<KX_AllyModel*> BlacklistedAllies;
    std::vector<KX_ProductModel*> RequiredProducts;

    std::string GetNameKey() const override { return NameKey; }
    std::string GetDescriptionKey() const override { return DescriptionKey; }
    RuntimeTexture* GetImage() override { return &Image; }
    KX_CampaignLocationModel* GetLocation() const override { return Location; }
    void UnloadRuntimeAssets() override;

    bool IsWithinThreatRange(float threat, bool ceilOnly) const;
};
PLATFORM_JSON_RECORD(KX_MissionModel, Type, Location, ObjectTemplate, NameKey, DescriptionKey, Image, IsFinale,
                     CanFail, IncapacitatedInsteadOfWithdrawn, IncapacitatedMessageKey, ParFame, ParRound, ThreatLevel,
                     XPValueAwardedOnFinish, CreditsAwardedOnFinish, CreditsAwardedPerHeroOnFinish,
                     CreditsAwardedPerHeroOnVictory, ItemsAwardedOnFinish, BaseMinorPerilLevel, BaseMajorPerilLevel,
                     BaseDeadlyPerilLevel, BlockEnemyDefeatFameAward, BlockEndMissionRewards, CanStartWithAllies,
                     RandomGroupThreatFloor, RandomGroupThreatCeiling, BlacklistedEnemyGroups, ReservedEnemyGroups,
                     BlacklistedAllies, RequiredProducts)

class KX_CampaignTaskModel : public ModelBase, public ICampaignActivity {
    PLATFORM_TYPE_NAME("QRN.KX.KX_CampaignTaskModel")
public:
    static constexpr const char* ICON_NAME_TASK = "Mission_symbol_coms";
    static constexpr const char* ICON_NAME_ALLY_TASK = "Mission_symbol_coms_ally";

    enum class TaskTraits : int { Tier1 = 1, Tier2 = 2, Tier3 = 4, Tier4 = 8, Hero = 16, Ally = 32 };

    std::string NameKey;
    std::string DescriptionKey;
    RuntimeTexture Image;
    KX_CampaignLocationModel* Location = nullptr;
    RuntimeSceneObject ObjectTemplate;
    int StartingPriority = 0;
    bool DoNotAutoClear = false;
    TaskTraits Traits = static_cast<TaskTraits>(0);
    std::vector<KX_AllyModel*> AssociatedAllies;
    std::vector<KX_ProductModel*> RequiredProducts;

    std::string GetNameKey() const override { return NameKey; }
    std::string GetDescriptionKey() const override { return DescriptionKey; }
    RuntimeTexture* GetImage() override { return &Image; }
    KX_CampaignLocationModel* GetLocation() const override { return Location; }
    void UnloadRuntimeAssets() override;

    bool MeetsCriteria(TaskTraits any, TaskTraits all, TaskTraits exclude) const {
        return TraitBits::MeetsCriteria(Traits, any, all, exclude);
    }
    bool HasAny(TaskTraits t) const { return TraitBits::HasAny(Traits, t); }
    bool HasAll(TaskTraits t) const { return TraitBits::HasAll(Traits, t); }
    bool IsAnAllyEncounter() const { return HasAny(TaskTraits::Ally); }
};
PLATFORM_JSON_RECORD(KX_CampaignTaskModel, NameKey, DescriptionKey, Image, Location, ObjectTemplate, StartingPriority,
                     DoNotAutoClear, Traits, AssociatedAllies, RequiredProducts)
PLATFORM_FLAG_NAMES(KX_CampaignTaskModel::TaskTraits,
    {KX_CampaignTaskModel::TaskTraits::Tier1, "Tier1"}, {KX_CampaignTaskModel::TaskTraits::Tier2, "Tier2"},
    {KX_CampaignTaskModel::TaskTraits::Tier3, "Tier3"}, {KX_CampaignTaskModel::TaskTraits::Tier4, "Tier4"},
    {KX_CampaignTaskModel::TaskTraits::Hero, "Hero"}, {KX_CampaignTaskModel::TaskTraits::Ally, "Ally"})

using TaskTraits = KX_CampaignTaskModel::TaskTraits;

struct KX_CampaignTaskFilter {
    TaskTraits Any = static_cast<TaskTraits>(0);
    TaskTraits All = static_cast<TaskTraits>(0);
    TaskTraits Exclude = static_cast<TaskTraits>(0);

    bool MeetsCriteria(const KX_CampaignTaskModel& task) const { return task.MeetsCriteria(Any, All, Exclude); }
};

} // namespace QRN::KX
