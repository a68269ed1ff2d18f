// The game controller's perils and timers: which peril a round draws, its spawning into the four
// slots, and the "ROUND_END" step of the timer and peril machines.

#include <algorithm>
#include <string>

#include "content/ContentKinds.h"
#include "content/KX_GameData.h"
#include "content/KX_Globals.h"
#include "content/KX_MissionSerializer.h"
#include "content/KX_PerilSerializer.h"
#include "content/KX_UserCollectionManager.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/KX_GameController.h"
#include "framework/QRNDebug.h"
#include "framework/QRNTools.h"
#include "platform/object/SceneObject.h"

namespace QRN::KX {

namespace {

// A list holding nothing but null entries counts as empty. Without this test the "all" rule in
// IsExcluded would find no entry to contradict it and would exclude the peril.
bool HasAnyEntry(const std::vector<KX_EnemyGroupModel*>& list) {
    return std::any_of(list.begin(), list.end(), [](const KX_EnemyGroupModel* m) { return m != nullptr; });
}

bool Contains(const std::vector<KX_EnemyGroupModel*>& list, const KX_EnemyGroupModel* model) {
    return std::find(list.begin(), list.end(), model) != list.end();
}

// The peril's enemy-group and trait exclusions against the mission's restricted and playing groups.
bool IsExcluded(const KX_PerilModel& peril, KX_Mission& mission, KX_Mission* current) {
    // Groups in play are looked up in the controller's current mission, while the restricted
    // groups come from the mission passed in. Without a current mission no group counts as in play
    // here.
    const auto inPlay = [current](const KX_EnemyGroupModel* model) { return current && current->IsInPlay(model); };
    const auto& restricted = mission.RestrictedEnemyGroups;

    // A single listed group is enough, whether it is on the board or only restricted.
    if (HasAnyEntry(peril.ExcludeIfAnyEnemies))
        for (const KX_EnemyGroupModel* model : peril.ExcludeIfAnyEnemies)
            if (model && (inPlay(model) || Contains(restricted, model))) return true;

    if (HasAnyEntry(peril.ExcludeIfAllEnemies)) {
        bool all = true;
        for (const KX_EnemyGroupModel* model : peril.ExcludeIfAllEnemies)
            if (model && !(inPlay(model) && Contains(restricted, model))) all = false;
        if (all) return true;
    }

    // Traits are tested last, and a peril without trait exclusions is accepted here without
    // walking the groups.
    if (!peril.HasExcludeTraits()) return false;
    const int allMask = static_cast<int>(peril.ExcludeIfAll1);
    // One shared trait from the "any" set excludes the peril, while the "all" set must be carried
    // in full by a single group. The zero test keeps an empty "all" set from excluding anything.
    const auto excludes = [&peril, allMask](const KX_EnemyGroupModel* model) {
        return model && (model->HasAnyTraits(peril.ExcludeIfAny1) || (allMask != 0 && model->HasAllTraits(peril.ExcludeIfAll1)));
    };
    // Restricted groups count for traits even when they are not on the board; the mission's groups
    // in play are checked after them.
    for (const KX_EnemyGroupModel* model : restricted)
        if (excludes(model)) return true;
    for (const Platform::Ref<KX_EnemyGroup>& group : mission.EnemiesInPlay)
        if (group && excludes(group->Model)) return true;
    return false;
}

} // namespace

// The change may be negative, and no floor or ceiling is applied here: a peril of 3 changed by -5
// passes -2 on to SetPeril.
void KX_GameController::ChangePeril(int deltaPeril) {
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    if (!globals) return;
    // Wraps like the scripts' integer arithmetic instead of overflowing.
    globals->SetPeril(static_cast<int>(static_cast<unsigned>(globals->Peril()) + static_cast<unsigned>(deltaPeril)));
}

// Only chooses and changes no state; CoroutinePerilEvents sets the triggered flag once the peril
// has played. At most one peril comes from a call. With levels 5, 10 and 15 and a peril of 12, the
// first round draws a minor one, the next a major one, and then nothing until 15 is reached.
KX_PerilModel* KX_GameController::GetRoundPerilEffect(KX_Mission* mission) {
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    if (!mission || !globals) return nullptr;
    const int peril = globals->Peril();
    // The first level whose test passes decides, even when it has nothing to draw.
    if (!globals->MinorPerilTriggered() && peril >= mission->CurrentMinorLevel) return GetRandomPeril(mission, PerilLevel::MINOR);
    // Reached when the minor peril has already played or its level is not met yet, so a high peril
    // value works through the levels over several rounds instead of all at once.
    if (!globals->MajorPerilTriggered() && peril >= mission->CurrentMajorLevel) return GetRandomPeril(mission, PerilLevel::MAJOR);
    if (!globals->DeadlyPerilTriggered() && peril >= mission->CurrentDeadlyLevel) return GetRandomPeril(mission, PerilLevel::DEADLY);
    return nullptr;
}

KX_PerilModel* KX_GameController::GetRandomPeril(KX_Mission* mission, KX_PerilModel::PerilLevel level) {
    if (!mission) return nullptr;
    const std::vector<KX_PerilModel*>& perils = KX_UserCollectionManager::GetPerils(true);
    // The draw covers the whole collection, not just the wanted level; the loop below does the
    // filtering. With five perils and a start of 3, the places tried are 3, 4, 0, 1, 2.
    const int start = Common::QRNTools::GetRandomIndex(perils);
    KX_GameController* controller = Existing();
    KX_Mission* current = controller ? controller->CurrentMission() : nullptr;
    const int count = static_cast<int>(perils.size());
    // The first acceptable peril at or after a uniformly drawn place, wrapping round once.
    for (int step = 0; step < count; ++step) {
        KX_PerilModel* peril = perils[static_cast<size_t>((start + step) % count)];
        if (!peril || peril->Level != level) continue;
        if (!IsExcluded(*peril, *mission, current)) return peril;
    }
    // Also reached when the collection is empty. The caller then has no peril to play and leaves
    // the level's triggered flag unset, so the same level is tried again next round.
    Common::QRNDebug::LogError("Unable to generate a peril with the current game state");
    return nullptr;
}

// Builds the peril's object and machine and files it in a slot, but does not start it.
// CoroutinePerilEvents passes null for the saved data and starts the machine itself; given saved
// data is loaded into the serializer.
Platform::StateMachineComponent* KX_GameController::SpawnPeril(KX_PerilModel* perilForRound,
                                                                const std::vector<std::shared_ptr<Common::SavedFsm>>* savedFsmData) {
    if (!perilForRound) return nullptr;
    KX_Mission* mission = CurrentMission();
    // Made a child of the mission's object when there is a mission, otherwise created without a
    // parent.
    Platform::SceneObject* object = Platform::SceneObject::Create(std::string(ContentKind<KX_PerilModel>::Name) + "_" + ContentKey(*perilForRound),
                                                                  mission ? mission->ObjectPtr() : nullptr);
    auto* fsm = object->AddComponent<Platform::StateMachineComponent>();
    fsm->SetTemplate(perilForRound->Template.Asset());
    // Added after the machine, which it takes on its creation.
    auto* serializer = object->GetComponent<KX_PerilSerializer>();
    if (!serializer) serializer = object->AddComponent<KX_PerilSerializer>();
    // The id is set before the serializer is registered with the game's mission record and before
    // any saved state is loaded.
    serializer->PerilId = perilForRound->Id();
    if (KX_GameSerializer* game = KX_GameData::Game(); game && game->Mission) game->Mission->Register(serializer);
    if (savedFsmData) serializer->Load(savedFsmData);
    // Takes the first slot that reads empty. The slots are how later rounds and
    // DestroyPerilObjects reach a peril, so when all four are taken the error is logged and the
    // machine is returned without being kept there.
    const auto slot = std::find_if(_currentPerils.begin(), _currentPerils.end(), [](const auto& ref) { return !ref; });
    if (slot != _currentPerils.end())
        slot->Reset(fsm);
    else
        Common::QRNDebug::LogError("Unable to store reference to peril!", this);
    return fsm;
}

void KX_GameController::DestroyPerilObjects() {
    for (auto& slot : _currentPerils) {
        // The slot is cleared along with the request to destroy, so no later walk over the slots
        // meets an object that is on its way out.
        if (slot) Platform::Destroy(slot->ObjectPtr());
        slot.Reset();
    }
}

Platform::Routine KX_GameController::CoroutineRoundEnd(Platform::Ref<Platform::StateMachineComponent> fsm) {
    if (!fsm || !fsm->Machine()) co_return;
    // An idle machine is started first so that it is running when the event arrives. The round
    // then waits until the machine stops being active or is gone, so a timer or peril has to come
    // to rest for the round to continue.
    if (!fsm->Machine()->Active()) fsm->Machine()->Start();
    fsm->Machine()->SendEvent(KX_Globals::EVENT_ROUND_END);
    co_await Platform::WaitUntil{[fsm] { return !fsm->Machine() || !fsm->Machine()->Active(); }, fsm};
}

Platform::Routine KX_GameController::CoroutineTimerEvents(Platform::Ref<KX_Mission> mission) {
    if (!mission || !mission->Timers) co_return;
    // A copy, because the mission's list may change while a timer's event is being waited for.
    const std::vector<Platform::Ref<Platform::StateMachineComponent>> timers = *mission->Timers;
    for (const Platform::Ref<Platform::StateMachineComponent>& timer : timers) {
        // Machines that do not know the event are passed over; otherwise they would be started and
        // waited on for nothing. The rest run strictly one after another.
        if (!timer || !timer->Machine() || !timer->Machine()->HasEvent(KX_Globals::EVENT_ROUND_END)) continue;
        co_await CoroutineRoundEnd(timer);
        // A timer can itself bring about the end of the mission, and the remaining ones must then
        // stay silent.
        if (IsEndingGame()) co_return;
    }
}

// Plays a newly drawn peril to its finish first, then sends the round's end to the perils from
// earlier rounds in slot order.
Platform::Routine KX_GameController::CoroutinePerilEvents() {
    KX_PerilModel* peril = GetRoundPerilEffect(CurrentMission());
    Platform::Ref<Platform::StateMachineComponent> started;
    if (peril) {
        // A peril that cannot be loaded ends the step: the live ones hear nothing this round.
        if (!peril->Template.Asset()) co_return;
        started.Reset(SpawnPeril(peril, nullptr));
        if (started && started->Machine()) {
            started->Machine()->Start();
            started->Machine()->SendEvent(KX_Globals::EVENT_PERIL_START);
            // Waits for the machine to finish, whereas CoroutineRoundEnd waits only until it is no
            // longer active.
            co_await Platform::WaitUntil{[started] { return !started->Machine() || started->Machine()->Finished(); }, started};
            if (IsEndingGame()) co_return;
        }
        // Marked after the peril has played, so an end of the mission during the wait leaves the
        // flag unset. From the next round on, GetRoundPerilEffect passes over this level.
        if (GameFsmVariables* globals = KX_GameData::GlobalVariables()) {
            switch (peril->Level) {
                case PerilLevel::MINOR: globals->SetMinorPerilTriggered(true); break;
                case PerilLevel::MAJOR: globals->SetMajorPerilTriggered(true); break;
                case PerilLevel::DEADLY: globals->SetDeadlyPerilTriggered(true); break;
            }
        }
    }
    for (int i = 0; i < kPerilSlots; ++i) {
        Platform::Ref<Platform::StateMachineComponent> fsm = _currentPerils[static_cast<size_t>(i)];
        // The peril started in this call is skipped, so it hears its first round end in a later
        // round.
        if (!fsm || fsm == started || !fsm->Machine() || !fsm->Machine()->HasEvent(KX_Globals::EVENT_ROUND_END)) continue;
        // A disabled component is switched on before its machine is started and sent the event.
        if (!fsm->Enabled()) fsm->SetEnabled(true);
        co_await CoroutineRoundEnd(fsm);
        if (IsEndingGame()) co_return;
    }
}

} // namespace QRN::KX
