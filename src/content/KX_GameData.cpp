/*
 * Gives static access to the game in progress: its players, allies, survivors, items, script
 * variables and message logs. Initialize() must run first to create the serializer, variables and
 * caches; its overload then attaches a record and prepares the menus. Accessors walk from the
 * instance to the serializer to the record, and fall back to null or a default when a link is
 * missing. Party changes edit that shared record in place. Saving brings the record up to date,
 * turns it into text once and writes it with the logs to a slot; reading turns a file back into a
 * record, which Load hands to the serializer.
 */
#include "content/KX_GameData.h"

#include <algorithm>
#include <system_error>

#include "engine/KX_GameController.h"
#include "ingame/KX_UI_Game.h"
#include "content/KX_SaveLoader.h"
#include "content/KX_UserCollectionManager.h"
#include "engine/KX_Ally.h"
#include "engine/KX_Campaign.h"
#include "engine/KX_Player.h"
#include "engine/KX_Survivor.h"
#include "framework/PersistentSceneObject.h"
#include "framework/QRNDebug.h"
#include "ui/SaveErrorDialog.h"
#include "framework/QRNTools.h"
#include "platform/system/FileSystem.h"
#include "platform/system/FileWriteQueue.h"
#include "platform/system/JsonRecordRepair.h"
#include "platform/system/Random.h"

