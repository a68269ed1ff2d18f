/*
 * Copies the running mission into one kept record and puts a mid-game record back into the
 * mission. Spawn points and peril serializers register themselves or are registered beforehand,
 * and Save reads those registries together with the scene, the mission, the heroes and the enemy
 * groups. Load runs in the other direction: scene first, then mission values, spawn points,
 * heroes, groups and perils, and finally it keeps the record as the current one. Objects placed in
 * the scene are tied to the record by path, content models by id. Registries hold references that
 * can go dead, so they are read through a filter.
 */
#include "content/KX_MissionSerializer.h"

#include <algorithm>

#include "content/KX_GameData.h"
#include "content/KX_EnemyTargetModel.h"
#include "content/KX_UserCollectionManager.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/KX_EnemySpawnPoint.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "engine/KX_Hero.h"
#include "engine/KX_Player.h"
#include "framework/QRNDebug.h"
#include "framework/QRNTools.h"
#include "ingame/KX_EnemyMenu.h"
#include "ingame/KX_UI_Game.h"
#include "framework/RecordText.h"
#include "platform/system/JsonRecord.h"
#include "platform/world/Runtime.h"

namespace QRN::KX {

namespace {
// The least length Save gives the hero arrays. The decoder refuses shorter ones, so a lower number
// here would produce saves that cannot be read back.
constexpr size_t kSeats = 4;

// Turns a registry into plain pointers, keeping its order and leaving out references whose object
// is gone. The result is a snapshot for immediate use: it neither owns the objects nor follows
// later registrations.
template <class T>
std::vector<T*> Live(const std::vector<Platform::Ref<T>>& refs) {
    std::vector<T*> live;
    for (const auto& ref : refs)
        if (T* t = ref.Get()) live.push_back(t);
    return live;
}
// Null when there is no controller as well as when the controller has no mission, so callers need
// just one test.
KX_Mission* CurrentMission() {
    KX_GameController* controller = KX_GameController::Existing();
    return controller ? controller->CurrentMission() : nullptr;
}

// Ignores null, so the result of a failed id lookup can be passed straight in. With 5 already
// listed, adding 5 and then 7 gives 5, 7: a load merges into what the mission's set-up has put
// there and does not double it.
template <class Model>
void AddUnique(std::vector<Model*>& into, Model* model) {
    if (model && std::find(into.begin(), into.end(), model) == into.end()) into.push_back(model);
}

// Builds a fresh record for one group. LoadGroups is the counterpart that reads these fields back,
// so a field added here needs its setter there.
std::shared_ptr<SerializedEnemyGroup> SaveGroup(KX_EnemyGroup& group) {
    auto saved = std::make_shared<SerializedEnemyGroup>();
    saved->Id = group.Model ? group.Model->Id() : 0;
    // These three settle a value still unset when read, so a save fixes them.
    saved->EstimatedThreat = group.EstimatedThreat();
    // Kept as a number; LoadGroups takes 1 as activated and every other value as not activated.
    saved->ActivationState = group.HasActivated() ? 1 : 0;
    saved->ExtraHealth = group.ExtraHealth();
    saved->ExtraThreat = group.ExtraThreat();
    saved->AdditionalInformationKey = group.AdditionalInformationKey();
    saved->SecondaryPriorityOverride = group.SecondaryPriorityOverride();
    saved->SurgePriorityKey = group.SurgePriorityKey();
    saved->GroupColor = group.GroupColor();
    saved->IsUndefeatable = group.IsUndefeatable();
    // -1 stands for no override, because 0 can be a real id: see ReadBonusOverrideId.
    saved->ActionOverrideId = group.ActionOverride ? group.ActionOverride->Id() : -1;
    saved->BonusOverrideId = group.BonusOverride ? group.BonusOverride->Id() : -1;
    saved->IsOpenGroup = group.IsOpenGroup();
    // At most one of the two paths is filled, and IsOpenGroup tells the load which to use. An open
    // group whose spawn point is gone saves an empty path; OpenGroup then spawns it without
    // linking it to a point.
    if (!saved->IsOpenGroup)
        saved->StaticEnemyPath = Common::QRNTools::GetFullName(group.ObjectPtr());
    else if (KX_EnemySpawnPoint* point = group.SpawnPoint.Get())
        saved->SpawnPointPath = Common::QRNTools::GetFullName(point->ObjectPtr());
    return saved;
}

} // namespace

KX_MissionSerializer::KX_MissionSerializer()
    : Scene(std::make_unique<Common::SceneSerializer>()), _serializedMission(std::make_shared<SerializedMission>()) {
    _perilSerializers.reserve(4);
}

// Refills the kept record in place and hands out that same object, not a copy. A caller that holds
// on to the result will see it change at the next Save.
std::shared_ptr<SerializedMission> KX_MissionSerializer::Save() {
    // Load may have stored a null record, so one is made again before it is written to.
    if (!_serializedMission) _serializedMission = std::make_shared<SerializedMission>();
    if (!Scene) Scene = std::make_unique<Common::SceneSerializer>();
    SerializedMission& record = *_serializedMission;
    record.SceneData = Scene->Save();

    KX_Mission* mission = CurrentMission();
    if (mission) {
        record.CurrentRewardXP = mission->CurrentRewardXP;
        record.CurrentRewardGold = mission->CurrentRewardCredits;
        record.CreditsAtStart = mission->CreditsAtStart;
        record.FameAtStart = mission->FameAtStart;
        record.RoundCount = KX_Mission::RoundCounter();
        if (mission->TargetOverride) record.TargetOverrideKey = mission->TargetOverride->Key;
        record.TargetOverridePercentage = mission->TargetOverridePercentage;
        record.SecondaryPriorityOverride = mission->SecondaryPriorityOverride;
        record.OverridingCutsceneId = mission->OverridingCutsceneId;
    }

    // The two lists are parallel: entry i of the ids belongs to entry i of the paths. They are
    // emptied together and must grow together, since the load pairs them by index.
    record.ActivatedSpawnPointPaths.clear();
    record.ActivatedSpawnPointIds.clear();
    for (KX_EnemySpawnPoint* point : SpawnPoints()) {
        record.ActivatedSpawnPointPaths.push_back(point->FullObjectPath());
        record.ActivatedSpawnPointIds.push_back(point->RandomSelectedGroupId());
    }

    if (const auto* players = KX_GameData::Players()) {
        // Grows the arrays to four entries but never shrinks them: with two players, entries 2 and
        // 3 exist and keep whatever they held. A seat without a hero likewise keeps its earlier
        // entry.
        record.HeroActivationStates.resize(std::max(record.HeroActivationStates.size(), kSeats));
        record.HeroHealthStates.resize(std::max(record.HeroHealthStates.size(), kSeats));
        for (size_t i = 0; i < players->size() && i < kSeats; ++i) {
            const auto& player = (*players)[i];
            if (!player || !player->Hero) continue;
            record.HeroActivationStates[i] = player->Hero->RemainingActivation();
            record.HeroHealthStates[i] = static_cast<int>(player->Hero->Status());
        }
    }

    // Without a mission object there is nothing to read: the groups and lists last saved stand.
    if (mission) {
        record.EnemiesInPlay.clear();
        record.RestrictedEnemyIds.clear();
        record.RuleIds.clear();
        // The loop walks a copy of the list, so it stays valid even if reading a group's values
        // changes the mission's own list.
        for (const auto& ref : std::vector(mission->EnemiesInPlay))
            if (KX_EnemyGroup* group = ref.Get()) record.EnemiesInPlay.push_back(SaveGroup(*group));
        for (const KX_EnemyGroupModel* model : mission->RestrictedEnemyGroups)
            if (model) record.RestrictedEnemyIds.push_back(model->Id());
        for (const KX_MissionRuleModel* rule : mission->Rules)
            if (rule) record.RuleIds.push_back(rule->Id());
    }

    record.ActivePerilEffects.clear();
    for (KX_PerilSerializer* peril : PerilSerializers()) {
        auto saved = std::make_shared<SerializedPeril>();
        saved->Id = peril->PerilId;
        // When the peril has no machine data, FSMSaveData stays unset, and LoadPerils passes an
        // empty list in its place.
        if (const auto* machines = peril->Save()) saved->FSMSaveData = *machines;
        record.ActivePerilEffects.push_back(std::move(saved));
    }
    return _serializedMission;
}

// Takes over the record in every case, null included, but touches the mission only for a mid-game
// save. The steps read through a reference into the record, so the pointer is moved into the
// member only after they are done.
void KX_MissionSerializer::Load(std::shared_ptr<SerializedMission> serializedQuest, bool isMidGameSave) {
    if (serializedQuest && isMidGameSave) {
        const SerializedMission& record = *serializedQuest;
        Scene->Load(record.SceneData);
        LoadMission(record);
        LoadSpawnPoints(record);
        LoadHeroes(record);
        LoadGroups(record);
        LoadPerils(record);
    }
    _serializedMission = std::move(serializedQuest);
}

// With saved 0, group model 2 gives 0 and group model 9 gives -1. A saved 5 stays 5 for either,
// and the -1 that SaveGroup writes for no override passes through unchanged.
int KX_MissionSerializer::ReadBonusOverrideId(int savedId, int groupModelId) {
    if (savedId != 0) return savedId;
    return groupModelId == 1 || groupModelId == 2 || groupModelId == 3 ? 0 : -1;
}

void KX_MissionSerializer::LoadMission(const SerializedMission& record) {
    KX_Mission* mission = CurrentMission();
    // A record without reward information leaves all the mission's own values as they are, the
    // restricted groups and rules included. The later load steps still run.
    if (!mission || !record.HasRewardInfo) return;
    mission->CurrentRewardXP = record.CurrentRewardXP;
    mission->CurrentRewardCredits = record.CurrentRewardGold;
    mission->CreditsAtStart = record.CreditsAtStart;
    mission->FameAtStart = record.FameAtStart;
    KX_Mission::SetRoundCounter(record.RoundCount);
    // Made also when none was saved (its key then empty): saves rely on the override existing.
    auto target = std::make_unique<KX_EnemyTargetModel>();
    target->Key = record.TargetOverrideKey;
    // The mission gets a plain pointer while the model is owned by _targetOverrides. The vector
    // may grow, as it moves only the owning pointers and the model stays at its address. Overrides
    // from earlier loads are kept too, so a pointer to one remains valid as long as this
    // serializer lives.
    mission->TargetOverride = target.get();
    _targetOverrides.push_back(std::move(target));
    mission->TargetOverridePercentage = record.TargetOverridePercentage;
    mission->SecondaryPriorityOverride = record.SecondaryPriorityOverride;
    mission->OverridingCutsceneId = record.OverridingCutsceneId;
    for (int id : record.RestrictedEnemyIds) AddUnique(mission->RestrictedEnemyGroups, KX_UserCollectionManager::GetEnemyGroup(id, false));
    for (int id : record.RuleIds) AddUnique(mission->Rules, KX_UserCollectionManager::GetMissionRule(id));
}

void KX_MissionSerializer::LoadSpawnPoints(const SerializedMission& record) {
    // Stops at the shorter list, so a path without an id, or an id without a path, is passed over.
    // A path that finds no spawn point is skipped without a message.
    for (size_t i = 0; i < record.ActivatedSpawnPointPaths.size() && i < record.ActivatedSpawnPointIds.size(); ++i) {
        const std::string& path = record.ActivatedSpawnPointPaths[i];
        if (path.empty()) continue;
        if (auto* point = Scene->FindComponent<KX_EnemySpawnPoint>(path)) point->SetRandomSelectedGroupId(record.ActivatedSpawnPointIds[i]);
    }
}

void KX_MissionSerializer::LoadHeroes(const SerializedMission& record) {
    const auto* players = KX_GameData::Players();
    if (!players) return;
    for (size_t i = 0; i < players->size(); ++i) {
        const auto& player = (*players)[i];
        // The index is the seat. An empty seat is skipped without closing the gap, so the heroes
        // behind it still get their own entries.
        if (!player || !player->Hero) continue;
        // The decoder refuses records whose arrays are shorter than the seats.
        if (i < record.HeroHealthStates.size()) player->Hero->SetStatus(static_cast<KX_Hero::HeroStatus>(record.HeroHealthStates[i]));
        if (i < record.HeroActivationStates.size()) player->Hero->SetRemainingActivation(record.HeroActivationStates[i]);
    }
}

// Rebuilds the groups in play from the record. A saved group whose model or object cannot be found
// is dropped, and the rest are still restored.
void KX_MissionSerializer::LoadGroups(const SerializedMission& record) {
    KX_Mission* mission = CurrentMission();
    // The list and the tracker are emptied before the loop, because the loop adds the restored
    // groups to the tracker. Clearing afterwards would remove them again.
    if (mission) mission->EnemiesInPlay.clear();
    if (KX_UI_Game* hub = KX_UI_Game::Existing())
        if (KX_EnemyMenu* tracker = hub->EnemyMenu.Get()) tracker->Clear();
    for (const auto& saved : record.EnemiesInPlay) {
        if (!saved) continue;
        KX_EnemyGroupModel* model = KX_UserCollectionManager::GetEnemyGroup(saved->Id, true);
        if (!model) {
            Common::QRNDebug::LogError("Unable to find enemy with id: " + std::to_string(saved->Id));
            continue;
        }
        KX_EnemyGroup* group = saved->IsOpenGroup ? OpenGroup(*saved, model) : StaticGroup(*saved);
        if (!group) continue;
        group->SetEstimatedThreat(saved->EstimatedThreat);
        group->SetAdditionalInformationKey(saved->AdditionalInformationKey);
        group->SetExtraHealth(saved->ExtraHealth);
        group->SetExtraThreat(saved->ExtraThreat);
        group->SetSecondaryPriorityOverride(saved->SecondaryPriorityOverride);
        group->SetSurgePriorityKey(saved->SurgePriorityKey);
        group->SetGroupColor(saved->GroupColor);
        group->SetIsUndefeatable(saved->IsUndefeatable);
        // An id that finds no action or bonus leaves the group's present override alone; it does
        // not reset it to none.
        if (KX_EnemyActionModel* action = KX_UserCollectionManager::GetEnemyAction(saved->ActionOverrideId)) group->ActionOverride = action;
        if (KX_EnemyBonusModel* bonus = KX_UserCollectionManager::GetEnemyBonus(ReadBonusOverrideId(saved->BonusOverrideId, model->Id()))) group->BonusOverride = bonus;
        group->AddToTracker(false);
        group->SetActivated(saved->ActivationState == 1);
    }
}

// A missing spawn point does not cost the group: it is logged and the group is returned unlinked.
// Null comes back only when the spawning itself gave none.
KX_EnemyGroup* KX_MissionSerializer::OpenGroup(const SerializedEnemyGroup& saved, KX_EnemyGroupModel* model) {
    KX_EnemyGroup* group = KX_Mission::SpawnGroup(model);
    if (!group || saved.SpawnPointPath.empty()) return group;
    auto* point = Scene->FindComponent<KX_EnemySpawnPoint>(saved.SpawnPointPath);
    if (!point) {
        // This second lookup serves just the message: it tells an object that lacks the component
        // from a path that leads nowhere.
        if (Platform::SceneObject* object = Scene->FindObjectAt(saved.SpawnPointPath))
            Common::QRNDebug::LogError(std::string("No ") + KX_EnemySpawnPoint::StaticTypeName() + " component found on " + object->Name());
        else
            Common::QRNDebug::LogError("Unable to find spawn point at " + saved.SpawnPointPath);
        return group;
    }
    // The link is set on both sides. SaveGroup takes the path from the group's side, so without it
    // the next save would hold no spawn point for this group.
    group->SpawnPoint.Reset(point);
    point->SetRandomSelectedGroup(group);
    return group;
}

// Nothing is created here: the group must already be in the scene. Null makes LoadGroups skip the
// record.
KX_EnemyGroup* KX_MissionSerializer::StaticGroup(const SerializedEnemyGroup& saved) {
    auto* group = Scene->FindComponent<KX_EnemyGroup>(saved.StaticEnemyPath);
    if (!group) Common::QRNDebug::LogError("Unable to find game object: " + saved.StaticEnemyPath);
    return group;
}

void KX_MissionSerializer::LoadPerils(const SerializedMission& record) {
    KX_GameController* controller = KX_GameController::Existing();
    if (controller) controller->DestroyPerilObjects();
    // The registry is emptied before any peril is spawned again. An old entry that was still live
    // would make Register refuse the new serializer with the same id as a duplicate.
    _perilSerializers.clear();
    for (const auto& saved : record.ActivePerilEffects) {
        if (!saved) continue;
        KX_PerilModel* model = KX_UserCollectionManager::GetPeril(saved->Id, false);
        if (!model) {
            Common::QRNDebug::LogError("Unable to load peril with id " + std::to_string(saved->Id));
            continue;
        }
        if (!controller) continue;
        // The stand-by list lives until the end of this pass, so the pointer given to SpawnPeril
        // is good for the duration of that call.
        const std::vector<std::shared_ptr<Common::SavedFsm>> none;
        Platform::StateMachineComponent* fsm = controller->SpawnPeril(model, saved->FSMSaveData ? &*saved->FSMSaveData : &none);
        if (fsm) fsm->SetEnabled(false);
    }
}

void KX_MissionSerializer::Register(KX_EnemySpawnPoint* spawnPoint) {
    // Has to come first: a null would equal the null of a dead entry below and then be
    // dereferenced for the message.
    if (!spawnPoint) return;
    if (std::any_of(_setSpawnPoints.begin(), _setSpawnPoints.end(), [spawnPoint](const auto& r) { return r.Get() == spawnPoint; })) {
        Common::QRNDebug::LogError(std::string("Trying to register duplicate ") + spawnPoint->TypeName() + " at " + spawnPoint->FullObjectPath());
        return;
    }
    // Dead entries are swept out when a new point arrives, so the list does not keep growing with
    // objects that are gone.
    std::erase_if(_setSpawnPoints, [](const Platform::Ref<KX_EnemySpawnPoint>& r) { return !r; });
    _setSpawnPoints.emplace_back(spawnPoint);
}

void KX_MissionSerializer::Unregister(KX_EnemySpawnPoint* spawnPoint) {
    if (!spawnPoint) return;
    std::erase_if(_setSpawnPoints, [spawnPoint](const Platform::Ref<KX_EnemySpawnPoint>& r) { return r.Get() == spawnPoint; });
}

std::vector<KX_EnemySpawnPoint*> KX_MissionSerializer::SpawnPoints() const { return Live(_setSpawnPoints); }

// No value means there is no runtime or no parent object; an empty list means the parent was found
// but has no spawn points below it.
std::optional<std::vector<KX_EnemySpawnPoint*>> KX_MissionSerializer::GetSpawnPointsInScene() {
    Platform::Runtime* runtime = Platform::Runtime::Current();
    if (!runtime) return std::nullopt;
    Platform::SceneObject* parent = runtime->FindWithTag("SpawnPoints");
    if (!parent) parent = runtime->FindByName("SpawnPoints", true);
    if (!parent) return std::nullopt;
    return parent->GetComponentsInChildren<KX_EnemySpawnPoint>(true);
}

// PerilId must be set before this call, because it is compared here. The same serializer coming
// again is ignored silently, while another one with an id already held is logged and refused, so
// the first stays.
void KX_MissionSerializer::Register(KX_PerilSerializer* serializer) {
    if (!serializer) return;
    for (KX_PerilSerializer* registered : PerilSerializers()) {
        if (registered == serializer) return;
        if (registered->PerilId == serializer->PerilId) {
            Common::QRNDebug::LogError("Trying to register duplicate PerilSerializer with id " + std::to_string(serializer->PerilId));
            return;
        }
    }
    // Entries of perils destroyed since are dropped here.
    std::erase_if(_perilSerializers, [](const Platform::Ref<KX_PerilSerializer>& r) { return !r; });
    _perilSerializers.emplace_back(serializer);
}

void KX_MissionSerializer::Unregister(KX_PerilSerializer* serializer) {
    if (!serializer) return;
    std::erase_if(_perilSerializers, [serializer](const Platform::Ref<KX_PerilSerializer>& r) { return r.Get() == serializer; });
}

std::vector<KX_PerilSerializer*> KX_MissionSerializer::PerilSerializers() const { return Live(_perilSerializers); }

// Touches no file: the text is appended to the caller's string, and storing it is up to the
// caller.
bool KX_MissionSerializer::WriteJSONToDisk(std::string* writer, const SerializedMission* mission) {
    return Common::AppendRecordText(writer, mission, "Quest data is null", true);
}

} // namespace QRN::KX
