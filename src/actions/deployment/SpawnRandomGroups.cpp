/*
 * Runs a loop that brings in or reinforces one enemy group per round until the budget or the
 * candidates give out. OnEnter clears the state of the last entry, adds up the budget and makes
 * the first candidate lists; OnHideContinueSpawning runs a round, and OnProgress or
 * ReinforceGroupConfirmation leads back to it once the dialog is hidden. Groups in play that can
 * be reinforced go before new ones. The budget, both id lists and the current message carry over
 * between these callbacks, so each step has to leave them ready for the next round.
 */
#include "actions/deployment/SpawnRandomGroups.h"

#include "actions/deployment/FixedDeployment.h"

#include <algorithm>
#include <cmath>

#include "content/GameFsmVariables.h"
#include "content/KX_GameData.h"
#include "content/KX_MissionModel.h"
#include "content/KX_UserCollectionManager.h"
#include "content/MasterMessageCache.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "framework/CameraController.h"
#include "framework/QRNDebug.h"
#include "framework/QRNTools.h"
#include "ingame/KX_UI_Game.h"
#include "ui/MessagePopup.h"
#include "ui/TemplatePool.h"

namespace QRN::KX::Actions {
namespace {
using Common::PopupOptions;
using Pivot = PopupOptions::PopupCenterOn;

constexpr float kCameraMoveSeconds = 1.0f;
constexpr float kCameraZoom = 1.0f;

KX_Mission* CurrentMission() {
    KX_GameController* controller = KX_GameController::Existing();
    return controller ? controller->CurrentMission() : nullptr;
}

KX_MissionModel* CurrentMissionModel() {
    KX_Mission* mission = CurrentMission();
    return mission ? mission->Model : nullptr;
}

// A null point gives the origin; the messages shown without a point use the Top placement.
glm::vec3 PositionOf(const KX_EnemySpawnPoint* point) { return point ? point->Object().GetTransform().Position() : glm::vec3(0.0f); }

// The kinds are given to the inserts by position, so their order must match the Inserts indexes
// that the text methods below write to.
KX_LocalizationPacket MakeText(const char* key, std::initializer_list<LocalizationFilterType> kinds) {
    KX_LocalizationPacket packet(key, LocalizationFilterType::Variable_Int);
    packet.CalculateArguments();
    int i = 0;
    for (LocalizationFilterType kind : kinds) packet.GetInsert(i++)->Filter = kind;
    return packet;
}

// A key insert that names no text must not keep the text of an earlier use.
void SetKey(KX_LocalizationPacket::PacketInsert& insert, const char* key) {
    insert.LocalizationKey.Key = key;
    insert.CompressedStringData = key;
}

void SetGroup(KX_LocalizationPacket::PacketInsert& insert, KX_EnemyGroup* group, bool showColor, bool plural) {
    insert.EnemyGroup.Reset(group);
    insert.ShowColor = showColor;
    insert.IsEnemyPlural = plural;
}

} // namespace

// ---- hooks ----

void SpawnRandomGroups::OnReset() {
    if (!IncludeCampaignThreat.IsNone()) IncludeCampaignThreat.SetValue(true);
    MessageLocation = Pivot::OutsideIcon;
    SpawnPoint.SetNone();
    SpawnPoints.clear();
    _highlight.Reset();
    _promptedGroupReinforce.Reset();
    Platform::FsmStateAction::OnReset();
}

// A field set to none passes, because the code that reads it counts none as 0.
std::string SpawnRandomGroups::Validate() {
    if (!DefaultThreat.IsNone() && DefaultThreat.Value() < 0) return kNegativeDefaultThreat;
    if (!SpawningLimit.IsNone() && SpawningLimit.Value() < 0) return kNegativeSpawningLimit;
    return {};
}

void SpawnRandomGroups::OnEnter() {
    // Only the source in use is checked. A list whose entries hold no spawn point passes here, and
    // the draw below then finds no point.
    if (RandomSpawnPoints ? SpawnPoints.empty() : ComponentOf<KX_EnemySpawnPoint>(SpawnPoint) == nullptr) {
        Common::QRNDebug::LogError(RandomSpawnPoints ? kNoSpawnPoints : kNoSpawnPoint, Owner());
        FinishAction();
        return;
    }
    // The three texts are built on the first entry and kept; later uses only overwrite their
    // inserts.
    if (!_textsMade) {
        _messageNewDeployment = MakeText(kNewDeploymentKey, {LocalizationFilterType::LocalizationKey, LocalizationFilterType::EnemyGroup,
                                                             LocalizationFilterType::LocalizationKey});
        _messageReinforcement = MakeText(kReinforcementKey, {LocalizationFilterType::RawText, LocalizationFilterType::EnemyGroup});
        _messageReinforcementPrompt = MakeText(kReinforcementPromptKey, {LocalizationFilterType::EnemyGroup});
        _textsMade = true;
    }
    // The same action can be entered again, so nothing from the last entry may stay. Models set
    // aside in _noThreatReinforcements can be offered again from here on.
    _eligibleEnemyGroupIds.clear();
    _toReinforceEnemyGroupIds.clear();
    _threatWeights.clear();
    _noThreatReinforcements.clear();
    _spawnCount = 0;
    _reinforcementCount = 0;
    _hasCurrentMessage = false;
    _promptedGroupReinforce.Reset();
    _availableColors.Clear();
    _currentSpawnPoint.Reset();

    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    // The budget is a sum: mission threat 10, campaign threat 4 and a default threat of 3 give 17.
    // Without the global variables it starts from 0.
    _currentThreat = globals ? globals->MissionThreat() : 0.0f;
    if (globals && IsTrue(IncludeCampaignThreat)) _currentThreat += globals->CampaignThreat();
    const bool actionThreat = RandomSpawnPoints || IsTrue(OverrideSpawnPointThreat);
    if (actionThreat) _currentThreat += static_cast<float>(DefaultThreat.IsNone() ? 0 : DefaultThreat.Value());

    if (RandomSpawnPoints) {
        // Drawing a point also fills the eligible list for that point, so only the fixed point
        // needs the separate call below.
        DrawSpawnPoint();
    } else {
        _currentSpawnPoint.Reset(ComponentOf<KX_EnemySpawnPoint>(SpawnPoint));
        FillEligibleEnemyGroups(&_currentSpawnPoint->Filter, false);
    }
    // When no point was drawn the filter is null, and groups in play are then taken whatever their
    // kind.
    if (!IsTrue(ExcludeReinforcement)) FillEnemyGroupsToReinforce(CurrentFilter());
    KX_EnemySpawnPoint* point = _currentSpawnPoint.Get();
    // With no point and nothing to reinforce, the action ends through FinishAction, so the stored
    // mission threat stays as it was.
    if (_toReinforceEnemyGroupIds.empty() && !point) {
        FinishAction();
        return;
    }
    // After the first lists were made: they hold for the first selection.
    if (!actionThreat) _currentThreat += static_cast<float>(point ? point->DefaultThreat : 0);

    // The opening message appears only when there is something to deploy or reinforce.
    if (!_eligibleEnemyGroupIds.empty() || !_toReinforceEnemyGroupIds.empty()) {
        if (point && FocusCamera) Common::CameraController::MoveCameraTo(PositionOf(point), kCameraMoveSeconds, kCameraZoom);
        if (!Message.Key.empty()) {
            Message.ResolveArguments();
            _currentMessage = Message;
            _hasCurrentMessage = true;
            ShowNormal(PopupOptions(false, point ? MessageLocation : Pivot::Top, PositionOf(point), nullptr));
            return;
        }
    }
    // Empty lists still go into the loop, because the point's default threat has been added since
    // they were made. With a mission threat of 2 and a point default of 5, the lists were made for
    // 2 and TrySpawnEnemy fills them again for 7.
    OnHideContinueSpawning();
}

void SpawnRandomGroups::OnExit() { ReturnHighlight(); }

// ---- the loop ----

void SpawnRandomGroups::OnHideContinueSpawning() {
    // The limit is tested before anything is drawn: with a limit of 2, the round after the second
    // new group writes back and finishes, even if budget is left.
    const int limit = SpawningLimit.IsNone() ? 0 : SpawningLimit.Value();
    if (limit > 0 && _spawnCount >= limit) {
        WriteBackAndFinish();
        return;
    }
    // The first round uses the point and list that OnEnter prepared. Once something was deployed
    // or reinforced, a new draw replaces both, using the budget that is left.
    if (RandomSpawnPoints && _spawnCount + _reinforcementCount > 0) DrawSpawnPoint();
    KX_EnemyGroup* group = nullptr;
    if (!TrySpawnEnemy(group) || !group) {
        WriteBackAndFinish();
        return;
    }
    ReturnHighlight();
    // TrySpawnEnemy sets the prompted group for one already in play and SpawnNewGroup clears it,
    // so a difference here means a new group. The round then goes on in the coroutine, which gets
    // its own reference to the group.
    if (_promptedGroupReinforce.Get() != group) {
        PlaceHighlight(PositionOf(group->SpawnPoint.Get()));
        StartCoroutine(RouletteAnimation(Platform::Ref<KX_EnemyGroup>(group)));
        return;
    }
    // TrySpawnEnemy refills this list only when it is empty, so emptying it makes the next round
    // judge the models afresh.
    _eligibleEnemyGroupIds.clear();
    Common::MessagePopup* dialog = Dialog();
    if (!dialog) {
        // Without a dialog nobody can count the figures: the group counts as full.
        ReinforceGroupConfirmation(group->Model ? group->Model->MaxUnitCount() : 1);
        return;
    }
    dialog->ShowNumberedChoiceMessage(_currentMessage, PopupOptions::Top, 1, group->Model ? group->Model->MaxUnitCount() : 1,
                                      _guard.Guard([this](int choice) { ReinforceGroupConfirmation(choice); }));
}

bool SpawnRandomGroups::TrySpawnEnemy(KX_EnemyGroup*& chosenGroup) {
    chosenGroup = nullptr;
    if (KX_EnemySpawnPoint* point = _currentSpawnPoint.Get()) {
        // A list that still holds ids is used as it is. Without a point neither list is refilled,
        // so only reinforcement ids left from before can be chosen.
        if (_eligibleEnemyGroupIds.empty()) FillEligibleEnemyGroups(&point->Filter, false);
        if (!IsTrue(ExcludeReinforcement) && _toReinforceEnemyGroupIds.empty()) FillEnemyGroupsToReinforce(&point->Filter);
    }
    KX_EnemyGroupModel* model = PerformEnemySelection();
    if (!model) return false;
    KX_Mission* mission = CurrentMission();
    // The index points into EnemiesInPlay; a negative one means that the model is not in play and
    // a new group has to be made.
    const int index = mission ? mission->GetIndexOf(model) : -1;
    if (index >= 0) {
        KX_EnemyGroup* inPlay = mission->EnemiesInPlay[static_cast<size_t>(index)].Get();
        chosenGroup = inPlay;
        // Nothing is charged yet. The cost depends on how many figures the players count, so
        // ReinforceGroup takes it off after their answer.
        _promptedGroupReinforce.Reset(inPlay);
        GetAskForReinforcementText(inPlay);
        return true;
    }
    return SpawnNewGroup(model, chosenGroup);
}

KX_EnemyGroupModel* SpawnRandomGroups::PerformEnemySelection() {
    int id = -1;
    // Reinforcements are drawn with no weighting and use up the round; new groups get their turn
    // only when this list is empty.
    if (!_toReinforceEnemyGroupIds.empty()) {
        id = Common::QRNTools::GetRandomElement(_toReinforceEnemyGroupIds);
    } else if (_eligibleEnemyGroupIds.empty()) {
        return nullptr;
    } else {
        id = GetRandomEnemyBasedOnThreat(_eligibleEnemyGroupIds);
    }
    KX_EnemyGroupModel* model = KX_UserCollectionManager::GetEnemyGroup(id, false);
    // A missing model makes TrySpawnEnemy return false, which ends the loop and writes the budget
    // back.
    if (!model) Common::QRNDebug::LogError(kNoGroupForId, Owner());
    return model;
}

// Changes the caller's list: ids outside the mission's threat range are taken out of it.
// _threatWeights is kept parallel to the list, so the same index names an id and its weight.
int SpawnRandomGroups::GetRandomEnemyBasedOnThreat(std::vector<int>& groupIds) {
    const KX_MissionModel* missionModel = CurrentMissionModel();
    const KX_Mission* mission = CurrentMission();
    // The unsigned bounds are cut to the largest int before the cast, so a huge value cannot turn
    // negative. A bound of 0 switches its test off.
    const int floor = missionModel ? static_cast<int>(std::min(missionModel->RandomGroupThreatFloor, 2147483647u)) : 0;
    const int ceiling = missionModel ? static_cast<int>(std::min(missionModel->RandomGroupThreatCeiling, 2147483647u)) : 0;
    std::vector<int> setAside;
    long long total = 0;
    // From the last id to the first: ids outside the range leave the list, the rest weigh their
    // rounded group threat less the current threat of a group of the model already in play.
    auto weigh = [&](bool floorApplies) {
        total = 0;
        _threatWeights.assign(groupIds.size(), 0);
        // Going backwards, an erase at k moves only ids that were already visited.
        for (size_t k = groupIds.size(); k-- > 0;) {
            const KX_EnemyGroupModel* model = KX_UserCollectionManager::GetEnemyGroup(groupIds[k], false);
            const int t = model ? RoundHalfEven(model->GroupThreat()) : 0;
            // The floor counts only while the budget reaches it. With a floor of 5, a group of
            // threat 3 is dropped at a budget of 8 but stays at a budget of 4, where nothing at
            // the floor could be paid for.
            const bool belowFloor = floorApplies && floor > 0 && Budget() >= static_cast<float>(floor) && t < floor;
            if (belowFloor || (ceiling > 0 && t > ceiling)) {
                // Ids above the ceiling are set aside too, but the second pass still applies the
                // ceiling and takes them out again.
                if (floorApplies) setAside.push_back(groupIds[k]);
                groupIds.erase(groupIds.begin() + static_cast<long>(k));
                _threatWeights.erase(_threatWeights.begin() + static_cast<long>(k));
                continue;
            }
            // A group already in play weighs only what it lacks: group threat 12 with a current
            // threat of 8 leaves 4. The result can be negative.
            long long weight = t;
            const int index = mission && model ? mission->GetIndexOf(model) : -1;
            if (index >= 0) {
                if (KX_EnemyGroup* group = mission->EnemiesInPlay[static_cast<size_t>(index)].Get()) weight -= group->CurrentThreat();
            }
            _threatWeights[k] = static_cast<int>(std::clamp<long long>(weight, -2147483647LL, 2147483647LL));
            total += _threatWeights[k];
        }
    };
    weigh(true);
    if (total == 0 && IsTrue(SpendAsMuchThreatAsPossible)) {
        // A total of 0 can mean that the floor removed every id. The second pass brings back those
        // below it and works out all weights and the total anew.
        groupIds.insert(groupIds.end(), setAside.begin(), setAside.end());
        weigh(false);
    }
    // A negative total leaves no range to draw from.
    if (total < 0 || total > 2147483647LL) {
        Common::QRNDebug::LogError(kNoGroupSelected, Owner());
        return -1;
    }
    // The total fits an int here. Each positive weight covers a stretch of the running sum as long
    // as itself: with weights 3, 5 and 2 and r = 7, the sums are 3 and then 8, so the second id is
    // returned.
    const int r = Common::QRNTools::RandomInt(1, static_cast<int>(total));
    long long sum = 0;
    for (size_t k = 0; k < groupIds.size(); ++k) {
        sum += _threatWeights[k];
        if (sum >= r) return groupIds[k];
    }
    // An emptied list ends up here: its total of 0 passes the range test above, but the loop has
    // no id to return.
    Common::QRNDebug::LogError(kNoGroupSelected, Owner());
    return -1;
}

// The result tells GetRandomSpawnPoint whether the point that owns the filter is of use. A null
// filter leaves the list empty.
bool SpawnRandomGroups::FillEligibleEnemyGroups(const KX_EnemyGroupFilter* filter, bool ignoreThreatFloor) {
    _eligibleEnemyGroupIds.clear();
    if (!filter) return false;
    const KX_Mission* mission = CurrentMission();
    const KX_MissionModel* missionModel = mission ? mission->Model : nullptr;
    const bool blacklist = !IsTrue(IgnoreQuestBlacklist);
    for (KX_EnemyGroupModel* model : KX_UserCollectionManager::GetEnemyGroups(true)) {
        if (!model || !model->EnemyType) continue;
        const KX_EnemyTypeModel* type = model->EnemyType;
        const KX_EnemyGroupModel* shared = model->IsSharingMiniature ? model->SharedMiniatureModel : nullptr;
        if (mission && mission->IsInPlay(model)) continue;
        // Two groups cannot use one miniature at once, so a model is also out while the model it
        // shares with is in play.
        if (mission && shared && mission->IsInPlay(shared)) continue;
        if (blacklist && mission) {
            bool listed = false;
            // Restricted models count against their type as well: with a maximum of 2 groups in
            // play, two restricted models of a type rule out the others of that type.
            int sameType = 0;
            for (const KX_EnemyGroupModel* restricted : mission->RestrictedEnemyGroups) {
                if (!restricted) continue;
                if (restricted == model || (model->SharedMiniatureModel && restricted == model->SharedMiniatureModel)) listed = true;
                if (restricted->EnemyType == type) ++sameType;
            }
            if (listed || sameType >= type->MaxInPlayGroupCount) continue;
        }
        const float threat = model->GroupThreat();
        // A group that costs exactly the remaining budget still fits.
        if (threat > Budget()) continue;
        if (missionModel && !missionModel->IsWithinThreatRange(threat, ignoreThreatFloor)) continue;
        if (!filter->MeetsCriteria(model)) continue;
        // The groups in play are held against the type's maximum on their own; the restricted
        // models counted above are not added to them.
        if (mission && mission->NumInPlay(type) >= type->MaxInPlayGroupCount) continue;
        Common::QRNTools::AddUniqueItem(_eligibleEnemyGroupIds, model->Id());
    }
    return !_eligibleEnemyGroupIds.empty();
}

void SpawnRandomGroups::FillEnemyGroupsToReinforce(const KX_EnemyGroupFilter* filter) {
    _toReinforceEnemyGroupIds.clear();
    const KX_Mission* mission = CurrentMission();
    if (!mission) return;
    // The loop walks a copy, so it stays valid even if a call inside it changes the mission's
    // list.
    const std::vector<Platform::Ref<KX_EnemyGroup>> inPlay = mission->EnemiesInPlay;
    for (const auto& entry : inPlay) {
        KX_EnemyGroup* group = entry.Get();
        if (!group || !group->Model) continue;
        const KX_EnemyGroupModel* model = group->Model;
        if (filter && !filter->MeetsCriteria(model)) continue;
        // A model with a single figure has none to add while its group is in play.
        if (model->MaxUnitCount() <= 1 || !group->CanBeReinforced()) continue;
        // The missing part must fit the budget: a group threat of 12 with an estimate of 8 needs
        // 4, so a budget of 3 passes the group over.
        if (Budget() < model->GroupThreat() - group->EstimatedThreat()) continue;
        if (_noThreatReinforcements.count(model->Id())) continue;
        Common::QRNTools::AddUniqueItem(_toReinforceEnemyGroupIds, model->Id());
    }
}

KX_EnemySpawnPoint* SpawnRandomGroups::GetRandomSpawnPoint(bool ignoreThreatFloor) {
    // SpawnNewGroup takes the right to spawn from each point it uses. When no listed point has it
    // any more, all get it back and can be drawn again.
    if (!CanRandomSpawnPointsSpawn()) ResetRandomSpawnPointsSpawnRights();
    const int count = static_cast<int>(SpawnPoints.size());
    // Starts at a random entry and wraps round, so each entry is tried at most once: with 4
    // entries and a start of 2 the order is 2, 3, 0, 1. The eligible list is left filled for the
    // point returned.
    const int start = Common::QRNTools::GetRandomIndex(SpawnPoints);
    for (int k = 0; k < count; ++k) {
        KX_EnemySpawnPoint* point = ComponentOf<KX_EnemySpawnPoint>(SpawnPoints[static_cast<size_t>((start + k) % count)]);
        if (point && point->CanSpawn() && FillEligibleEnemyGroups(&point->Filter, ignoreThreatFloor)) return point;
    }
    // If no point could be tried, the list may still hold ids from an earlier round; without a
    // point they must not be drawn.
    _eligibleEnemyGroupIds.clear();
    return nullptr;
}

bool SpawnRandomGroups::CanRandomSpawnPointsSpawn() const {
    for (const auto& entry : SpawnPoints)
        if (KX_EnemySpawnPoint* point = ComponentOf<KX_EnemySpawnPoint>(entry); point && point->CanSpawn()) return true;
    return false;
}

void SpawnRandomGroups::ResetRandomSpawnPointsSpawnRights() {
    for (const auto& entry : SpawnPoints)
        if (KX_EnemySpawnPoint* point = ComponentOf<KX_EnemySpawnPoint>(entry)) point->SetCanSpawn(true);
}

void SpawnRandomGroups::DrawSpawnPoint() {
    KX_EnemySpawnPoint* point = GetRandomSpawnPoint(false);
    // The second draw lifts only the floor; budget, filter and type limits still hold.
    // GetRandomEnemyBasedOnThreat applies its own floor again, but under this same setting it
    // brings the ids back when the total is 0.
    if (!point && IsTrue(SpendAsMuchThreatAsPossible)) point = GetRandomSpawnPoint(true);
    _currentSpawnPoint.Reset(point);
}

const KX_EnemyGroupFilter* SpawnRandomGroups::CurrentFilter() const {
    KX_EnemySpawnPoint* point = _currentSpawnPoint.Get();
    return point ? &point->Filter : nullptr;
}

bool SpawnRandomGroups::SpawnNewGroup(KX_EnemyGroupModel* chosenModel, KX_EnemyGroup*& chosenGroup) {
    KX_EnemyGroup* group = KX_Mission::SpawnGroup(chosenModel);
    KX_EnemySpawnPoint* point = _currentSpawnPoint.Get();
    group->SpawnPoint.Reset(point);
    // The spawn point names its group, so actions on the open group and the save find it.
    if (point) point->SetRandomSelectedGroup(group);
    // Later draws in this entry pass this point over until the rights are reset.
    if (RandomSpawnPoints && point) point->SetCanSpawn(false);
    // The exact group threat is charged, while the draw used the rounded one.
    _currentThreat -= chosenModel->GroupThreat();
    // The text is made before OnHideContinueSpawning starts the reveal, so the current message
    // already belongs to this group.
    GetNewDeploymentText(group);
    _promptedGroupReinforce.Reset();
    _toReinforceEnemyGroupIds.clear();
    ++_spawnCount;
    chosenGroup = group;
    return true;
}

// ---- reinforcement ----

void SpawnRandomGroups::ReinforceGroupConfirmation(int choice) {
    KX_EnemyGroup* group = _promptedGroupReinforce.Get();
    Common::MessagePopup* dialog = Dialog();
    auto hideThenContinue = [this, dialog] {
        if (dialog) {
            dialog->Hide(true, _guard.Guard([this] { OnHideContinueSpawning(); }));
        } else {
            OnHideContinueSpawning();
        }
    };
    // The group may be gone by the time the players answer; then nothing is charged and the loop
    // goes on.
    if (!group || !group->Model) {
        _promptedGroupReinforce.Reset();
        hideThenContinue();
        return;
    }
    KX_EnemyGroupModel* model = group->Model;
    // The group is complete, so no budget is spent and no count goes up. Only its own id leaves
    // the list, and the other candidates stay for the next round.
    if (choice >= model->MaxUnitCount()) {
        group->SetEstimatedThreat(model->GroupThreat());
        _toReinforceEnemyGroupIds.erase(std::remove(_toReinforceEnemyGroupIds.begin(), _toReinforceEnemyGroupIds.end(), model->Id()),
                                        _toReinforceEnemyGroupIds.end());
        // A full group that still counts as reinforceable would be asked about again and again.
        if (group->CanBeReinforced()) _noThreatReinforcements.insert(model->Id());
        _promptedGroupReinforce.Reset();
        hideThenContinue();
        return;
    }
    // The estimate becomes the threat of the figures counted: 2 figures of unit threat 3 give 6.
    // ReinforceGroup works out the missing part from it, so it has to be set first.
    group->SetEstimatedThreat(model->UnitThreat() * static_cast<float>(choice));
    KX_EnemySpawnPoint* location = group->SpawnPoint ? group->SpawnPoint.Get() : _currentSpawnPoint.Get();
    if (location) {
        // PlaceHighlight overwrites the reference, so the earlier reticle must go back to its pool
        // first.
        ReturnHighlight();
        PlaceHighlight(PositionOf(location));
        if (FocusCamera) Common::CameraController::MoveCameraTo(PositionOf(location), kCameraMoveSeconds, kCameraZoom);
    }
    // This also makes the reinforcement text, so it has to run before ShowNormal.
    ReinforceGroup(model);
    ShowNormal(PopupOptions(false, Pivot::Top, PositionOf(location), nullptr));
}

void SpawnRandomGroups::ReinforceGroup(KX_EnemyGroupModel* chosenModel) {
    KX_EnemyGroup* group = _promptedGroupReinforce.Get();
    // With a group threat of 10, a unit threat of 3 and 2 figures counted, the estimate is 6 and d
    // is 4. That is 1.33 figures: 2 when the model rounds up, 1 when it rounds down. The budget
    // falls by 4 either way.
    const int d = RoundHalfEven(chosenModel->GroupThreat() - group->EstimatedThreat());
    // An estimate above the group threat makes d negative; the limit at 0 keeps that from adding
    // to the budget.
    _currentThreat -= static_cast<float>(std::max(0, d));
    const float unit = chosenModel->UnitThreat();
    int figures = 0;
    // A unit threat of 0 would divide by zero; the text then names 0 figures.
    if (unit > 0.0f) {
        const float exact = static_cast<float>(d) / unit;
        figures = static_cast<int>(chosenModel->IsHighTreatFactor() ? std::ceil(exact) : std::floor(exact));
    }
    group->UpdateEstimatedThreat(d);
    // A reinforcement that adds nothing would be offered again for ever.
    if (d <= 0) _noThreatReinforcements.insert(chosenModel->Id());
    GetReinforcementText(group, figures);
    _promptedGroupReinforce.Reset();
    // Both lists were made for the budget before this charge, so they are emptied to be filled
    // again.
    _eligibleEnemyGroupIds.clear();
    _toReinforceEnemyGroupIds.clear();
    // Besides counting, this makes the next round draw another point when the points are random.
    ++_reinforcementCount;
}

// ---- texts ----

void SpawnRandomGroups::GetNewDeploymentText(KX_EnemyGroup* groupToSpawn) {
    const KX_EnemyGroupModel* model = groupToSpawn->Model;
    const bool single = model->MaxUnitCount() == 1;
    // A plain group of one figure gets an article, chosen by its type. Groups of several figures,
    // unique groups and named enemies get an empty key instead.
    const bool article = single && !groupToSpawn->IsUnique() && !groupToSpawn->IsNamedEnemy();
    const bool useAn = model->EnemyType && model->EnemyType->UseAnArticle;
    SetKey(_messageNewDeployment.Inserts[0], article ? (useAn ? "UI_AN_WORD" : "UI_A_WORD") : "");
    // Unique, elite-only and named groups are shown without a colour.
    SetGroup(_messageNewDeployment.Inserts[1], groupToSpawn, !(groupToSpawn->IsUnique() || model->IsEliteOnly() || groupToSpawn->IsNamedEnemy()),
             model->MaxUnitCount() > 1);
    // The hint only when a colour can be picked: with every colour taken the group keeps its own.
    const bool pick = groupToSpawn->CanColorBeChanged() && !groupToSpawn->AvailableColors().empty();
    SetKey(_messageNewDeployment.Inserts[2], pick ? "UI_COLOR_PICK" : "");
    // The arguments are resolved before the copy, because the dialog and the log use the copy and
    // the template is filled anew for the next group.
    _messageNewDeployment.ResolveArguments();
    _currentMessage = _messageNewDeployment;
    _hasCurrentMessage = true;
}

void SpawnRandomGroups::GetReinforcementText(KX_EnemyGroup* groupToReinforce, int numUnits) {
    _messageReinforcement.Inserts[0].RawText = std::to_string(numUnits);
    // Both 0 and 1 figures take the singular form.
    SetGroup(_messageReinforcement.Inserts[1], groupToReinforce, true, numUnits > 1);
    _messageReinforcement.ResolveArguments();
    _currentMessage = _messageReinforcement;
    _hasCurrentMessage = true;
}

void SpawnRandomGroups::GetAskForReinforcementText(KX_EnemyGroup* groupToReinforce) {
    // The plural follows the full size of the group, since the number still on the board is what
    // the players are being asked.
    SetGroup(_messageReinforcementPrompt.Inserts[0], groupToReinforce, true, groupToReinforce->Model && groupToReinforce->Model->MaxUnitCount() > 1);
    _messageReinforcementPrompt.ResolveArguments();
    _currentMessage = _messageReinforcementPrompt;
    _hasCurrentMessage = true;
}

// ---- dialogs and the way out ----

Common::MessagePopup* SpawnRandomGroups::Dialog() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    return hub ? hub->MessageDialog.Get() : nullptr;
}