namespace QRN::KX {

namespace {

using Common::QRNDebug;
using HeroStatus = KX_Hero::HeroStatus;

// Compares by model id, not by object, so two ally objects made from one model count as the same.
// A null ally or one without a model counts as id 0, so two such allies also match.
bool SameAllyModel(const KX_Ally* a, const KX_Ally* b) {
    const int idA = a && a->Model() ? a->Model()->Id() : 0;
    const int idB = b && b->Model() ? b->Model()->Id() : 0;
    return idA == idB;
}

} // namespace

// --- construction -------------------------------------------------------------------------------

void KX_GameData::Initialize() {
    // The defaults are stored before the new variables object exists. Each run replaces the
    // variables, serializer and caches, so pointers to the former ones must not be kept.
    Common::GlobalVariablesSerializer::StoreGlobalDefaults();
    s_globalFsmVariables = std::make_unique<GameFsmVariables>();
    _game = std::make_unique<KX_GameSerializer>();
    MessageCacheMission = std::make_unique<MasterMessageCache>();
    MessageCacheCampaign = std::make_unique<MasterMessageCache>();
}

// Makes the given record the current one and readies its heroes and allies to activate. The record
// is shared, not copied, so the caller's object changes too. Without an instance, serializer or
// record it does nothing.
void KX_GameData::Initialize(const std::shared_ptr<SerializedGame>& data, int raidSelectStartTime) {
    KX_GameData* self = Self();
    if (!self || !self->_game || !data) return;
    // The number of activations comes from the script variables, not from this player list, so
    // their player count must be set beforehand.
    if (data->Players)
        for (auto& player : *data->Players)
            if (player && player->Hero) player->Hero->SetRemainingActivation(DefaultStartingActivation());
    if (data->AlliesInMission)
        for (auto& ally : *data->AlliesInMission)
            if (ally) ally->SetRemainingActivation(1);
    self->_game->Campaign = std::make_unique<KX_CampaignSerializer>();
    // Must come before the menu code, because AlliesInMission() looks in the current record.
    self->_game->SerializedGame = data;
    // The menus and med pack display are filled only outside debug games and when the game UI
    // already exists.
    if (!Common::PersistentSceneObject::IsDebugGame()) {
        if (KX_UI_Game* hub = KX_UI_Game::Existing()) {
            if (data->Players && hub->HeroMenu) hub->HeroMenu->Initialize(*data->Players);
            // AlliesInMission() creates a missing list, so with the record attached the ally menu
            // may start from an empty one.
            if (KX_LevelLoader::CurrentScene() == Scene::Game && hub->AllyMenu && AlliesInMission()) hub->AllyMenu->Initialize(*AlliesInMission());
            if (s_globalFsmVariables) hub->SetMedPackCount(s_globalFsmVariables->MedpackCount());
        }
    }
    // A raid starts with fresh raid data, replacing what the record carried; for other campaigns
    // the field is left as it is.
    if (data->Campaign && data->Campaign->IsRaid) data->RaidData = std::make_shared<KX_RaidData>(raidSelectStartTime);
}

// --- accessors ----------------------------------------------------------------------------------

KX_GameData* KX_GameData::Self() { return IsInitialized() ? Instance() : nullptr; }

// The pointer is borrowed; the instance keeps ownership, and a new Initialize() replaces the
// object.
KX_GameSerializer* KX_GameData::Game() {
    KX_GameData* self = Self();
    return self ? self->_game.get() : nullptr;
}

// The base of nearly all accessors here. Null means there is no instance, no serializer or no
// attached record.
SerializedGame* KX_GameData::Record() {
    KX_GameSerializer* game = Game();
    return game ? game->SerializedGame.get() : nullptr;
}

// Null means the record has no player list, which differs from an empty list. The pointer leads
// into the record, so do not keep it after another game is attached.
KX_GameData::PlayerList* KX_GameData::Players() {
    SerializedGame* record = Record();
    return record && record->Players ? &*record->Players : nullptr;
}

// Counts filled seats, so it can be smaller than the list: a list of four with one null seat gives
// 3.
int KX_GameData::PlayerCount() {
    PlayerList* players = Players();
    if (!players) return 0;
    return static_cast<int>(std::count_if(players->begin(), players->end(), [](const auto& p) { return p != nullptr; }));
}

KX_GameData::AllyList* KX_GameData::Allies() {
    SerializedGame* record = Record();
    return record && record->Allies ? &*record->Allies : nullptr;
}

// Creates the list on first use, so a mere call can turn a missing list into an empty one in the
// record. Once a record exists the result is not null.
KX_GameData::AllyList* KX_GameData::AlliesInMission() {
    SerializedGame* record = Record();
    if (!record) return nullptr;
    if (!record->AlliesInMission) {
        record->AlliesInMission.emplace();
        record->AlliesInMission->reserve(static_cast<size_t>(KX_GameSerializer::MAX_ALLY));
    }
    return &*record->AlliesInMission;
}

// Creates a missing list in the same way, so callers can append at once.
KX_GameData::SurvivorList* KX_GameData::Survivors() {
    SerializedGame* record = Record();
    if (!record) return nullptr;
    if (!record->Survivors) {
        record->Survivors.emplace();
        record->Survivors->reserve(static_cast<size_t>(KX_GameSerializer::MAX_SURVIVOR));
    }
    return &*record->Survivors;
}

KX_GameData::ItemList* KX_GameData::GroupItems() {
    SerializedGame* record = Record();
    return record && record->Items ? &*record->Items : nullptr;
}

KX_CampaignModel* KX_GameData::CurrentCampaign() {
    SerializedGame* record = Record();
    return record ? record->Campaign : nullptr;
}

// Hands out shared ownership, so the data stays alive for the caller even if the record's pointer
// is replaced.
std::shared_ptr<KX_RaidData> KX_GameData::RaidData() {
    SerializedGame* record = Record();
    return record ? record->RaidData : nullptr;
}

// Without a current record the data is dropped silently.
void KX_GameData::SetRaidData(std::shared_ptr<KX_RaidData> raidData) {
    if (SerializedGame* record = Record()) record->RaidData = std::move(raidData);
}

std::vector<int>* KX_GameData::SkillSelectionValues() {
    SerializedGame* record = Record();
    return record && record->SkillSelection ? &*record->SkillSelection : nullptr;
}

// --- party questions ----------------------------------------------------------------------------

bool KX_GameData::IsSkillEquipped(int skillId) {
    PlayerList* players = Players();
    if (!players) return false;
    return std::any_of(players->begin(), players->end(), [&](const auto& p) { return p && p->IsSkillEquipped(skillId); });
}

// Searches by object identity and returns the seat number, null seats included; -1 when the player
// is not there.
int KX_GameData::GetPlayerIndex(const KX_Player* player) {
    PlayerList* players = Players();
    if (!players || !player) return -1;
    for (size_t i = 0; i < players->size(); ++i)
        if ((*players)[i].get() == player) return static_cast<int>(i);
    return -1;
}

int KX_GameData::GetPlayerIndex(const KX_Hero* hero) {
    PlayerList* players = Players();
    if (!players || !hero) return -1;
    for (size_t i = 0; i < players->size(); ++i)
        if ((*players)[i] && (*players)[i]->Hero.get() == hero) return static_cast<int>(i);
    return -1;
}

// Reads the record directly rather than through AlliesInMission(), so that asking does not create
// the list.
int KX_GameData::GetAllyIndex(const KX_Ally* ally) {
    SerializedGame* record = Record();
    if (!record || !record->AlliesInMission || !ally) return -1;
    for (size_t i = 0; i < record->AlliesInMission->size(); ++i)
        if ((*record->AlliesInMission)[i].get() == ally) return static_cast<int>(i);
    return -1;
}

// Models are compared by pointer, so the argument must be the same loaded model object the hero
// refers to.
KX_Hero* KX_GameData::GetHero(const KX_HeroModel* model) {
    PlayerList* players = Players();
    if (!players) return nullptr;
    for (const auto& player : *players)
        if (player && player->Hero && player->Hero->Model() == model) return player->Hero.get();
    return nullptr;
}

// Looks at the group's items only; reward skills held by the players are not searched.
bool KX_GameData::IsInInventory(const KX_InventoryItemModel* item) {
    ItemList* items = GroupItems();
    return items && std::find(items->begin(), items->end(), item) != items->end();
}

// Adds up what the heroes have left. With one activation on a healthy hero and two on an
// incapacitated one, the result is 1, or 3 when incapacitated heroes are included.
int KX_GameData::RemainingHeroActivations(bool includeIncapacitatedHeroes) {
    PlayerList* players = Players();
    if (!players) return 0;
    int total = 0;
    for (const auto& player : *players) {
        if (!player || !player->Hero) continue;
        if (!includeIncapacitatedHeroes && player->Hero->Status() == HeroStatus::Incapacitated) continue;
        total += player->Hero->RemainingActivation();
    }
    return total;
}

// Also leaves a missing list missing, and then answers 0.
int KX_GameData::RemainingAllyActivations() {
    SerializedGame* record = Record();
    if (!record || !record->AlliesInMission) return 0;
    int total = 0;
    for (const auto& ally : *record->AlliesInMission)
        if (ally) total += ally->RemainingActivation();
    return total;
}

// Asks whether each hero has activated, not whether any activations remain. Withdrawn heroes do
// not hold up the answer, and with no players it is true.
bool KX_GameData::HasAllHeroesActivatedOnceThisRound(bool ignoreIncapacitatedHeroes) {
    PlayerList* players = Players();
    if (!players) return true;
    for (const auto& player : *players) {
        if (!player || !player->Hero) continue;
        const KX_Hero& hero = *player->Hero;
        if (hero.Status() == HeroStatus::Withdrawn) continue;
        if (ignoreIncapacitatedHeroes && hero.Status() == HeroStatus::Incapacitated) continue;
        if (!hero.HasActivated()) return false;
    }
    return true;
}

// Two activations per hero in a two-player game and one in any other, also when the script
// variables do not exist yet.
int KX_GameData::DefaultStartingActivation() {
    return s_globalFsmVariables && s_globalFsmVariables->PlayerCount() == 2 ? 2 : 1;
}

// Returns a seat number, or -1 when no seat qualifies. With healthyOnly the seat needs a hero
// whose status is Normal, so withdrawn heroes are left out as well as incapacitated ones.
int KX_GameData::GetRandomPlayerIndex(bool healthyOnly) {
    KX_GameData* self = Self();
    PlayerList* players = Players();
    if (!self || !players) return -1;
    // The buffer is kept in the instance and reused, so it must be cleared before each pick.
    auto& indices = self->_randPlayerIndices;
    indices.clear();
    const int count = PlayerCount();
    for (int i = 0; i < count && i < static_cast<int>(players->size()); ++i) {
        const auto& player = (*players)[static_cast<size_t>(i)];
        if (!player) continue;
        if (healthyOnly && (!player->Hero || player->Hero->Status() != HeroStatus::Normal)) continue;
        Common::QRNTools::AddUniqueItem(indices, i);
    }
    if (indices.empty()) return -1;
    // One draw, even when one seat qualifies: a seeded game replays draw for draw.
    return indices[static_cast<size_t>(Platform::Random::Range(0, static_cast<int>(indices.size())))];
}

// The number a message is filed under: the round during a mission, otherwise the count of
// completed missions, so 3 after three missions. It goes with GetCurrentMessageCache, which
// chooses by the same scene test.
int KX_GameData::GetCurrentMessageIndex() {
    if (KX_LevelLoader::CurrentScene() == Scene::Game) return s_globalFsmVariables ? s_globalFsmVariables->Round() : 0;
    if (KX_Campaign::IsInitialized()) return static_cast<int>(KX_Campaign::Instance()->CompletedMissionIds.size());
    QRNDebug::LogError("Trying to get CompletedMission index with null campaign.");
    return -1;
}

MasterMessageCache* KX_GameData::GetCurrentMessageCache() {
    KX_GameData* self = Self();
    if (!self) return nullptr;
    return KX_LevelLoader::CurrentScene() == Scene::Game ? self->MessageCacheMission.get() : self->MessageCacheCampaign.get();
}

const char* KX_GameData::GetCampaignDifficultyKey(CampaignDifficulty difficulty) {
    switch (difficulty) {
        case CampaignDifficulty::Normal: return "UI_DIFFICULTY_NORMAL";
        case CampaignDifficulty::Hard: return "UI_DIFFICULTY_HARD";
        case CampaignDifficulty::Heroic: return "UI_DIFFICULTY_HEROIC";
        case CampaignDifficulty::Legendary: return "UI_DIFFICULTY_LEGENDARY";
    }
    return nullptr;
}

// Only Hard has settings of its own here; other difficulties read DifficultyNormal. Without a
// campaign the result is a default-built value.
DifficultySettings KX_GameData::GetDifficultySettings(const KX_CampaignModel* campaign, CampaignDifficulty difficulty) {
    if (!campaign) {
        QRNDebug::LogError("No current campaign model");
        return DifficultySettings{};
    }
    return difficulty == CampaignDifficulty::Hard ? campaign->DifficultyHard : campaign->DifficultyNormal;
}

// --- party changes ------------------------------------------------------------------------------

void KX_GameData::AddAllyToAssets(const std::shared_ptr<KX_Ally>& ally) {
    SerializedGame* record = Record();
    if (!record || !ally) return;
    if (!record->Allies) record->Allies.emplace();
    // The duplicate test comes first, so a refused ally does not touch the campaign's restricted
    // ids.
    for (const auto& asset : *record->Allies) {
        if (asset && SameAllyModel(asset.get(), ally.get())) {
            QRNDebug::LogError("The ally you are trying to add (" + ally->Name() + ") is already in the party assets!");
            return;
        }
    }
    // On the world map the ally may no longer join through a task; elsewhere there is no campaign to tell.
    if (ally->Model() && KX_Campaign::IsInitialized()) Common::QRNTools::AddUniqueItem(KX_Campaign::Instance()->RestrictedAllyIds, ally->Model()->Id());
    record->Allies->push_back(ally);
}

// Removes by model, so any ally object of the same model will do as the argument. The id that
// AddAllyToAssets put in RestrictedAllyIds stays there.
void KX_GameData::RemoveAllyFromAssets(const KX_Ally* ally) {
    SerializedGame* record = Record();
    if (!record || !ally || !record->Allies) return;
    auto& list = *record->Allies;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& a) { return a && SameAllyModel(a.get(), ally); }), list.end());
}

