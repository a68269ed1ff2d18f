/*
 * Runs enemy-group script actions: entering a state looks up its targets, changes or questions
 * them, and finishes so the script can go on. Actions on EnemyFixedOrOpenGroupBase are finished by
 * its OnEnter, while those on EnemyGroupBaseAction finish in PerformAction or in an OnEnter of
 * their own. Activation differs, as a coroutine waits for the engine and finishes afterwards. The
 * mission, the engine and the game UI are looked up again at each use and may be absent, in which
 * case the work that needs them is skipped.
 */
#include "actions/groups/EnemyGroupActions.h"

#include <algorithm>

#include "actions/ActionSupport.h"
#include "content/KX_AllyModel.h"
#include "content/KX_GameData.h"
#include "engine/KX_Ally.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "ingame/KX_EnemyMenu.h"
#include "ingame/KX_UI_Game.h"

namespace QRN::KX::Actions {
namespace {

// Null without a controller or without a current mission, so callers test the result.
KX_Mission* Mission() {
    KX_GameController* controller = KX_GameController::Existing();
    return controller ? controller->CurrentMission() : nullptr;
}

KX_EnemyActivationController* Engine() { return KX_EnemyActivationController::Existing(); }

// The scripts' integers wrap.
int WrappingSum(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b)); }

// A field that is none counts as false, whatever value it still holds.
bool IsTrue(const Platform::FsmBool& field) { return !field.IsNone() && field.Value(); }

void KillActivation(KX_EnemyGroup* group) {
    if (KX_EnemyActivationController* engine = Engine(); engine && engine->GetActivationForGroup(group)) engine->KillActivationForGroup(group);
}

void RemoveTrackerView(KX_EnemyGroup* group) {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (hub && hub->EnemyMenu) hub->EnemyMenu->RemoveEnemyView(group);
}

// Drops each entry that points at this very group, duplicates included. Other groups of the same
// model stay, unlike in EnemyGroupCheck, which compares models.
void RemoveFromPlay(KX_Mission* mission, const KX_EnemyGroup* group) {
    if (!mission) return;
    auto& list = mission->EnemiesInPlay;
    list.erase(std::remove_if(list.begin(), list.end(), [group](const Platform::Ref<KX_EnemyGroup>& g) { return g.Get() == group; }), list.end());
}

// An event left null is skipped, so a script may wire just one of two answers.
void SendByName(Platform::FsmStateAction& action, Platform::FsmEvent* event) {
    if (event) action.SendEvent(event->Name());
}

} // namespace

// ---- fixed or open group ----

void EnemyGroupActivate::OnReset() {
    EnemyFixedOrOpenGroupBase::OnReset();
    if (!ExhaustWhenFinished.IsNone()) ExhaustWhenFinished.SetValue(true);
}

void EnemyGroupActivate::PerformAction() {
    // Raised before the routine starts: OnEnter asks CanFinish as soon as this returns and would
    // finish at once if the flag were still false.
    _isRunning = true;
    StartCoroutine(CoroutineActivate(_group, EntrySerial()));
}

// The group and the entry serial are parameters, so the routine keeps its own copies while a later
// entry resets _group. The engine is looked up again on each frame, so the wait also ends when the
// engine is gone.
Platform::Routine EnemyGroupActivate::CoroutineActivate(Platform::Ref<KX_EnemyGroup> group, uint64_t entry) {
    if (KX_EnemyActivationController* engine = Engine(); engine && group) engine->ActivateEnemyGroup(group.Get(), IsTrue(ExhaustWhenFinished));
    // Until no activation at all runs: one queued behind another is waited for with it.
    while (Engine() && Engine()->IsRunning()) co_await Platform::WaitNextFrame{};
    // A later entry of the state has its own wait.
    if (EntrySerial() != entry) co_return;
    // Reached by the routine of the current entry alone. If entry 4 is still waiting when entry 5
    // begins, routine 4 returns above and leaves the flag to routine 5.
    _isRunning = false;
    if (Entered()) Finish();
}

