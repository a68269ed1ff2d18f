#pragma once
// The app's one view of the content: every record, and the records the user owns.
// Ownership is one bool preference per product code; the rest follows from it.

#include <map>
#include <string>
#include <vector>

#include "content/KX_Database.h"

namespace QRN::KX {

class KX_UserCollectionManager {
public:
    // A campaign list as GetCampaigns(ownedOnly, excludeRaid) answers it: the catalogue's own list
    // object, or a list built for the caller.
    class CampaignList {
    public:
        using List = std::vector<KX_CampaignModel*>;
        static CampaignList Own(List& list) { return CampaignList(&list, {}); }
        static CampaignList Built(List list) { return CampaignList(nullptr, std::move(list)); }

        List& operator*() { return _own ? *_own : _built; }
        const List& operator*() const { return _own ? *_own : _built; }
        List* operator->() { return &**this; }
        const List* operator->() const { return &**this; }
        List::iterator begin() { return (**this).begin(); }
        List::iterator end() { return (**this).end(); }
        List::const_iterator begin() const { return (**this).begin(); }
        List::const_iterator end() const { return (**this).end(); }

    private:
        CampaignList(List* own, List built) : _own(own), _built(std::move(built)) {}
        List* _own;
        List _built;
    };

    // Builds the all-lists from `database` (unique adds), owns the core set, then loads ownership.
    static void Initialize(const KX_Database* database);
    // The same from the current database (KX_Database::Current()).
    static void Initialize();
    // The database Initialize was given; null before.
    static const KX_Database* Database();

    static void LoadUserCollection();
    static void SaveUserCollection();
    static void ResetOwnedCollection(bool resetPrefs);
    static void AddToUserCollection(KX_ProductModel* product);
    static void RemoveFromUserCollection(KX_ProductModel* product);
    static bool IsOwned(const KX_ProductModel* product);
    static bool HasProductRequirements(const std::vector<KX_ProductModel*>* ownedProducts,
                                       const std::vector<KX_ProductModel*>* requiredProducts);
    static int GetProductPower(bool ownedOnly);

    // Look-ups: the first non-null record with the key, else null.
    static KX_ProductModel* GetProduct(const std::string& productId, bool ownedOnly);
    static KX_CampaignModel* GetCampaign(const std::string& campaignId, bool ownedOnly);
    static KX_MissionModel* GetStoryMission(int storyQuestId, bool ownedOnly);
    static KX_MissionModel* GetSideMission(int sideQuestId, bool ownedOnly);
    static KX_MissionModel* GetMission(int questId, bool ownedOnly);
    static KX_CampaignTaskModel* GetTask(int id, bool ownedOnly);
    static KX_InventoryItemModel* GetItem(int itemId, bool ownedOnly);
    static KX_EnemyGroupModel* GetEnemyGroup(int id, bool ownedOnly);
    static KX_HeroModel* GetHero(int heroId, bool ownedOnly);
    static KX_AllyModel* GetAlly(int allyId, bool ownedOnly);
    static KX_PerilModel* GetPeril(int perilId, bool ownedOnly);
    static KX_SurvivorModel* GetSurvivor(int survivorId, bool ownedOnly);
    static KX_MissionRuleModel* GetMissionRule(int ruleId);
    static KX_EnemyActionModel* GetEnemyAction(int actionId);
    static KX_EnemyBonusModel* GetEnemyBonus(int bonusId);

    // The catalogue's own lists (not copies), except where a new list is built.
    static std::vector<KX_ProductModel*>& GetProductCollection(bool ownedOnly);
    static std::vector<KX_CampaignModel*>& GetCampaigns(bool ownedOnly);
    // Without excludeRaid the chosen list itself; with it a new list without the raids.
    static CampaignList GetCampaigns(bool ownedOnly, bool excludeRaid);
    static std::vector<KX_CampaignModel*> GetRaids(bool ownedOnly);
    static std::vector<KX_MissionModel*>& GetStoryMissions(bool ownedOnly);
    static std::vector<KX_MissionModel*>& GetSideMissions(bool ownedOnly);
    static std::vector<KX_EnemyGroupModel*>& GetEnemyGroups(bool ownedOnly);
    static std::vector<KX_InventoryItemModel*>& GetItems(bool ownedOnly);
    static std::vector<KX_HeroModel*>& GetHeroes(bool ownedOnly);
    static std::vector<KX_AllyModel*>& GetAllies(bool ownedOnly);
    static std::vector<KX_CampaignTaskModel*>& GetTasks(bool ownedOnly);
    static std::vector<KX_CampaignTaskModel*>& GetOwnedAllyTasks();
    static std::vector<KX_PerilModel*>& GetPerils(bool ownedOnly);
    static std::vector<KX_SurvivorModel*>& GetSurvivors(bool ownedOnly);
    static std::vector<KX_MissionRuleModel*>& GetMissionRules();
    static std::vector<KX_EnemyActionModel*>& GetEnemyActions();
    static std::vector<KX_EnemyBonusModel*>& GetEnemyBonuses();

    // Filling steps (each ignores a null array).
    static void AddEnemies(std::vector<KX_EnemyGroupModel*>& list, const std::vector<KX_EnemyGroupModel*>* groups);
    static void AddInventoryItems(std::vector<KX_InventoryItemModel*>& list, const std::vector<KX_InventoryItemModel*>* items);
    static void AddHeroes(std::vector<KX_HeroModel*>& list, const std::vector<KX_HeroModel*>* heroes);
    static void AddAllies(std::vector<KX_AllyModel*>& list, const std::vector<KX_AllyModel*>* allies);
    static void AddAllyEncounters(std::vector<KX_CampaignTaskModel*>& list, const std::vector<KX_CampaignTaskModel*>* tasks);
    static void AddStoryQuests(std::vector<KX_MissionModel*>& list, const std::vector<KX_CampaignModel*>& campaigns);
    static void AddSideQuests(std::map<int, KX_MissionModel*>& byId, const std::vector<KX_MissionModel*>* genericSideQuests,
                              const std::vector<KX_CampaignModel*>* campaigns);

    // Forgets every list and the database (a new run in tests and in the app's restart).
    static void Clear();
};

} // namespace QRN::KX