// Puts the ally in the mission with one fresh activation, whatever it had left before.
void KX_GameData::AddAllyToMission(const std::shared_ptr<KX_Ally>& ally) {
    SerializedGame* record = Record();
    if (!record || !ally) return;
    // Safe to dereference because the record was checked above and the accessor creates a missing
    // list.
    AllyList& list = *AlliesInMission();
    // Checked before the removal below, so the call changes nothing when two allies are already
    // present.
    if (list.size() >= 2) {
        QRNDebug::LogError("Maximum number of allies you can have in a mission is 2.");
        return;
    }
    // Takes out an earlier entry of the same model so that it cannot appear twice. This must
    // precede SetInMission(true), because a removal clears that flag on the ally passed in.
    RemoveAllyFromMission(ally.get());
    ally->SetInMission(true);
    ally->SetRemainingActivation(1);
    ally->SetActivationsUsed(0);
    list.push_back(ally);
}

// Removes entries by model and clears the flag on the argument only if something was removed. The
// argument is used after the erase, so the caller must hold its own reference, as AddAllyToMission
// does.
void KX_GameData::RemoveAllyFromMission(KX_Ally* ally) {
    SerializedGame* record = Record();
    if (!ally || !record || !record->AlliesInMission) return;
    auto& list = *record->AlliesInMission;
    const size_t before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& a) { return a && SameAllyModel(a.get(), ally); }), list.end());
    if (list.size() != before) ally->SetInMission(false);
}