void SpawnRandomGroups::ShowNormal(const PopupOptions& placement) {
    Common::MessagePopup* dialog = Dialog();
    if (!dialog) {
        OnProgress();
        return;
    }
    dialog->ShowNormalMessage(_currentMessage, placement, true, _guard.Guard([this] { OnProgress(); }));
}

void SpawnRandomGroups::OnProgress() {
    // A message is logged when the players continue, not when it appears. The reinforcement prompt
    // is not logged here, because its answer goes to ReinforceGroupConfirmation.
    if (_hasCurrentMessage && AddToLog) {
        if (MasterMessageCache* log = KX_GameData::GetCurrentMessageCache()) log->AddMessage(_currentMessage, KX_GameData::GetCurrentMessageIndex(), 0);
    }
    StartCoroutine(RandomIconVisibility(false));
    _availableColors.Clear();
    if (KX_UI_Game* hub = KX_UI_Game::Existing(); hub && hub->EnemyMenu && hub->EnemyMenu->ScrollView) hub->EnemyMenu->ScrollView->SetEnabled(true);
    if (Common::MessagePopup* dialog = Dialog()) {
        // The next round waits for the hide callback, so its message does not meet a dialog that
        // is still closing.
        dialog->Hide(true, _guard.Guard([this] { OnHideContinueSpawning(); }));
    } else {
        // Without a dialog the next round starts inside this call instead of from a callback.
        OnHideContinueSpawning();
    }
}