void EnemyGroupExhaust::PerformAction() {
    // A group that has already activated is left untouched, so SetActivated is not called a second
    // time.
    if (!_group->HasActivated()) _group->SetActivated(true);
}

void EnemyGroupRefresh::PerformAction() { _group->Refresh(); }

void HideEnemyGroup::PerformAction() { _group->Hide(true); }

// ---- one group ----

void EnemyGroupAddExtraThreat::OnEnter() {
    // Replaces the base hook because PerformAction does not finish here. Without a group the work
    // does nothing and the action still finishes.
    if (Group.HoldsObject()) ResolveGroup();
    else _group.Reset();
    PerformAction();
    Finish();
}

void EnemyGroupAddExtraThreat::PerformAction() {
    // Adds to the threat already there: 3 with an input of 2 becomes 5. An input that is none adds
    // 0, and 2147483647 plus 1 wraps to -2147483648 instead of overflowing a signed int.
    if (_group) _group->SetExtraThreat(WrappingSum(_group->ExtraThreat(), ExtraThreat.IsNone() ? 0 : ExtraThreat.Value()));
}

std::string EnemyGroupAddExtraThreat::Validate() {
    if (!Group.HoldsObject()) return kGroupRequired;
    // Zero and an unset field pass.
    if (!ExtraThreat.IsNone() && ExtraThreat.Value() < 0) return kNegative;
    return {};
}

void EnemyGroupRemoveExtraThreat::OnEnter() {
    if (Group.HoldsObject()) ResolveGroup();
    else _group.Reset();
    PerformAction();
    Finish();
}

void EnemyGroupRemoveExtraThreat::PerformAction() {
    // Sets the whole extra threat to zero, however many additions built it up.
    if (_group) _group->SetExtraThreat(0);
}

std::string EnemyGroupRemoveExtraThreat::Validate() {
    return Group.HoldsObject() ? std::string() : std::string(EnemyGroupAddExtraThreat::kGroupRequired);
}

void EnemyGroupAddToTracker::PerformAction() {
    if (_group) _group->AddToTracker(false);
    // The base OnEnter does not finish after PerformAction, so this must happen here, with or
    // without a resolved group.
    Finish();
}

void EnemyGroupDefeat::OnReset() {
    EnemyGroupBaseAction::OnReset();
    SpawnPoint.SetNone();
}

void EnemyGroupDefeat::OnEnter() {
    _group.Reset();
    if (Group.HoldsObject()) ResolveGroup();
    // Also reached when Group holds an object that carries no KX_EnemyGroup, so the spawn point
    // serves as a fallback in both cases.
    if (!_group) {
        if (KX_EnemySpawnPoint* point = ComponentOf<KX_EnemySpawnPoint>(SpawnPoint)) _group.Reset(point->RandomSelectedGroup());
    }
    PerformAction();
    Finish();
}

void EnemyGroupDefeat::PerformAction() {
    KX_EnemyGroup* group = _group.Get();
    if (!group) return;
    // Comes before the defeat, so the engine is dealt with while the group has not yet been
    // defeated.
    KillActivation(group);
    group->DefeatGroup(IsTrue(ForceDelete));
}

std::string EnemyGroupDefeat::Validate() {
    return Group.HoldsObject() || SpawnPoint.HoldsObject() ? std::string() : std::string(kTargetRequired);
}

void EnemyGroupRemove::OnReset() {
    EnemyGroupBaseAction::OnReset();
    SpawnPoint.SetNone();
}

void EnemyGroupRemove::OnEnter() {
    _group.Reset();
    if (Group.HoldsObject()) ResolveGroup();
    // The spawn point is resolved even when a group was found; PerformAction gives the group
    // precedence.
    _spawnPoint.Reset(ComponentOf<KX_EnemySpawnPoint>(SpawnPoint));
    PerformAction();
    Finish();
}

