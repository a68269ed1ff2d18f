/*
 * Holds the content description of a campaign or raid and answers questions about it without
 * changing it. Missions, tasks, perils, allies and cutscenes are reached through raw pointers to
 * other content, while difficulty, language and fame settings are nested values stored in the
 * model itself. Fame is read on two separate scales, one of titles for campaigns and one of medals
 * for raids. The record lists after the types name the fields that are exchanged with JSON.
 */
#pragma once
// A campaign or raid: its missions, tasks, perils, allies, cutscenes, difficulties and fame scales.

#include <string>
#include <vector>

#include "content/ContentBase.h"
#include "content/Fame.h"
#include "content/KX_PurchasableModel.h"
#include "platform/system/JsonRecord.h"

namespace QRN::KX {

// Forward declarations are enough here because the model only holds pointers to these types. Code
// that looks inside them must include their own headers.
class KX_ProductModel;
class KX_CampaignTaskModel;
class KX_PerilModel;
class KX_MissionModel;
class KX_AllyModel;
class KX_SurvivorModel;
class KX_InventoryItemModel;

// One set of starting values. The campaign holds two of them, one for normal and one for hard.
struct DifficultySettings {
    int StartingGoldPerHero = 0;
    int PerilReduction = 0;
    int QuestStartingPeril = 0;
};
PLATFORM_JSON_RECORD(DifficultySettings, StartingGoldPerHero, PerilReduction, QuestStartingPeril)

class KX_CampaignModel : public KX_PurchasableModel {
public:
    // One flag for each language besides English, which needs none because the lookup accepts it
    // without asking. A new language needs a flag here, a code in IsLanguageSupported and a name
    // in the record list.
    struct LanguageSupport {
        bool Spanish = false;
        bool French = false;
        bool German = false;
        bool Italian = false;
        bool Portuguese = false;
        bool Polish = false;
        bool Japanese = false;
        bool Chinese = false;
        bool Czech = false;
    };
    // The lowest fame for each title, expected in rising order. Left at zero throughout, they make
    // any fame of 0 or more Legendary.
    struct FameThresholds {
        int Insignificant = 0;
        int Noteworthy = 0;
        int Impressive = 0;
        int Celebrated = 0;
        int Heroic = 0;
        int Legendary = 0;
    };
    // The lowest fame for each raid medal, again in rising order. Bronze is no gate, since any
    // fame below Silver earns it, but GetFameFromRaidTier does return its value.
    struct FameTiers {
        int Bronze = 0;
        int Silver = 0;
        int Gold = 0;
        int Platinum = 0;
    };

    bool HasTutorial = false;
    bool IsRaid = false;
    LocalizationPacket Title;
    LocalizationPacket Description;
    LocalizationPacket Contents;
    RuntimeSceneObject ObjectTemplate;
    // Null by default, like the other single pointers here. The class declares no destructor that
    // would free what they point to.
    KX_ProductModel* RequiredProduct = nullptr;
    std::vector<KX_ProductModel*> MultipleProductsRequired;
    LanguageSupport SupportedLanguage;
    RuntimeTexture Image;
    CutsceneModel* CutscenePrologue = nullptr;
    CutsceneModel* CutsceneVictory = nullptr;
    CutsceneModel* CutsceneDefeat = nullptr;
    std::vector<CutsceneModel*> CutsceneExtras;
    std::vector<KX_CampaignTaskModel*> Tasks;
    std::vector<KX_PerilModel*> Perils;
    std::vector<KX_MissionModel*> StoryQuests;
    std::vector<KX_MissionModel*> SideQuests;
    std::vector<KX_AllyModel*> ReservedAllies;
    std::vector<KX_AllyModel*> SpecialAllies;
    std::vector<KX_SurvivorModel*> Survivors;
    std::vector<KX_InventoryItemModel*> ExtraItems;
    KX_MissionModel* StartingMission = nullptr;
    KX_MissionModel* NewPlayersStartingMission = nullptr;
    DifficultySettings DifficultyNormal;
    DifficultySettings DifficultyHard;
    FameThresholds CampaignFameThresholds;
    FameTiers RaidFameTiers;

    bool IsQuestLauncher() const { return false; }
    bool Contains(const KX_PerilModel* peril) const;
    Fame GetFameTitle(int fameValue) const;
    Fame GetFameTier(int fameValue) const;
    int GetFameFromRaidTier(Fame tier) const;
    CutsceneModel* GetCutscene(int id) const;
    bool IsLanguageTextSupported(const std::string& languageCode) const;
    // Static so that flags kept outside a campaign, such as those of KX_CampaignLanguageSupport,
    // can be tested by the same rule. The code must already be in lower case, and null gives
    // false.
    static bool IsLanguageSupported(const LanguageSupport& languageSupport, const char* languageCode);
};
// Every data field declared in the class is listed here, and a new one needs its name added to
// become part of the record.
PLATFORM_JSON_RECORD(KX_CampaignModel, HasTutorial, IsRaid, Title, Description, Contents, ObjectTemplate,
                     RequiredProduct, MultipleProductsRequired, SupportedLanguage, Image, CutscenePrologue,
                     CutsceneVictory, CutsceneDefeat, CutsceneExtras, Tasks, Perils, StoryQuests, SideQuests,
                     ReservedAllies, SpecialAllies, Survivors, ExtraItems, StartingMission, NewPlayersStartingMission,
                     DifficultyNormal, DifficultyHard, CampaignFameThresholds, RaidFameTiers)

using LanguageSupport = KX_CampaignModel::LanguageSupport;
PLATFORM_JSON_RECORD(LanguageSupport, Spanish, French, German, Italian, Portuguese, Polish, Japanese, Chinese, Czech)
PLATFORM_JSON_RECORD(KX_CampaignModel::FameThresholds, Insignificant, Noteworthy, Impressive, Celebrated, Heroic,
                     Legendary)
PLATFORM_JSON_RECORD(KX_CampaignModel::FameTiers, Bronze, Silver, Gold, Platinum)

} // namespace QRN::KX