// Keeps up to eight values in the order added and does not look for duplicates; a ninth is logged
// and dropped.
void KX_GameData::AddSkillValueToSelection(int skillValue) {
    SerializedGame* record = Record();
    if (!record) return;
    if (!record->SkillSelection) record->SkillSelection.emplace();
    if (record->SkillSelection->size() < 8)
        record->SkillSelection->push_back(skillValue);
    else
        QRNDebug::LogError("Cannot Add Skill Value to selection, players have already learned 8 skills.");
}

// Returns incapacitated and withdrawn heroes alike to Normal.
void KX_GameData::ResetHeroStatus() {
    if (PlayerList* players = Players())
        for (auto& player : *players)
            if (player && player->Hero) player->Hero->SetStatus(HeroStatus::Normal);
}

// Takes a signed change and updates both the script variable and the display. God mode blocks it
// during a mission only. The count is not held at zero: 0 with a change of -1 stores -1.
void KX_GameData::ChangeMedPackCount(int deltaMedPackCount) {
    if (KX_LevelLoader::CurrentScene() == Scene::Game && KX_GameController::IsGodModeOn()) return;
    if (!s_globalFsmVariables) return;
    // Wraps like the scripts' integer arithmetic instead of overflowing.
    const int count = static_cast<int>(static_cast<unsigned>(s_globalFsmVariables->MedpackCount()) + static_cast<unsigned>(deltaMedPackCount));
    s_globalFsmVariables->SetMedpackCount(count);
    if (KX_UI_Game* hub = KX_UI_Game::Existing()) hub->SetMedPackCount(count);
}