void EnemyGroupRemove::PerformAction() {
    KX_Mission* mission = Mission();
    if (KX_EnemyGroup* group = _group.Get()) {
        // A missing mission skips just this step. The activation and the tracker view are still
        // handled.
        RemoveFromPlay(mission, group);
        KillActivation(group);
        RemoveTrackerView(group);
        return;
    }
    // Through the spawn point only the list of groups in play changes.
    if (KX_EnemySpawnPoint* point = _spawnPoint.Get(); point && point->RandomSelectedGroup()) RemoveFromPlay(mission, point->RandomSelectedGroup());
}

std::string EnemyGroupRemove::Validate() {
    return Group.HoldsObject() || SpawnPoint.HoldsObject() ? std::string() : std::string(EnemyGroupDefeat::kTargetRequired);
}

Platform::Color EnemyGroupSetColor::ColorOf(ColorChoice choice) {
    switch (choice) {
        case ColorChoice::Red: return KX_EnemyGroupModel::ColorRed;
        case ColorChoice::Black: return KX_EnemyGroupModel::ColorBlack;
        case ColorChoice::Purple: return KX_EnemyGroupModel::ColorPurple;
        case ColorChoice::Blue: return KX_EnemyGroupModel::ColorBlue;
        default: return KX_EnemyGroupModel::ColorGray;
    }
}

void EnemyGroupSetColor::PerformAction() {
    if (_group) _group->SetGroupColor(ColorOf(Color));
    Finish();
}

void EnemyGroupSetSurgePriority::PerformAction() {
    if (_group) {
        // Random wins over a key. With neither, the group keeps the priority it has, and the
        // action finishes all the same.
        if (IsTrue(Random)) {
            _group->AssignRandomSurgePriority();
        } else if (!SurgePriorityKey.Key.empty()) {
            _group->SetSurgePriorityKey(SurgePriorityKey.Key);
        }
    }
    Finish();
}

std::string EnemyGroupSetSurgePriority::Validate() {
    if (!Group.HoldsObject()) return kGroupRequired;
    // The key is not checked here because PerformAction ignores it when Random is true.
    if (IsTrue(Random)) return {};
    if (SurgePriorityKey.Key.empty()) return kKeyRequired;
    std::string error;
    if (!SurgePriorityKey.IsValid(error)) return error;
    return {};
}

void SetEnemyActionOverride::PerformAction() {
    if (_group) _group->ActionOverride = ActionOverride;
    Finish();
}

void SetEnemyBonusOverride::PerformAction() {
    if (_group) _group->BonusOverride = BonusOverride;
    Finish();
}

// ---- questions and the activation engine ----

void EnemyGroupCheck::OnEnter() {
    bool found = false;
    const KX_EnemyGroup* probe = enemyGroup.Get();
    if (KX_Mission* mission = Mission(); mission && probe) {
        for (const auto& g : mission->EnemiesInPlay) {
            // Models are compared by pointer, so a different group built on the same model counts
            // as found. Without a mission or a probe the loop is skipped and the answer is
            // EnemyNotOnTracker.
            if (g && g->Model == probe->Model) {
                found = true;
                break;
            }
        }
    }
    SendByName(*this, found ? EnemyOnTracker : EnemyNotOnTracker);
    Finish();
}

void IsEnemyTrackerEmpty::OnEnter() {
    KX_Mission* mission = Mission();
    // Null entries do not count as groups: a list holding two null references is reported as
    // empty, and so is a missing mission.
    const bool empty =
        !mission || std::none_of(mission->EnemiesInPlay.begin(), mission->EnemiesInPlay.end(), [](const auto& g) { return static_cast<bool>(g); });
    SendEvent(empty ? IsEmpty : NotEmpty);
    Finish();
}

void IsEnemyTypeOnTracker::OnEnter() {
    KX_Mission* mission = Mission();
    // Without a mission the answer is NotOnTracker.
    SendByName(*this, mission && mission->NumInPlay(EnemyType) > 0 ? OnTracker : NotOnTracker);
    Finish();
}

