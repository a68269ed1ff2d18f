/*
 * Carries one mission's content and presents it through ICampaignActivity, so code that holds only
 * the interface can get its name, description, picture and location. The rest is read directly
 * from the public fields. Beyond the getters there are two operations: unloading the mission's
 * image together with its location's assets, and testing a threat value against the random-group
 * range.
 */
#pragma once
// A story or side mission: where it is played, its rewards, perils and enemy choices.

#include <string>
#include <vector>

#include "content/ContentBase.h"
#include "content/ICampaignActivity.h"
#include "content/KX_CampaignLocationModel.h"
#include "platform/system/EnumNames.h"

namespace QRN::KX {

// Forward declarations are enough for the pointer lists below; a source file that reads through
// those pointers has to include the full headers.
class KX_ProductModel;
class KX_EnemyGroupModel;
class KX_InventoryItemModel;
class KX_AllyModel;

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
    // Left at 0 and 0, the range lets through only a threat of exactly 0, or one of 0 or below
    // when only the ceiling is tested.
    unsigned int RandomGroupThreatFloor = 0;
    unsigned int RandomGroupThreatCeiling = 0;
    std::vector<KX_EnemyGroupModel*> BlacklistedEnemyGroups;
    std::vector<KX_EnemyGroupModel*> ReservedEnemyGroups;
    std::vector<KX_AllyModel*> BlacklistedAllies;
    std::vector<KX_ProductModel*> RequiredProducts;

    std::string GetNameKey() const override { return NameKey; }
    std::string GetDescriptionKey() const override { return DescriptionKey; }
    // Points into this object, so the pointer is never null but lives only as long as the mission.
    RuntimeTexture* GetImage() override { return &Image; }
    KX_CampaignLocationModel* GetLocation() const override { return Location; }
    void UnloadRuntimeAssets() override;

    // Both ends count as inside. With floor 10 and ceiling 20, a threat of 5 passes only when
    // ceilOnly is true, 20 passes either way and 21 never does.
    bool IsWithinThreatRange(float threat, bool ceilOnly) const;
};
PLATFORM_JSON_RECORD(KX_MissionModel, Type, Location, ObjectTemplate, NameKey, DescriptionKey, Image, IsFinale,
                     CanFail, IncapacitatedInsteadOfWithdrawn, IncapacitatedMessageKey, ParFame, ParRound, ThreatLevel,
                     XPValueAwardedOnFinish, CreditsAwardedOnFinish, CreditsAwardedPerHeroOnFinish,
                     CreditsAwardedPerHeroOnVictory, ItemsAwardedOnFinish, BaseMinorPerilLevel, BaseMajorPerilLevel,
                     BaseDeadlyPerilLevel, BlockEnemyDefeatFameAward, BlockEndMissionRewards, CanStartWithAllies,
                     RandomGroupThreatFloor, RandomGroupThreatCeiling, BlacklistedEnemyGroups, ReservedEnemyGroups,
                     BlacklistedAllies, RequiredProducts)

} // namespace QRN::KX
