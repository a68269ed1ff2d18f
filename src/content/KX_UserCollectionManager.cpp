/*
 * Keeps the whole content catalogue and the user's owned part of it as lists of record pointers in
 * one shared static object. Initialize fills the catalogue from the database, flags the core set
 * as owned and calls LoadUserCollection, which derives the owned lists from the stored product
 * flags. The getters and look-ups then read either side, chosen by a bool. Adding or removing a
 * product changes only the owned product list, so SaveUserCollection must run before the next
 * LoadUserCollection, which would otherwise restore the old flags. The records are borrowed and
 * must stay alive as long as the lists are used.
 */
#include "content/KX_UserCollectionManager.h"

#include <algorithm>

#include "framework/QRNDebug.h"
#include "framework/QRNPlayerPrefs.h"

namespace QRN::KX {

namespace {

// The pointers are not owned here. Mission rules, enemy actions and enemy bonuses have no owned
// list, because ownership does not restrict them.
struct Lists {
    std::vector<KX_ProductModel*> allProducts, ownedProducts;
    std::vector<KX_CampaignModel*> allCampaigns, ownedCampaigns;
    std::vector<KX_MissionModel*> allStoryQuests, ownedStoryQuests;
    std::vector<KX_MissionModel*> allSideQuests, ownedSideQuests;
    std::vector<KX_EnemyTypeModel*> allEnemyTypes, ownedEnemyTypes;
    std::vector<KX_EnemyGroupModel*> allEnemyGroups, ownedEnemyGroups;
    std::vector<KX_InventoryItemModel*> allInventoryItems, ownedInventoryItems;
    std::vector<KX_HeroModel*> allHeroes, ownedHeroes;
    std::vector<KX_AllyModel*> allAllies, ownedAllies;
    std::vector<KX_CampaignTaskModel*> allTasks, ownedTasks;
    // Filled from the owned products' encounters, whereas ownedTasks comes from the campaigns;
    // there is no catalogue list to match it.
    std::vector<KX_CampaignTaskModel*> ownedAllyTasks;
    std::vector<KX_PerilModel*> allPerils, ownedPerils;
    std::vector<KX_MissionRuleModel*> allMissionRules;
    std::vector<KX_SurvivorModel*> allSurvivors, ownedSurvivors;
    std::vector<KX_EnemyActionModel*> allEnemyActions;
    std::vector<KX_EnemyBonusModel*> allEnemyBonuses;