// Fills the survivor list in two steps: first the survivors that match the players' heroes, then
// random ones up to the limit. It appends to what the list already holds, so it is meant for the
// start of a game.
void KX_GameData::AddSurvivorsToGame() {
    SurvivorList* survivors = Survivors();
    PlayerList* players = Players();
    if (!survivors) return;
    std::vector<KX_HeroModel*> pool;
    for (KX_HeroModel* hero : KX_UserCollectionManager::GetHeroes(true))
        if (hero) pool.push_back(hero);
    const auto& models = KX_UserCollectionManager::GetSurvivors(false);
    // Finds the survivor linked to a hero by model pointer; null when none is linked.
    auto survivorOf = [&](const KX_HeroModel* hero) -> KX_SurvivorModel* {
        for (KX_SurvivorModel* model : models)
            if (model && model->AssociatedModel == hero) return model;
        return nullptr;
    };
    // Taken before the players' heroes leave the pool, so the test below depends on what the user
    // owns and not on who is playing.
    const size_t owned = pool.size();
    const int count = PlayerCount();
    for (int i = 0; players && i < count && i < static_cast<int>(players->size()); ++i) {
        const auto& player = (*players)[static_cast<size_t>(i)];
        KX_HeroModel* hero = player && player->Hero ? player->Hero->Model() : nullptr;
        if (!hero) continue;
        if (KX_SurvivorModel* model = survivorOf(hero)) {
            // A hero in play must leave the pool, or the random step could draw the same survivor
            // again.
            pool.erase(std::remove(pool.begin(), pool.end(), hero), pool.end());
            survivors->push_back(std::make_shared<KX_Survivor>(model, false));
        }
    }
    const size_t capacity = static_cast<size_t>(KX_GameSerializer::MAX_SURVIVOR);
    // A small collection may not fill the list, so three fixed heroes join the pool, each only if
    // it can be found and is not there yet.
    if (owned < capacity) {
        for (int id : {14, 15, 16})
            if (KX_HeroModel* hero = KX_UserCollectionManager::GetHero(id, false)) Common::QRNTools::AddUniqueItem(pool, hero);
    }
    // Each pass takes one hero out of the pool, even one without a survivor, so the loop ends when
    // the pool runs dry though the list may not be full.
    while (survivors->size() < capacity && !pool.empty()) {
        KX_HeroModel* hero = Common::QRNTools::GetRandomElementAndRemove(pool);
        if (KX_SurvivorModel* model = survivorOf(hero))
            survivors->push_back(std::make_shared<KX_Survivor>(model, false));
        else
            QRNDebug::LogWarningFormat("Hero Id {0} associated survivor is not added in the current campaign model", hero->Id());
    }
}

