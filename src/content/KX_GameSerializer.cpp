/*
 * Keeps the running game's record in two forms at once: live objects (players, allies, survivors,
 * items, campaign, mission) and the plain ids, counts and flags that stand for them in a save.
 * Saving gathers the globals, the product codes and the current scene's part into the record, then
 * derives the plain fields from the live ones. Loading goes the other way: the record is checked
 * and its live objects are rebuilt, and only after that do the globals, the current record, the
 * scene and the interface change. Both directions work on the shared record itself, not on a copy,
 * so a holder of the pointer sees the changes.
 */
#include "content/KX_GameSerializer.h"

#include "content/KX_GameData.h"
#include "engine/KX_GameController.h"
#include "ingame/KX_UI_Game.h"
#include "content/KX_UserCollectionManager.h"
#include "engine/KX_Ally.h"
#include "engine/KX_Player.h"
#include "engine/KX_Survivor.h"
#include "framework/QRNDebug.h"
#include "framework/RecordText.h"

namespace QRN::KX {

namespace {

using Common::QRNDebug;

// An absent array counts as empty. A record without HeroIds therefore has 0 seats, and the length
// checks that run against the seats pass.
template <class T>
size_t SizeOf(const std::optional<std::vector<T>>& array) {
    return array ? array->size() : 0;
}

// A present array shorter than the one it runs beside cannot be decoded.
template <class T>
bool ShortArray(const std::optional<std::vector<T>>& array, size_t needed, const char* name, std::string& error) {
    // Absent and longer arrays both pass; only a present one that is too short is refused.
    // SkillsInfo with 2 entries beside 3 hero ids gives "SkillsInfo holds 2 entries for 3".
    if (array && array->size() < needed) {
        error = std::string(name) + " holds " + std::to_string(array->size()) + " entries for " + std::to_string(needed);
        return true;
    }
    return false;
}

// True means the value is bad and error has been filled, so callers stop on true. Both bounds are
// allowed: for 0 to 1, a value of 2 is refused and 1 passes.
bool OutOfRange(int value, int low, int high, const char* name, std::string& error) {
    if (value >= low && value <= high) return false;
    error = std::string(name) + " " + std::to_string(value) + " is outside " + std::to_string(low) + " to " + std::to_string(high);
    return true;
}

// The record keeps its enums as plain ints, so a file can hold any number there. Checking here
// lets later code cast the value without testing it again.
template <class E>
bool NotAMember(int value, const char* name, std::string& error) {
    if (Platform::IsValidEnum(static_cast<E>(value))) return false;
    error = std::string(name) + " " + std::to_string(value) + " is no member of its enum";
    return true;
}

// Lengths, counts and enum values the decoder relies on.
bool Validate(const SerializedGame& record, std::string& error) {
    if (NotAMember<CampaignDifficulty>(record.CampaignDifficulty, "CampaignDifficulty", error)) return false;
    if (NotAMember<Scene>(record.CurrentScene, "CurrentScene", error)) return false;
    if (OutOfRange(record.IsMidGameSave, 0, 1, "IsMidGameSave", error)) return false;
    if (record.CampaignData && NotAMember<SerializedCampaign::QuestDifficulty>(record.CampaignData->Difficulty, "CampaignData.Difficulty", error))
        return false;
    // Decompress indexes these arrays by seat with no bounds check of its own, so an array added
    // to that loop needs its check here too. HeroXP has none because decoding does not read it,
    // and Compress lengthens it when needed.
    const size_t seats = SizeOf(record.HeroIds);
    if (ShortArray(record.RemainingActivationCount, seats, "RemainingActivationCount", error)) return false;
    if (ShortArray(record.ActivationsUsed, seats, "ActivationsUsed", error)) return false;
    if (ShortArray(record.SkillsInfo, seats, "SkillsInfo", error)) return false;
    if (ShortArray(record.SurvivorAvailabilities, SizeOf(record.SurvivorIds), "SurvivorAvailabilities", error)) return false;
    if (const auto& quest = record.QuestData) {
        // There may be more ids than paths but not fewer: 3 paths with 2 ids are refused.
        if (quest->ActivatedSpawnPointIds.size() < quest->ActivatedSpawnPointPaths.size()) {
            error = "ActivatedSpawnPointIds is shorter than ActivatedSpawnPointPaths";
            return false;
        }
        if (quest->HeroActivationStates.size() < seats || quest->HeroHealthStates.size() < seats) {
            error = "the mission's hero arrays are shorter than the seats";
            return false;
        }
        for (int status : quest->HeroHealthStates)
            if (NotAMember<KX_Hero::HeroStatus>(status, "HeroHealthStates", error)) return false;
    }
    return true;
}

// Entries 0 to 7 above 0.
void ReadSkills(const std::optional<std::vector<int>>& saved, std::vector<int>& into) {
    // An absent array adds nothing. Zeros mark empty slots and are skipped, so gaps close up: a
    // saved 5, 0, 7 is read as 5, 7 and is written back next time as 5, 7 and zeros.
    if (!saved) return;
    for (size_t i = 0; i < saved->size() && i < KX_GameSerializer::kSkillSlots; ++i)
        if ((*saved)[i] > 0) into.push_back((*saved)[i]);
}

// The saved array has a fixed length whatever the list holds: the unused slots are 0 and entries
// past the last slot are not saved. An absent list leaves the array saved before as it is.
void WriteSkills(const std::optional<std::vector<int>>& list, std::optional<std::vector<int>>& into) {
    if (!list) return;
    into = std::vector<int>(KX_GameSerializer::kSkillSlots, 0);
    for (size_t i = 0; i < list->size() && i < KX_GameSerializer::kSkillSlots; ++i) (*into)[i] = (*list)[i];
}

std::shared_ptr<SerializedAlly> AllyInfo(const KX_Ally& ally, bool withActivations) {
    auto info = std::make_shared<SerializedAlly>();
    info->Id = ally.Model() ? ally.Model()->Id() : 0;
    info->UseCount = ally.UseCount();
    // Without activations the two counts keep the defaults of a new SerializedAlly. Compress asks
    // for them only for the allies in the mission, and Decompress reads them back only for that
    // list.
    if (withActivations) {
        info->RemainingActivationCount = ally.RemainingActivation();
        info->ActivationsUsed = ally.ActivationsUsed();
    }
    info->InMission = ally.InMission();
    info->HasExtension = ally.HasExtension();
    return info;
}

// An unknown ally drops that entry alone; the rest of the array is still read.
void ReadAllies(const std::optional<std::vector<std::shared_ptr<SerializedAlly>>>& infos, std::vector<std::shared_ptr<KX_Ally>>& into,
                bool withActivations) {
    if (!infos) return;
    for (const auto& info : *infos) {
        // Compress leaves a null entry where the live list held a null ally, so a null here is
        // skipped without a log line.
        if (!info) continue;
        KX_AllyModel* model = KX_UserCollectionManager::GetAlly(info->Id, false);
        if (!model) {
            QRNDebug::LogError("Couldn't find a saved ally.");
            continue;
        }
        auto ally = std::make_shared<KX_Ally>(model, 0, 0, true);
        ally->SetUseCount(info->UseCount);
        ally->SetInMission(info->InMission);
        ally->SetHasExtension(info->HasExtension);
        if (withActivations) {
            ally->SetRemainingActivation(info->RemainingActivationCount);
            ally->SetActivationsUsed(info->ActivationsUsed);
        }
        into.push_back(std::move(ally));
    }
}

} // namespace

// The three parts are made at once because Save and Load use them without a null check. The record
// itself is not made here, and until one is set Save returns null.
KX_GameSerializer::KX_GameSerializer()
    : Campaign(std::make_unique<KX_CampaignSerializer>()),
      Mission(std::make_unique<KX_MissionSerializer>()),
      Globals(std::make_unique<Common::GlobalVariablesSerializer>()) {}

// Returns the live record, or null when there is none. The order matters: the scene's part may
// replace CurrentQuest, and Compress then takes CurrentQuestId from it. For scenes other than Game
// and WorldMap, the quest and campaign data stay as they were last filled.
std::shared_ptr<KX::SerializedGame> KX_GameSerializer::Save(Scene currentScene, bool midGameSave) {
    if (!SerializedGame) return nullptr;
    KX::SerializedGame& record = *SerializedGame;
    record.GlobalVarData = Globals->Save();
    if (!record.ProductIds) {
        record.ProductIds.emplace();
        record.ProductIds->reserve(32);
    }
    // The list is rebuilt on each save, so a product that the collection no longer returns drops
    // out of the record.
    record.ProductIds->clear();
    for (KX_ProductModel* product : KX_UserCollectionManager::GetProductCollection(true))
        if (product) record.ProductIds->push_back(product->Code);
    if (currentScene == Scene::Game) {
        record.IsMidGameSave = midGameSave ? 1 : 0;
        // A save in the game scene that is not mid-game clears the mission state, so an older
        // mid-game state cannot stay beside an IsMidGameSave of 0.
        record.QuestData = midGameSave ? Mission->Save() : nullptr;
        // Without a current mission model the record keeps the mission it already had.
        if (KX_MissionModel* model = KX_GameController::CurrentMissionModel()) record.CurrentQuest = model;
    } else if (currentScene == Scene::WorldMap) {
        record.CampaignData = Campaign->Save();
    }
    Compress(record);
    record.CurrentScene = static_cast<int>(currentScene);
    return SerializedGame;
}

// When decoding is refused, the method returns before the globals or the current record are
// replaced, so the running game stays as it was. A scene that is neither Game nor WorldMap is only
// logged: the record is already current by then and the result is still true.
bool KX_GameSerializer::Load(const std::shared_ptr<KX::SerializedGame>& serializedGame, Scene sceneToLoad) {
    if (!serializedGame || !Decompress(*serializedGame)) return false;
    KX::SerializedGame& record = *serializedGame;
    if (record.GlobalVarData) Globals->Load(record.GlobalVarData);
    // The record has to be current before the scene parts run, since AlliesInMission() further
    // down gives null without one.
    SerializedGame = serializedGame;
    // The interface may not exist. Each step that uses it is guarded, and the record loads in the
    // same way without it.
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (sceneToLoad == Scene::Game) {
        if (hub) hub->SetTurnBanner(true, false);
        Mission->Load(record.QuestData, record.IsMidGameSave == 1);
        if (hub && hub->AllyMenu && KX_GameData::AlliesInMission()) hub->AllyMenu->Initialize(*KX_GameData::AlliesInMission());
        if (hub && hub->RuleDisplayer) hub->RuleDisplayer->UpdateRules(nullptr);
    } else if (sceneToLoad == Scene::WorldMap) {
        if (hub) hub->SetTurnBanner(false, false);
        Campaign->Load(record.CampaignData);
    } else {
        QRNDebug::LogError(std::string("Unknown saved scene: ") + SceneName(sceneToLoad));
    }
    if (auto* globals = KX_GameData::GlobalVariables(); hub && globals) hub->SetMedPackCount(globals->MedpackCount());
    if (record.Players && hub && hub->HeroMenu) hub->HeroMenu->Initialize(*record.Players);
    return true;
}

// The serializer keeps ownership of the result. It is null in scenes other than WorldMap and Game,
// so callers must check it.
Common::SceneSerializer* KX_GameSerializer::GetCurrentSceneSerializer() const {
    switch (KX_LevelLoader::CurrentScene()) {
    case Scene::WorldMap: return Campaign ? Campaign->Scene.get() : nullptr;
    case Scene::Game: return Mission ? Mission->Scene.get() : nullptr;
    default: return nullptr;
    }
}

// Derives the plain fields from the live objects. Without a player list nothing is derived, not
// even the allies or items, and the plain fields keep what they held.
void KX_GameSerializer::Compress(KX::SerializedGame& record) {
    if (!record.Players) return;
    const auto& players = *record.Players;
    const size_t n = players.size();
    // A changed seat count remakes all the seat arrays together, so no entry of an old party stays
    // at a seat of the new one. With 2 saved ids and 3 players, each array starts again with 3
    // zeroed entries.
    if (!record.HeroIds || record.HeroIds->size() != n) {
        record.HeroIds = std::vector<int>(n, 0);
        record.HeroXP = std::vector<int>(n, 0);
        record.RemainingActivationCount = std::vector<int>(n, 0);
        record.ActivationsUsed = std::vector<int>(n, 0);
        record.SkillsInfo.emplace();
        for (size_t i = 0; i < n; ++i) {
            auto skills = std::make_shared<SerializedSkills>();
            skills->EquippedSkills = std::vector<int>(kSkillSlots, 0);
            skills->RewardSkills = std::vector<int>(kSkillSlots, 0);
            record.SkillsInfo->push_back(std::move(skills));
        }
    }
    // Reused arrays of a read record may be longer than the seats, never shorter.
    for (auto* array : {&record.HeroXP, &record.RemainingActivationCount, &record.ActivationsUsed})
        if (!*array)
            array->emplace(n, 0);
        else if ((*array)->size() < n)
            (*array)->resize(n);
    if (!record.SkillsInfo) record.SkillsInfo.emplace();
    // Entries added here are null pointers; the seat loop makes the object when it reaches one.
    if (record.SkillsInfo->size() < n) record.SkillsInfo->resize(n);
    for (size_t i = 0; i < n; ++i) {
        const auto& player = players[i];
        // An empty seat is passed over without being removed, so the seats after it keep their
        // index in every array.
        if (!player) continue;
        if (player->Hero) {
            (*record.HeroIds)[i] = player->Hero->Model() ? player->Hero->Model()->Id() : 0;
            (*record.RemainingActivationCount)[i] = player->Hero->RemainingActivation();
            (*record.ActivationsUsed)[i] = player->Hero->ActivationsUsed();
        }
        auto& skills = (*record.SkillsInfo)[i];
        if (!skills) skills = std::make_shared<SerializedSkills>();
        WriteSkills(player->EquippedSkills, skills->EquippedSkills);
        WriteSkills(player->RewardSkills, skills->RewardSkills);
    }
    // The saved values are the selection as it stands: one the players cleared is saved empty,
    // not with the values it held before.
    if (record.SkillSelection) record.SkillSelectionValues = *record.SkillSelection;
    if (!record.Allies) {
        record.Allies.emplace();
        record.Allies->reserve(8);
    }
    if (!record.AlliesInMission) {
        record.AlliesInMission.emplace();
        record.AlliesInMission->reserve(static_cast<size_t>(MAX_ALLY));
    }
    // The info array has the length of the live list, and a null ally leaves a null entry at its
    // place.
    record.AlliesInfo = std::vector<std::shared_ptr<SerializedAlly>>(record.Allies->size());
    for (size_t i = 0; i < record.Allies->size(); ++i)
        if (const auto& ally = (*record.Allies)[i]) (*record.AlliesInfo)[i] = AllyInfo(*ally, false);
    record.AlliesInMissionInfo = std::vector<std::shared_ptr<SerializedAlly>>(record.AlliesInMission->size());
    for (size_t i = 0; i < record.AlliesInMission->size(); ++i)
        if (const auto& ally = (*record.AlliesInMission)[i]) (*record.AlliesInMissionInfo)[i] = AllyInfo(*ally, true);
    if (!record.Survivors) {
        record.Survivors.emplace();
        record.Survivors->reserve(static_cast<size_t>(MAX_SURVIVOR));
    }
    record.SurvivorIds = std::vector<int>(record.Survivors->size(), 0);
    record.SurvivorAvailabilities = std::vector<bool>(record.Survivors->size(), false);
    for (size_t i = 0; i < record.Survivors->size(); ++i) {
        const auto& survivor = (*record.Survivors)[i];
        if (!survivor) continue;
        (*record.SurvivorIds)[i] = survivor->Model() ? survivor->Model()->Id() : 0;
        (*record.SurvivorAvailabilities)[i] = survivor->Available();
    }
    if (record.Items) {
        record.ItemIds = std::vector<int>();
        record.ItemIds->reserve(record.Items->size());
        // A null item is written as id 0, which keeps ItemIds as long as Items.
        for (KX_InventoryItemModel* item : *record.Items) record.ItemIds->push_back(item ? item->Id() : 0);
    }
    if (record.CurrentQuest) record.CurrentQuestId = record.CurrentQuest->Id();
    if (record.Campaign) record.CampaignId = record.Campaign->Id();
}

// Rebuilds the live objects from the plain fields. It returns false only before the first change
// to the record. After that point an unknown mission, ally, survivor or item costs just that
// entry, and loading goes on.
bool KX_GameSerializer::Decompress(KX::SerializedGame& record) {
    std::string error;
    if (!Validate(record, error)) {
        QRNDebug::LogError("Saved game cannot be decoded: " + error);
        return false;
    }
    // Everything that can refuse the record is checked before any of it changes.
    KX_CampaignModel* campaign = KX_UserCollectionManager::GetCampaign(record.CampaignId, true);
    if (!campaign) {
        QRNDebug::LogError("Saved game cannot be decoded: campaign " + record.CampaignId + " is not owned");
        return false;
    }
    const size_t seatCount = SizeOf(record.HeroIds);
    // The heroes are all looked up before any seat is built. If the hero of seat 2 is unknown,
    // seats 0 and 1 have not been touched yet.
    std::vector<KX_HeroModel*> heroes(seatCount, nullptr);
    for (size_t i = 0; i < seatCount; ++i) {
        heroes[i] = KX_UserCollectionManager::GetHero((*record.HeroIds)[i], false);
        if (!heroes[i]) {
            QRNDebug::LogError("Saved game cannot be decoded: the hero of seat " + std::to_string(i) + ", id " +
                               std::to_string((*record.HeroIds)[i]) + ", is not in the catalogue");
            return false;
        }
    }
    record.Campaign = campaign;
    // A game that is no raid has no raid record; the file holds an empty one in its place.
    if (!record.Campaign->IsRaid) record.RaidData = nullptr;
    // An id of 0 or less means no saved mission and leaves CurrentQuest alone. An unknown id
    // leaves it null, but CurrentQuestId survives, because Compress overwrites the id only from a
    // mission that is present.
    if (record.CurrentQuestId > 0) {
        record.CurrentQuest = KX_UserCollectionManager::GetMission(record.CurrentQuestId, false);
        if (!record.CurrentQuest) QRNDebug::LogError("Unknown Mission detected: " + std::to_string(record.CurrentQuestId));
    }
    const size_t seats = seatCount;
    if (!record.Players) record.Players.emplace();
    // A record decoded before keeps its player objects; seats the ids add are made.
    if (record.Players->size() < seats) record.Players->resize(seats);
    for (size_t i = 0; i < seats; ++i) {
        auto& player = (*record.Players)[i];
        if (!player) {
            player = std::make_shared<KX_Player>();
            player->EquippedSkills.emplace();
        }
        KX_HeroModel* model = heroes[i];
        // Indexing by seat relies on Validate, which has refused any present array shorter than
        // the seats. An absent array means 0 for each hero.
        const int remaining = record.RemainingActivationCount ? (*record.RemainingActivationCount)[i] : 0;
        const int used = record.ActivationsUsed ? (*record.ActivationsUsed)[i] : 0;
        // The hero is made anew on each decode, even when the player object is kept, so a pointer
        // to the earlier hero must not be held across a load. Its status starts as Normal;
        // HeroHealthStates is checked by Validate but not applied here.
        player->Hero = std::make_shared<KX_Hero>(model, remaining, KX_Hero::HeroStatus::Normal, used);
        // Emplacing on a list that exists replaces it with an empty one. Without this, decoding
        // the same record twice would add each skill a second time.
        player->EquippedSkills.emplace();
        player->RewardSkills.emplace();
        if (record.SkillsInfo && (*record.SkillsInfo)[i]) {
            ReadSkills((*record.SkillsInfo)[i]->EquippedSkills, *player->EquippedSkills);
            ReadSkills((*record.SkillsInfo)[i]->RewardSkills, *player->RewardSkills);
        }
    }
    if (record.SkillSelectionValues) record.SkillSelection = *record.SkillSelectionValues;
    record.Allies.emplace();
    record.Allies->reserve(8);
    ReadAllies(record.AlliesInfo, *record.Allies, false);
    record.AlliesInMission.emplace();
    record.AlliesInMission->reserve(static_cast<size_t>(MAX_ALLY));
    ReadAllies(record.AlliesInMissionInfo, *record.AlliesInMission, true);
    record.Survivors.emplace();
    record.Survivors->reserve(static_cast<size_t>(MAX_SURVIVOR));
    if (record.SurvivorIds) {
        for (size_t i = 0; i < record.SurvivorIds->size(); ++i) {
            KX_SurvivorModel* model = KX_UserCollectionManager::GetSurvivor((*record.SurvivorIds)[i], false);
            if (!model) {
                QRNDebug::LogError("Couldn't find a saved survivor.");
                continue;
            }
            // The index is that of the saved arrays, not of the growing list, so a skipped
            // survivor does not shift the availability of those after it.
            const bool available = record.SurvivorAvailabilities && (*record.SurvivorAvailabilities)[i];
            record.Survivors->push_back(std::make_shared<KX_Survivor>(model, available));
        }
    }
    // Without saved ids the item list stays as it is, while an empty id array gives an empty list.
    if (!record.ItemIds) return true;
    record.Items = std::vector<KX_InventoryItemModel*>();
    record.Items->reserve(record.ItemIds->size());
    for (int id : *record.ItemIds)
        if (KX_InventoryItemModel* item = KX_UserCollectionManager::GetItem(id, false)) record.Items->push_back(item);
    return true;
}

// Writes the record as it stands. The game is const here, so nothing is derived: changes to the
// live objects reach the plain fields only through an earlier Save.
bool KX_GameSerializer::WriteJSONToDisk(std::string* writer, const KX::SerializedGame* game) {
    return Common::AppendRecordText(writer, game, "Game data is null", false, s_failJsonForTests);
}

} // namespace QRN::KX