    Lists() { Reserve(); }
    // Starting capacities to save regrowth while filling, not limits; a longer list simply grows.
    void Reserve() {
        allProducts.reserve(64), ownedProducts.reserve(64);
        allCampaigns.reserve(8), ownedCampaigns.reserve(8);
        allStoryQuests.reserve(64), ownedStoryQuests.reserve(64);
        allSideQuests.reserve(64), ownedSideQuests.reserve(64);
        allEnemyTypes.reserve(64), ownedEnemyTypes.reserve(64);
        allEnemyGroups.reserve(128), ownedEnemyGroups.reserve(128);
        allInventoryItems.reserve(256), ownedInventoryItems.reserve(256);
        allHeroes.reserve(64), ownedHeroes.reserve(64);
        allAllies.reserve(32), ownedAllies.reserve(32);
        allTasks.reserve(64), ownedTasks.reserve(64);
        ownedAllyTasks.reserve(32);
        allPerils.reserve(64), ownedPerils.reserve(64);
        allMissionRules.reserve(16);
        allSurvivors.reserve(64), ownedSurvivors.reserve(64);
        allEnemyActions.reserve(128);
        allEnemyBonuses.reserve(128);
    }
};

// Built on the first call, so it does not depend on the order in which static objects of different
// source files are initialized.
Lists& L() {
    static Lists lists;
    return lists;
}

// Borrowed, and null again after Clear. Loading, saving and resetting the flags check it before
// they walk the database.
const KX_Database* s_database = nullptr;

// Compares addresses, not ids: two different records with the same id both go in. Null is compared
// like any other value, so it can enter once. The order of first adding is kept, which decides
// which record a look-up finds.
template <class T>
void AddUnique(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Campaign arrays go in as they stand: a null entry becomes one null element.
template <class T>
void AddAllAsTheyStand(std::vector<T*>& list, const std::vector<T*>& items) {
    for (T* item : items) AddUnique(list, item);
}

// Unlike AddAllAsTheyStand, this drops null entries, so the lists filled through it gain no null
// element from here.
template <class T>
void AddNonNull(std::vector<T*>& list, const std::vector<T*>* items) {
    if (!items) return;
    for (T* item : *items)
        if (item) AddUnique(list, item);
}

// Scans in list order, so the earliest of several records with the same id wins. The null test is
// needed because lists filled by AddAllAsTheyStand may hold a null element.
template <class T, class Key>
T* FindBy(const std::vector<T*>& list, const Key& key) {
    for (T* r : list)
        if (r && r->Id() == key) return r;
    return nullptr;
}

// The product code itself is the preference key, and a product with no stored flag counts as not
// owned.
bool OwnedFlag(const std::string& code) { return Common::QRNPlayerPrefs::GetBool(code, false); }

void SetOwnedFlag(const std::string& code, bool owned) { Common::QRNPlayerPrefs::SetBool(code, owned); }

// Enemy groups are reached only through their types, so one pass fills both lists. A group shared
// by two types is entered once.
void AddEnemyTypes(std::vector<KX_EnemyTypeModel*>& types, std::vector<KX_EnemyGroupModel*>& groups,
                   const KX_ProductModel& product) {
    for (KX_EnemyTypeModel* type : product.EnemyTypes) {
        if (!type) continue;
        AddUnique(types, type);
        KX_UserCollectionManager::AddEnemies(groups, &type->EnemyGroups);
    }
}

} // namespace

const KX_Database* KX_UserCollectionManager::Database() { return s_database; }

// Only the raw pointer is passed on, so this class does not keep the current database alive.
void KX_UserCollectionManager::Initialize() { Initialize(KX_Database::Current().get()); }

// The catalogue lists are added to and not emptied first. Call Clear before changing to another
// database, or the records of the earlier one stay in the lists.
void KX_UserCollectionManager::Initialize(const KX_Database* database) {
    s_database = database;
    Lists& l = L();
    if (database) {
        for (KX_CampaignModel* c : database->Campaigns) {
            AddUnique(l.allCampaigns, c);
            // A null campaign keeps its place in the list but has no arrays to read.
            if (!c) continue;
            AddAllAsTheyStand(l.allSideQuests, c->SideQuests);
            AddAllAsTheyStand(l.allTasks, c->Tasks);
            AddAllAsTheyStand(l.allPerils, c->Perils);
            AddAllAsTheyStand(l.allAllies, c->SpecialAllies);
            AddAllAsTheyStand(l.allSurvivors, c->Survivors);
            // Items come from two sources, these extras and the products' items further down; an
            // item found in both is listed once, at its first position.
            AddAllAsTheyStand(l.allInventoryItems, c->ExtraItems);
        }
        for (KX_ProductModel* p : database->Products) {
            AddUnique(l.allProducts, p);
            if (!p) continue;
            AddEnemyTypes(l.allEnemyTypes, l.allEnemyGroups, *p);
            AddInventoryItems(l.allInventoryItems, &p->Items);
            AddHeroes(l.allHeroes, &p->Heroes);
            AddAllies(l.allAllies, &p->Allies);
        }
        AddAllAsTheyStand(l.allMissionRules, database->MissionRules);
        AddAllAsTheyStand(l.allEnemyActions, database->EnemyActions);
        AddAllAsTheyStand(l.allEnemyBonuses, database->EnemyBonuses);
    }
    // Works from the campaign list just filled, so it has to follow the campaign loop.
    AddStoryQuests(l.allStoryQuests, l.allCampaigns);
    // Must come before loading, which reads this flag. It also restores the core set on each
    // start, whatever was stored before.
    SetOwnedFlag(KX_ProductModel::kCoreSetCode, true);
    LoadUserCollection();
}

void KX_UserCollectionManager::LoadUserCollection() {
    // False keeps the stored flags; true would erase the very values read below.
    ResetOwnedCollection(false);
    Lists& l = L();
    // Campaigns are not bought one by one here: each campaign in the database counts as owned, and
    // product requirements filter their side quests, perils and tasks later.
    if (s_database)
        for (KX_CampaignModel* c : s_database->Campaigns) AddUnique(l.ownedCampaigns, c);
    // This loop must finish before the requirement tests below, since they compare against the
    // completed ownedProducts list.
    for (KX_ProductModel* p : l.allProducts) {
        if (!p || !OwnedFlag(p->Code)) continue;
        AddUnique(l.ownedProducts, p);
        AddEnemyTypes(l.ownedEnemyTypes, l.ownedEnemyGroups, *p);
        AddInventoryItems(l.ownedInventoryItems, &p->Items);
        AddHeroes(l.ownedHeroes, &p->Heroes);
        AddAllies(l.ownedAllies, &p->Allies);
        AddAllyEncounters(l.ownedAllyTasks, &p->AllyEncounters);
    }
    // Story quests enter without a requirement test, unlike the side quests below.
    AddStoryQuests(l.ownedStoryQuests, l.ownedCampaigns);
    for (KX_CampaignModel* c : l.ownedCampaigns) {
        if (!c) continue;
        // A side quest that requires products P and Q stays out while only P is owned; one that
        // requires nothing goes in.
        for (KX_MissionModel* m : c->SideQuests)
            if (m && HasProductRequirements(&l.ownedProducts, &m->RequiredProducts)) AddUnique(l.ownedSideQuests, m);
        for (KX_PerilModel* p : c->Perils)
            if (p && HasProductRequirements(&l.ownedProducts, &p->RequiredProducts)) AddUnique(l.ownedPerils, p);
        // Survivors carry no requirement test and keep a null entry if the campaign has one.
        AddAllAsTheyStand(l.ownedSurvivors, c->Survivors);
    }
    for (KX_CampaignModel* c : l.ownedCampaigns) {
        if (!c) continue;
        // Tasks pass the same requirement test as side quests and perils.
        for (KX_CampaignTaskModel* t : c->Tasks)
            if (t && HasProductRequirements(&l.ownedProducts, &t->RequiredProducts)) AddUnique(l.ownedTasks, t);
    }
}

// Writes a flag for each non-null product, false included, so a removed product loses its stored
// ownership too. The flags come from ownedProducts as it stands, not from the earlier preferences.
void KX_UserCollectionManager::SaveUserCollection() {
    if (!s_database) return;
    for (KX_ProductModel* p : s_database->Products)
        if (p) SetOwnedFlag(p->Code, IsOwned(p));
}

// With resetPrefs the stored flags of the database's products become false as well, including the
// core set's if it is among them; Initialize sets that one again. Without a database no flag is
// touched.
void KX_UserCollectionManager::ResetOwnedCollection(bool resetPrefs) {
    if (resetPrefs && s_database)
        for (KX_ProductModel* p : s_database->Products)
            if (p) SetOwnedFlag(p->Code, false);
    Lists& l = L();
    l.ownedProducts.clear();
    l.ownedEnemyGroups.clear();
    l.ownedInventoryItems.clear();
    l.ownedHeroes.clear();
    l.ownedAllies.clear();
    l.ownedCampaigns.clear();
    l.ownedTasks.clear();
    l.ownedAllyTasks.clear();
    l.ownedPerils.clear();
    l.ownedSurvivors.clear();
    l.ownedSideQuests.clear();
}

// The product's heroes, items and other content do not follow at once: save the flags, then load,
// to rebuild those lists.
void KX_UserCollectionManager::AddToUserCollection(KX_ProductModel* product) {
    if (product) AddUnique(L().ownedProducts, product);
}

void KX_UserCollectionManager::RemoveFromUserCollection(KX_ProductModel* product) {
    if (!product) return;
    auto& owned = L().ownedProducts;
    // Erasing a product that is not in the list changes nothing.
    owned.erase(std::remove(owned.begin(), owned.end(), product), owned.end());
}

// Asks the owned list in memory, not the preferences, so unsaved additions and removals already
// count. The match is by code, so another record with the same code is owned too, and an empty
// code never is.
bool KX_UserCollectionManager::IsOwned(const KX_ProductModel* product) {
    return product && GetProduct(product->Code, true) != nullptr;
}

bool KX_UserCollectionManager::HasProductRequirements(const std::vector<KX_ProductModel*>* owned,
                                                      const std::vector<KX_ProductModel*>* required) {
    // Tested before the requirements: without an owned list the answer is false even when nothing
    // is required.
    if (!owned) return false;
    if (!required || required->empty()) return true;
    // Null requirements are ignored: required {P, null} against owned {P} is met. Products are
    // compared by address here, not by code.
    for (KX_ProductModel* p : *required)
        if (p && std::find(owned->begin(), owned->end(), p) == owned->end()) return false;
    return true;
}

int KX_UserCollectionManager::GetProductPower(bool ownedOnly) {
    int sum = 0;
    for (KX_ProductModel* p : GetProductCollection(ownedOnly))
        if (p) sum += p->PowerMeterValue();
    return sum;
}

// Products are matched by Code, so this does not go through FindBy, which compares Id().
KX_ProductModel* KX_UserCollectionManager::GetProduct(const std::string& productId, bool ownedOnly) {
    if (productId.empty()) return nullptr;
    for (KX_ProductModel* p : GetProductCollection(ownedOnly))
        if (p && p->Code == productId) return p;
    return nullptr;
}

KX_CampaignModel* KX_UserCollectionManager::GetCampaign(const std::string& id, bool ownedOnly) {
    return FindBy(GetCampaigns(ownedOnly), id);
}
KX_MissionModel* KX_UserCollectionManager::GetStoryMission(int id, bool ownedOnly) {
    return FindBy(GetStoryMissions(ownedOnly), id);
}
KX_MissionModel* KX_UserCollectionManager::GetSideMission(int id, bool ownedOnly) {
    return FindBy(GetSideMissions(ownedOnly), id);
}
KX_MissionModel* KX_UserCollectionManager::GetMission(int id, bool ownedOnly) {
    // Side missions are searched first, so if a story mission has the same id, the side mission is
    // the one returned.
    if (KX_MissionModel* side = GetSideMission(id, ownedOnly)) return side;
    return GetStoryMission(id, ownedOnly);
}
KX_CampaignTaskModel* KX_UserCollectionManager::GetTask(int id, bool ownedOnly) { return FindBy(GetTasks(ownedOnly), id); }
KX_InventoryItemModel* KX_UserCollectionManager::GetItem(int id, bool ownedOnly) { return FindBy(GetItems(ownedOnly), id); }
KX_EnemyGroupModel* KX_UserCollectionManager::GetEnemyGroup(int id, bool ownedOnly) {
    return FindBy(GetEnemyGroups(ownedOnly), id);
}
KX_HeroModel* KX_UserCollectionManager::GetHero(int id, bool ownedOnly) { return FindBy(GetHeroes(ownedOnly), id); }
KX_AllyModel* KX_UserCollectionManager::GetAlly(int id, bool ownedOnly) { return FindBy(GetAllies(ownedOnly), id); }
KX_PerilModel* KX_UserCollectionManager::GetPeril(int id, bool ownedOnly) { return FindBy(GetPerils(ownedOnly), id); }
KX_SurvivorModel* KX_UserCollectionManager::GetSurvivor(int id, bool ownedOnly) {
    return FindBy(GetSurvivors(ownedOnly), id);
}
KX_MissionRuleModel* KX_UserCollectionManager::GetMissionRule(int id) { return FindBy(L().allMissionRules, id); }
KX_EnemyActionModel* KX_UserCollectionManager::GetEnemyAction(int id) { return FindBy(L().allEnemyActions, id); }
KX_EnemyBonusModel* KX_UserCollectionManager::GetEnemyBonus(int id) { return FindBy(L().allEnemyBonuses, id); }

// The reference is to the live list: a caller's change alters the catalogue, and loading again
// clears and refills many of these vectors, so do not keep iterators across it.
std::vector<KX_ProductModel*>& KX_UserCollectionManager::GetProductCollection(bool o) { return o ? L().ownedProducts : L().allProducts; }
std::vector<KX_CampaignModel*>& KX_UserCollectionManager::GetCampaigns(bool o) { return o ? L().ownedCampaigns : L().allCampaigns; }

// The unfiltered answer points to the live list and may contain null; the filtered one is separate
// and drops nulls too. For example {campaign, null, raid} becomes {campaign}.
KX_UserCollectionManager::CampaignList KX_UserCollectionManager::GetCampaigns(bool ownedOnly, bool excludeRaid) {
    std::vector<KX_CampaignModel*>& chosen = GetCampaigns(ownedOnly);
    if (!excludeRaid) return CampaignList::Own(chosen);
    std::vector<KX_CampaignModel*> out;
    for (KX_CampaignModel* c : chosen)
        if (c && !c->IsRaid) out.push_back(c);
    return CampaignList::Built(std::move(out));
}

// The counterpart of the filtered GetCampaigns, returned by value, so changing it leaves the
// catalogue alone.
std::vector<KX_CampaignModel*> KX_UserCollectionManager::GetRaids(bool ownedOnly) {
    std::vector<KX_CampaignModel*> out;
    for (KX_CampaignModel* c : GetCampaigns(ownedOnly))
        if (c && c->IsRaid) out.push_back(c);
    return out;
}

std::vector<KX_MissionModel*>& KX_UserCollectionManager::GetStoryMissions(bool o) { return o ? L().ownedStoryQuests : L().allStoryQuests; }
std::vector<KX_MissionModel*>& KX_UserCollectionManager::GetSideMissions(bool o) { return o ? L().ownedSideQuests : L().allSideQuests; }
std::vector<KX_EnemyGroupModel*>& KX_UserCollectionManager::GetEnemyGroups(bool o) { return o ? L().ownedEnemyGroups : L().allEnemyGroups; }
std::vector<KX_InventoryItemModel*>& KX_UserCollectionManager::GetItems(bool o) { return o ? L().ownedInventoryItems : L().allInventoryItems; }
std::vector<KX_HeroModel*>& KX_UserCollectionManager::GetHeroes(bool o) { return o ? L().ownedHeroes : L().allHeroes; }
std::vector<KX_AllyModel*>& KX_UserCollectionManager::GetAllies(bool o) { return o ? L().ownedAllies : L().allAllies; }
std::vector<KX_CampaignTaskModel*>& KX_UserCollectionManager::GetTasks(bool o) { return o ? L().ownedTasks : L().allTasks; }
std::vector<KX_CampaignTaskModel*>& KX_UserCollectionManager::GetOwnedAllyTasks() { return L().ownedAllyTasks; }
std::vector<KX_PerilModel*>& KX_UserCollectionManager::GetPerils(bool o) { return o ? L().ownedPerils : L().allPerils; }
std::vector<KX_SurvivorModel*>& KX_UserCollectionManager::GetSurvivors(bool o) { return o ? L().ownedSurvivors : L().allSurvivors; }
std::vector<KX_MissionRuleModel*>& KX_UserCollectionManager::GetMissionRules() { return L().allMissionRules; }
std::vector<KX_EnemyActionModel*>& KX_UserCollectionManager::GetEnemyActions() { return L().allEnemyActions; }
std::vector<KX_EnemyBonusModel*>& KX_UserCollectionManager::GetEnemyBonuses() { return L().allEnemyBonuses; }

// A null group is reported and skipped, whereas the other filling steps pass over null entries
// silently or keep them.
void KX_UserCollectionManager::AddEnemies(std::vector<KX_EnemyGroupModel*>& list, const std::vector<KX_EnemyGroupModel*>* groups) {
    if (!groups) return;
    for (KX_EnemyGroupModel* g : *groups) {
        if (g)
            AddUnique(list, g);
        else
            Common::QRNDebug::LogError("Enemy Group:  has no EnemyModel");
    }
}

void KX_UserCollectionManager::AddInventoryItems(std::vector<KX_InventoryItemModel*>& list,
                                                 const std::vector<KX_InventoryItemModel*>* items) {
    AddNonNull(list, items);
}
void KX_UserCollectionManager::AddHeroes(std::vector<KX_HeroModel*>& list, const std::vector<KX_HeroModel*>* heroes) {
    AddNonNull(list, heroes);
}
void KX_UserCollectionManager::AddAllies(std::vector<KX_AllyModel*>& list, const std::vector<KX_AllyModel*>* allies) {
    AddNonNull(list, allies);
}

void KX_UserCollectionManager::AddAllyEncounters(std::vector<KX_CampaignTaskModel*>& list,
                                                 const std::vector<KX_CampaignTaskModel*>* tasks) {
    if (!tasks) return;
    // Tasks that are not ally encounters are left out even though the product lists them.
    for (KX_CampaignTaskModel* t : *tasks)
        if (t && t->IsAnAllyEncounter()) AddUnique(list, t);
}

// Null campaigns are skipped, but a null quest inside a campaign goes in as one null element.
void KX_UserCollectionManager::AddStoryQuests(std::vector<KX_MissionModel*>& list, const std::vector<KX_CampaignModel*>& campaigns) {
    for (KX_CampaignModel* c : campaigns)
        if (c) AddAllAsTheyStand(list, c->StoryQuests);
}

void KX_UserCollectionManager::AddSideQuests(std::map<int, KX_MissionModel*>& byId, const std::vector<KX_MissionModel*>* generic,
                                             const std::vector<KX_CampaignModel*>* campaigns) {
    auto enter = [&byId](KX_MissionModel* m) {
        // emplace does not replace an existing key, so the first mission with an id stays. A
        // generic mission with id 7 therefore wins over a campaign's mission 7, and an entry
        // already in the map wins over both.
        if (m) byId.emplace(m->Id(), m);
    };
    if (generic)
        for (KX_MissionModel* m : *generic) enter(m);
    if (campaigns)
        for (KX_CampaignModel* c : *campaigns)
            if (c)
                for (KX_MissionModel* m : c->SideQuests) enter(m);
}

void KX_UserCollectionManager::Clear() {
    // Drops the pointers only: the records are not deleted and the ownership preferences stay
    // stored. The lists start again empty with their usual capacities.
    L() = Lists();
    s_database = nullptr;
}

} // namespace QRN::KX