// Picks random items for the group until the currency falls below the threshold, the candidates
// run out or five are chosen. No currency gives no value at all, while an empty list means that
// nothing could be picked. The items are only returned; the group's inventory is not changed.
std::optional<KX_GameData::ItemList> KX_GameData::GenerateItemsToAward(int itemCurrencyRemaining) {
    if (itemCurrencyRemaining <= 0) return std::nullopt;
    ItemList candidates;
    // Weapons, modifications, reward skills and items the group already has cannot be awarded.
    for (KX_InventoryItemModel* item : KX_UserCollectionManager::GetItems(true))
        if (item && !item->IsWeapon() && !item->IsModification() && !item->IsRewardSkill() && !IsInInventory(item))
            candidates.push_back(item);
    // Both counters start with what the party already has, from group items, equipped skills and
    // reward skills, so that the limits below cover old and new pieces together.
    int armor = 0;
    int accessories = 0;
    if (ItemList* items = GroupItems()) {
        for (KX_InventoryItemModel* item : *items) {
            if (!item) continue;
            armor += item->IsArmor() ? 1 : 0;
            accessories += item->IsAccessory() ? 1 : 0;
        }
    }
    const int n = PlayerCount();
    PlayerList* players = Players();
    for (int i = 0; players && i < n && i < static_cast<int>(players->size()); ++i) {
        const auto& player = (*players)[static_cast<size_t>(i)];
        if (!player) continue;
        KX_HeroModel* hero = player->Hero ? player->Hero->Model() : nullptr;
        if (hero && player->EquippedSkills) {
            for (int skillId : *player->EquippedSkills) {
                // Equipped skills are stored as ids and resolved through the hero's model; an
                // unknown id is passed over.
                KX_SkillModel* skill = hero->GetSkill(skillId);
                if (!skill) continue;
                armor += skill->HasAny(KX_SkillModel::SkillExceptions::IsArmor) ? 1 : 0;
                accessories += skill->HasAny(KX_SkillModel::SkillExceptions::IsAccessory) ? 1 : 0;
            }
        }
        if (player->RewardSkills) {
            for (int itemId : *player->RewardSkills) {
                KX_InventoryItemModel* item = KX_UserCollectionManager::GetItem(itemId, false);
                if (!item) continue;
                // This hero's reward counts as a second piece of armor.
                armor += (item->IsArmor() ? 1 : 0) + (item->NameKey == "HERO_ZEL_REWARD" ? 1 : 0);
                accessories += item->IsAccessory() ? 1 : 0;
            }
        }
    }
    const int threshold = s_globalFsmVariables ? s_globalFsmVariables->ItemFameThreshold() : 0;
    ItemList result;
    result.reserve(16);
    int currency = itemCurrencyRemaining;
    // With currency 100, threshold 50 and a first pick costing 60, 40 is left and the loop stops
    // after one item. The cost is not compared with the currency, so the last pick may take it
    // below zero.
    while (result.size() < 5) {
        if (currency < threshold || candidates.empty()) break;
        // The party may hold one armor and three accessories per player: with 3 players, armor
        // stops at 3 and accessories at 9. The test is repeated each round because the previous
        // pick may have reached a limit.
        if (armor >= n) std::erase_if(candidates, [](auto* item) { return item->IsArmor(); });
        if (accessories >= 3 * n) std::erase_if(candidates, [](auto* item) { return item->IsAccessory(); });
        // Removing a whole category can empty the list, and the draw below needs at least one
        // element.
        if (candidates.empty()) break;
        KX_InventoryItemModel* pick = Common::QRNTools::GetRandomElementAndRemove(candidates);
        if (pick->IsArmor())
            ++armor;
        else
            accessories += pick->IsAccessory() ? 1 : 0;
        result.push_back(pick);
        currency -= pick->CostFame;
    }
    // A fifth pick serves as the sign that item costs are too low; it is logged, but all five are
    // still returned.
    if (result.size() == 5) QRNDebug::LogError("Trying to award more than 4 items... Check the CostFame value on items in the database");
    return result;
}

// --- saving and loading -------------------------------------------------------------------------

namespace {
// A names the slot's main file and B its backup, as in "file A of slot 2 was not written".
std::string SlotFileFailure(char file, int slot) {
    return std::string("file ") + file + " of slot " + std::to_string(slot) + " was not written";
}
} // namespace

// Compares by pointer with the current campaign's starting mission for new players; false when
// either is missing.
bool KX_GameData::IsTutorialDrill(const KX_MissionModel* mission) {
    const KX_CampaignModel* campaign = CurrentCampaign();
    return mission && campaign && campaign->NewPlayersStartingMission == mission;
}