void SpawnRandomGroups::WriteBackAndFinish() {
    // The whole remainder is stored, including the campaign and default shares added on entry: 10
    // + 4 + 3 with 12 spent writes back 5.
    if (GameFsmVariables* globals = KX_GameData::GlobalVariables()) globals->SetMissionThreat(_currentThreat);
    FinishAction();
}

void SpawnRandomGroups::FinishAction() {
    // The right to spawn is kept on the points, not in this action, so points used in this entry
    // would otherwise stay barred afterwards.
    ResetRandomSpawnPointsSpawnRights();
    Finish();
}

// ---- highlights ----

void SpawnRandomGroups::PlaceHighlight(glm::vec3 position) {
    // The reticle is optional: without the manager or its pool the deployment goes on without one.
    if (!Common::GameViewHighlightManager::IsInitialized()) return;
    Common::TemplatePool* pool = Common::GameViewHighlightManager::Instance()->PoolNodeHighlights.Get();
    if (!pool) return;
    _highlight.Reset(pool->Spawn<Common::GameViewHighlight>(position, glm::quat(1, 0, 0, 0)));
    InitializeReticle(_highlight.Get());
}

void SpawnRandomGroups::ReturnHighlight() {
    if (Common::GameViewHighlight* highlight = _highlight.Get()) {
        if (Common::GameViewHighlightManager::IsInitialized()) {
            if (Common::TemplatePool* pool = Common::GameViewHighlightManager::Instance()->PoolNodeHighlights.Get()) pool->Return(&highlight->Object());
        }
    }
    // The reference is dropped even when there is no pool to return to, so a second call, such as
    // the one from OnExit, does nothing.
    _highlight.Reset();
}

} // namespace QRN::KX::Actions