void EnemyGroupRemoveAll::OnEnter() {
    if (KX_Mission* mission = Mission()) {
        // Walks a copy, so a call that changes EnemiesInPlay cannot invalidate the loop. The real
        // list is emptied once, after the views and activations have been handled.
        const std::vector<Platform::Ref<KX_EnemyGroup>> groups = mission->EnemiesInPlay;
        for (const auto& g : groups) {
            if (!g) continue;
            RemoveTrackerView(g.Get());
            KillActivation(g.Get());
        }
        mission->EnemiesInPlay.clear();
    }
    Finish();
}

void EnemyOverrideSecondaryPriority::OnReset() {
    EnemyGroup.Reset();
    OverrideKey.clear();
}

void EnemyOverrideSecondaryPriority::OnEnter() {
    if (KX_EnemyGroup* group = EnemyGroup.Get()) group->SetSecondaryPriorityOverride(OverrideKey);
    Finish();
}

std::string EnemyOverrideSecondaryPriority::Validate() { return EnemyGroup ? std::string() : std::string(kGroupRequired); }

void EnemyOverrideAllSecondaryPriority::OnEnter() {
    // Stored on the mission and not on its groups. An empty key is stored too and replaces an
    // earlier one.
    if (KX_Mission* mission = Mission()) mission->SecondaryPriorityOverride = OverrideKey;
    Finish();
}

void AddMissionTargetOverride::OnEnter() {
    KX_Mission* mission = Mission();
    // Both ends of the range are accepted. The two mission fields change together or not at all,
    // so a bad percentage leaves an earlier override whole.
    if (mission && TargetOverride && Percentage >= 0.0f && Percentage <= 100.0f) {
        mission->TargetOverride = TargetOverride;
        mission->TargetOverridePercentage = Percentage;
    }
    Finish();
}

std::string AddMissionTargetOverride::Validate() {
    if (!TargetOverride) return kTargetRequired;
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected as
    // well.
    if (!(Percentage >= 0.0f && Percentage <= 100.0f)) return kPercentageRange;
    return {};
}

void PauseEnemyActivation::OnEnter() {
    // Pausing an idle or already paused engine does nothing, and the script still moves on.
    if (KX_EnemyActivationController* engine = Engine(); engine && engine->IsRunning() && !engine->IsPaused()) engine->Pause();
    Finish();
}

void ResumeEnemyActivation::OnEnter() {
    if (KX_EnemyActivationController* engine = Engine(); engine && engine->IsRunning() && engine->IsPaused()) engine->Resume();
    Finish();
}

void SetSurgePriorityVisibility::OnEnter() {
    KX_EnemyActivationController* engine = Engine();
    KX_UI_Game* hub = KX_UI_Game::Existing();
    // The window is left as it is unless an activation is running unpaused and the popup exists.
    if (engine && engine->IsRunning() && !engine->IsPaused() && hub && hub->EnemyActivationPopup) {
        if (Platform::SpriteWidget* window = hub->EnemyActivationPopup->SurgePriorityWindow.Get()) window->Object().SetActive(IsTrue(IsVisible));
    }
    Finish();
}

void GetAllyThreatCost::OnEnter() {
    float sum = 0.0f;
    const KX_GameData::AllyList* allies = KX_GameData::AlliesInMission();
    // Counts the entries that are not null; the result decides below whether a first and a second
    // ally are asked for.
    const auto count = allies ? std::count_if(allies->begin(), allies->end(), [](const auto& a) { return a != nullptr; }) : 0;
    auto costAt = [allies](size_t i) {
        const KX_Ally* ally = i < allies->size() ? (*allies)[i].get() : nullptr;
        return ally && ally->Model() ? ally->Model()->ThreatCost : 0.0f;
    };
    // With costs 2 and 3, BothAllies gives 5, FirstAlly 2 and SecondAlly 3. With a single ally of
    // cost 2, BothAllies gives 2 and SecondAlly 0.
    if ((Selection == AllySelection::FirstAlly || Selection == AllySelection::BothAllies) && count >= 1) sum += costAt(0);
    if ((Selection == AllySelection::SecondAlly || Selection == AllySelection::BothAllies) && count >= 2) sum += costAt(1);
    ResultThreat.SetValue(sum);
    Finish();
}

} // namespace QRN::KX::Actions