// Writes before returning, so true covers the files too when writeToDisk is set. Without it only
// the record in memory is updated.
bool KX_GameData::Save(bool writeToDisk, bool saveBackup, bool isMidGameSave) {
    std::string failure;
    if (SaveRecord(writeToDisk, saveBackup, isMidGameSave, false, failure)) return true;
    ReportSaveFailure(failure);
    return false;
}

// True means that the main file was queued, not that it is on disk; a later failure is reported by
// the callback in QueueText. It asks for no backup, since the text is handed over to the queue.
bool KX_GameData::SaveInBackground(bool isMidGameSave) {
    std::string failure;
    if (SaveRecord(true, false, isMidGameSave, true, failure)) return true;
    ReportSaveFailure(failure);
    return false;
}


void KX_GameData::ReportSaveFailure(const std::string& reason) {
    QRNDebug::LogError("The game could not be saved: " + reason);
    SaveErrorDialog::Show();
}

// Takes the record by plain reference because the replacement changes the live record, not a copy.
bool KX_GameData::BuildSaveText(SerializedGame& record, std::string& text) {
    // One value that is no number would make every later save fail: it is saved as 0, and named.
    Platform::ReplaceNonFinite(record, [](const std::string& field) {
        QRNDebug::LogError("Saved game: " + field + " is not a finite number; it is saved as 0");
    });
    return KX_GameSerializer::WriteJSONToDisk(&text, &record);
}

// Does the work for both kinds of save, and leaves the reason in failure whenever it returns
// false. It shows no dialog itself; its callers do that.
bool KX_GameData::SaveRecord(bool writeToDisk, bool saveBackup, bool isMidGameSave, bool inBackground, std::string& failure) {
    KX_GameData* self = Self();
    SerializedGame* record = Record();
    if (!self || !record) {
        failure = "GameData has not been initialized";
        return false;
    }
    const Scene scene = KX_LevelLoader::CurrentScene();
    // The tutorial's drill is no campaign state, and its gates and arrows are not saved: a save in
    // its middle keeps the slot at the drill's start, so a load begins the drill again.
    if (isMidGameSave && scene == Scene::Game && IsTutorialDrill(KX_GameController::CurrentMissionModel())) return true;
    // Brings the record up to date first, so that the text below holds the present state and a
    // memory-only save is complete at this point.
    self->_game->Save(scene, isMidGameSave);
    if (!writeToDisk) return true;
    const int slot = record->SaveIndex;
    // Checked after the update, so a bad slot stops the files but not the record in memory.
    if (!KX_SaveLoader::IsValidSlot(slot)) {
        failure = "cannot save to slot " + std::to_string(slot);
        return false;
    }
    // The text is made once; a record that cannot be written leaves every file as it was.
    std::string text;
    if (!BuildSaveText(*record, text)) {
        failure = "the record could not be written as text";
        return false;
    }
    const std::string fileA = KX_SaveLoader::GetFilePath(slot, false);
    // The background branch moves the text away, so it must not be combined with saveBackup, which
    // needs the text on the next line.
    if (inBackground ? !QueueText(std::move(text), fileA, slot) : !WriteText(text, fileA)) {
        failure = SlotFileFailure('A', slot);
        return false;
    }
    // A failed backup is only noted here, so that the logs still get written before it is
    // reported.
    const bool backupWritten = !saveBackup || WriteText(text, KX_SaveLoader::GetFilePath(slot, true));

    MasterMessageCache& mission = *self->MessageCacheMission;
    MasterMessageCache& campaign = *self->MessageCacheCampaign;
    // An open stream is kept and not opened again. The second argument is false only for a save in
    // the game scene that is not mid-game; the campaign log passes true each time.
    const bool missionOpen =
        mission.IsStreamOpen() || mission.OpenLogStream(KX_SaveLoader::GetLogFilePath(slot, true, false), scene != Scene::Game || isMidGameSave);
    const bool campaignOpen = campaign.IsStreamOpen() || campaign.OpenLogStream(KX_SaveLoader::GetLogFilePath(slot, false, false), true);
    // A log whose file cannot be opened keeps its lines for the next save, and the save says so.
    bool ok = missionOpen && campaignOpen;
    // The flush stands before "&& ok" so that it runs even when the other log has already failed.
    if (missionOpen) ok = mission.FlushLogStream() && ok;
    if (campaignOpen) ok = campaign.FlushLogStream() && ok;
    // Returns before the log copies, so the backup logs do not move ahead of a backup record that
    // was not written.
    if (!backupWritten) {
        failure = SlotFileFailure('B', slot);
        return false;
    }
    // The logs are copied after the flush so that the copies include the newest lines. Each copy
    // is tried even if the one before it failed.
    if (saveBackup) {
        ok = KX_SaveLoader::CopyFile(KX_SaveLoader::GetLogFilePath(slot, true, false), KX_SaveLoader::GetLogFilePath(slot, true, true)) && ok;
        ok = KX_SaveLoader::CopyFile(KX_SaveLoader::GetLogFilePath(slot, false, false), KX_SaveLoader::GetLogFilePath(slot, false, true)) && ok;
    }
    if (!ok) failure = "the game logs of slot " + std::to_string(slot) + " were not all written";
    return ok;
}

// Gives the record to the serializer and passes on its answer; false when the game data has not
// been initialized.
bool KX_GameData::Load(const std::shared_ptr<SerializedGame>& savedGame, Scene sceneToLoad) {
    if (!savedGame) {
        QRNDebug::LogError("Cannot load null saved game");
        return false;
    }
    KX_GameSerializer* game = Game();
    return game && game->Load(savedGame, sceneToLoad);
}

// Creates the folder if needed and replaces the file in one step. Exceptions are logged and become
// false, so callers need only check the result.
bool KX_GameData::WriteText(const std::string& text, const std::string& filePath) {
    if (filePath.empty()) {
        QRNDebug::LogError("Path is null");
        return false;
    }
    try {
        std::filesystem::path path(filePath);
        if (path.has_parent_path() && !Platform::FileSystem::CreateDirectory(path.parent_path())) return false;
        return Platform::FileSystem::WriteAtomic(path, text);
    } catch (const std::exception& e) {
        QRNDebug::LogError("Cannot write " + filePath + ": " + e.what());
        return false;
    }
}

// The folder is created at once, so that failure is known on return; failures of the write itself
// arrive later through the callback.
bool KX_GameData::QueueText(std::string text, const std::string& filePath, int slot) {
    try {
        std::filesystem::path path(filePath);
        if (path.has_parent_path() && !Platform::FileSystem::CreateDirectory(path.parent_path())) return false;
        // The callback can run after this method has returned, so it captures the slot by value
        // and no reference to a local.
        Platform::FileWriteQueue::WriteAtomic(path, std::move(text), [slot](const std::string& reason) {
            QRNDebug::LogError(reason);
            ReportSaveFailure(SlotFileFailure('A', slot));
        });
        return true;
    } catch (const std::exception& e) {
        QRNDebug::LogError("Cannot write " + filePath + ": " + e.what());
        return false;
    }
}

// Writes any record to any path. The record is const, so numbers that are not finite are not
// replaced here as BuildSaveText does.
bool KX_GameData::WriteToDisk(const SerializedGame* game, const std::string& filePath) {
    if (filePath.empty()) {
        QRNDebug::LogError("Path is null");
        return false;
    }
    std::string text;
    return KX_GameSerializer::WriteJSONToDisk(&text, game) && WriteText(text, filePath);
}

// Returns null with a logged reason when the file is missing, larger than the limit, unreadable or
// not a valid record; a partly read record is not handed out.
std::shared_ptr<SerializedGame> KX_GameData::ReadFromDisk(const std::string& filePath) {
    if (filePath.empty() || !Platform::FileSystem::Exists(filePath)) {
        QRNDebug::LogError(filePath + " does not exist");
        return nullptr;
    }
    std::string error;
    auto text = Platform::FileSystem::ReadText(filePath, kMaxSaveFileBytes, &error);
    if (!text) {
        QRNDebug::LogError("Unreadable save file " + filePath + ": " + error);
        return nullptr;
    }
    auto record = std::make_shared<SerializedGame>();
    if (!Platform::ReadRecord(*text, *record, &error)) {
        QRNDebug::LogError("Unreadable save file " + filePath + ": " + error);
        return nullptr;
    }
    return record;
}

// Reads the main or the backup file of a slot.
std::shared_ptr<SerializedGame> KX_GameData::ReadFromDisk(int slot, bool isBackup) {
    if (!KX_SaveLoader::IsValidSlot(slot)) {
        QRNDebug::LogError("Cannot read save slot " + std::to_string(slot));
        return nullptr;
    }
    auto record = ReadFromDisk(KX_SaveLoader::GetFilePath(slot, isBackup));
    // The slot asked for wins over the index stored in the file, so the next save goes back to the
    // slot the game was read from.
    if (record) record->SaveIndex = slot;
    return record;
}

} // namespace QRN::KX
