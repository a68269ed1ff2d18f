/*
 * Runs enemy activations one at a time: it draws a group weighted by threat, fills its card, and
 * takes it through the begin, during and end hooks of the group's state machine before handing
 * play back to the game controller. Requests made while one is running wait in
 * _pendingActivations, and play is handed back only when that queue is empty. The hooks are
 * coroutines, so the code after each wait first checks whether a finish, a cancel or the end of
 * the mission has moved things on. Activations are held by shared pointers, so a waiting hook can
 * still read the state of one that has been dropped.
 */
#include "engine/KX_EnemyActivationController.h"

#include <algorithm>
#include <vector>

#include "content/KX_GameData.h"
#include "content/KX_Globals.h"
#include "engine/KX_Ally.h"
#include "engine/KX_EnemyActivationPopup.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/KX_EnemyInfoDialog.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "engine/KX_Player.h"
#include "framework/QRNDebug.h"
#include "framework/QRNFsmExtensions.h"
#include "framework/QRNTools.h"
#include "ingame/KX_EnemyMenu.h"
#include "ingame/KX_UI_Game.h"
#include "platform/system/Random.h"
#include "platform/time/Time.h"

namespace QRN::KX {

namespace {

KX_Mission* CurrentMission() {
    KX_GameController* controller = KX_GameController::Existing();
    return controller ? controller->CurrentMission() : nullptr;
}

} // namespace

// Counts the start as a finish, so the Finish button is also ignored for the first timeout period.
void KX_EnemyActivationController::Start() { _lastFinishTime = static_cast<float>(Platform::Time::TimeSinceStart()); }

// Null when nothing is running, but also when the running activation's group has been destroyed.
KX_EnemyGroup* KX_EnemyActivationController::GetCurrentActivationGroup() const {
    return _currentActivation ? _currentActivation->Group.Get() : nullptr;
}

ActivationState KX_EnemyActivationController::GetCurrentActivationState() const {
    return _currentActivation ? _currentActivation->State : ActivationState::Inactive;
}

KX_EnemyActivationPopup* KX_EnemyActivationController::Card() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    return hub ? hub->EnemyActivationPopup.Get() : nullptr;
}

KX_EnemyMenu* KX_EnemyActivationController::Tracker() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    return hub ? hub->EnemyMenu.Get() : nullptr;
}

Platform::StateMachineComponent* KX_EnemyActivationController::GroupMachine(const KX_EnemyActivation& activation) {
    KX_EnemyGroup* group = activation.Group.Get();
    return group ? group->GroupFSM() : nullptr;
}

void KX_EnemyActivationController::CloseInfoDialogs(const KX_EnemyGroup* group, bool tween) {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (!hub) return;
    KX_EnemyInfoDialog* fromCard = hub->EnemyActivationPopup ? hub->EnemyActivationPopup->_infoDialog.Get() : nullptr;
    KX_EnemyInfoDialog* fromTracker = hub->EnemyMenu ? hub->EnemyMenu->InfoDialog.Get() : nullptr;
    if (fromCard) fromCard->CloseFor(group, tween);
    // The card and the tracker may share one dialog, which must not be closed twice.
    if (fromTracker && fromTracker != fromCard) fromTracker->CloseFor(group, tween);
}

// ---- choice of the group ----

void KX_EnemyActivationController::ActivateEnemies() {
    KX_GameController* controller = KX_GameController::Existing();
    KX_Mission* mission = controller ? controller->CurrentMission() : nullptr;
    if (!mission) return;
    // Once the end of the mission has begun no enemy acts any more.
    if (controller->IsEndingGame()) return;

    // The two highest threat tiers among the groups that have not activated this round.
    std::vector<KX_EnemyGroup*> top, second;
    // The threat shared by the groups in top and in second; each means something only while its
    // list is filled. Threats 3, 5, 5, 2 give top {5, 5} with a = 5 and second {3} with b = 3, and
    // the 2 is dropped.
    int a = 0, b = 0;
    for (const Platform::Ref<KX_EnemyGroup>& ref : mission->EnemiesInPlay) {
        KX_EnemyGroup* group = ref.Get();
        if (!group || group->HasActivated()) continue;
        // A group acting now or waiting in the queue is not flagged yet; choosing it again would
        // make it act twice in the round.
        if (GetActivationForGroup(group)) continue;
        const int threat = group->CurrentThreat();
        if (top.empty()) {
            top.push_back(group);
            a = threat;
        } else if (threat > a) {
            // The former top tier becomes the second one. Whatever second held was lower still and
            // is discarded.
            second = top;
            top.assign(1, group);
            b = a;
            a = threat;
        } else if (threat == a) {
            top.push_back(group);
        } else if (second.empty()) {
            // The first lower threat is taken whatever its value, because b has not been set from
            // a group yet.
            second.push_back(group);
            b = threat;
        } else if (threat > b) {
            second.assign(1, group);
            b = threat;
        } else if (threat == b) {
            second.push_back(group);
        }
    }

    KX_EnemyGroup* first = nullptr;
    KX_EnemyGroup* other = nullptr;
    if (top.size() == 1) {
        // A sole leader competes with one random group of the next tier.
        first = top.front();
        other = Common::QRNTools::GetRandomElement(second);
    } else if (top.size() > 1) {
        // A tie: two different top groups, drawn with the same weights.
        first = Common::QRNTools::GetRandomElementAndRemove(top);
        // In a tie the second tier takes no part, but its threat b still serves as the weight of
        // this group. Removing the first pick beforehand keeps the two groups different.
        other = Common::QRNTools::GetRandomElement(top);
    }
    if (!first) return;

    KX_EnemyGroup* chosen = first;
    if (other) {
        // With a = 5 and b = 3, a draw of 0 to 4 keeps the first group and one from 5 up takes the
        // other, so the higher threat is favoured but not certain. When b is 0 the first group,
        // itself drawn at random in a tie, is kept.
        const int r = Platform::Random::Range(0, a + b);
        if (r >= a) chosen = other;
    }
    // Passing true makes this the group's activation for the round, so later calls skip it.
    ActivateEnemyGroup(chosen, true);
}

// ---- card content ----

void KX_EnemyActivationController::CalculateActivationVariables(KX_EnemyActivation& activation) {
    KX_EnemyGroup* group = activation.Group.Get();
    // Returns before anything is written, so the card content stays as it was.
    if (!group) {
        Common::QRNDebug::LogWarning("Unable to calculate activation variables. Group is null");
        return;
    }
    // Empty lists with static lifetime, so the references below stay valid for a group without a
    // model.
    static const std::vector<KX_EnemyTargetModel*> kNoTargets;
    static const std::vector<HeroTraits> kNoTraits;
    static const std::vector<KX_EnemyBonusModel*> kNoBonus;
    static const std::vector<KX_EnemyActionModel*> kNoActions;
    const KX_EnemyGroupModel* model = group->Model;
    const auto& targets = model ? model->Targets() : kNoTargets;
    const auto& targetTraits = model ? model->TargetTraits() : kNoTraits;
    const auto& bonuses = model ? model->Bonus() : kNoBonus;
    const auto& actions = model ? model->Actions() : kNoActions;

    activation.TargetKey.clear();
    bool overridden = false;
    KX_Mission* mission = CurrentMission();
    // A percentage of 0 skips the roll entirely and uses no random number.
    if (mission && mission->TargetOverridePercentage != 0.0f) {
        const float roll = Platform::Random::Range(0.0f, 100.0f);
        // With a percentage of 30, a roll of 12.5 takes the mission's target and one of 45 leaves
        // the choice to the group.
        if (roll <= mission->TargetOverridePercentage) {
            if (mission->TargetOverride) {
                activation.TargetKey = mission->TargetOverride->Key;
                overridden = true;
            } else {
                Common::QRNDebug::Log("The mission's target override has no target: the enemy group chooses its own");
            }
        }
    }

    if (!overridden) {
        // Party indices: players first, then allies after the last seat. A hero or ally that
        // matches several trait entries is listed once per entry.
        std::vector<int> candidates;
        const KX_GameData::PlayerList* players = KX_GameData::Players();
        const KX_GameData::AllyList* allies = KX_GameData::AlliesInMission();
        // Empty seats count too, so an index below seatCount is a seat and the rest are allies:
        // with 4 seats, the ally at position 1 is stored as 5.
        const int seatCount = players ? static_cast<int>(players->size()) : 0;
        for (HeroTraits traits : targetTraits) {
            for (int j = 0; j < seatCount; ++j) {
                const auto& player = (*players)[static_cast<size_t>(j)];
                const KX_Hero* hero = player ? player->Hero.get() : nullptr;
                // Only heroes in the Normal status can be named; allies are tested for traits
                // alone.
                if (hero && hero->Status() == KX_Hero::HeroStatus::Normal && hero->Model() && hero->Model()->HasAny(traits))
                    candidates.push_back(j);
            }
            if (!allies || allies->empty()) continue;
            for (size_t k = 0; k < allies->size(); ++k) {
                const KX_Ally* ally = (*allies)[k].get();
                if (ally && ally->Model() && ally->Model()->HasAny(traits)) candidates.push_back(seatCount + static_cast<int>(k));
            }
        }
        const int genericCount = static_cast<int>(targets.size());
        // Drawn even when nothing can be named, so a seeded game keeps its sequence.
        const int r = Platform::Random::Range(0, static_cast<int>(candidates.size()) + genericCount);
        // One draw covers both lists, general targets first. With 2 targets and 3 candidates, 0
        // and 1 are targets and 2 to 4 are candidates 0 to 2, so a hero listed twice has twice the
        // chance.
        if (r < genericCount) {
            if (const KX_EnemyTargetModel* target = targets[static_cast<size_t>(r)]) activation.TargetKey = target->Key;
            else Common::QRNDebug::LogWarning("The enemy group's drawn target is empty: the card names no target");
        } else if (r - genericCount < static_cast<int>(candidates.size())) {
            const int index = candidates[static_cast<size_t>(r - genericCount)];
            // The hero and ally pointers need no new test, since only existing ones were added to
            // the candidates above.
            if (index < seatCount)
                activation.TargetKey = (*players)[static_cast<size_t>(index)]->Hero->Name();
            else
                activation.TargetKey = (*allies)[static_cast<size_t>(index - seatCount)]->Name();
        } else {
            Common::QRNDebug::LogWarning("The enemy group has no target and no hero or ally matches its target traits: the card names no target");
        }
    }

    // An override replaces the draw, so no random number is used for the bonus.
    if (group->BonusOverride) {
        activation.Bonus = group->BonusOverride;
    } else {
        const int r = Platform::Random::Range(0, static_cast<int>(bonuses.size()));
        // The bound check covers an empty list, where a draw of 0 is not below the size of 0 and
        // the bonus becomes null.
        activation.Bonus = r < static_cast<int>(bonuses.size()) ? bonuses[static_cast<size_t>(r)] : nullptr;
        if (!activation.Bonus) Common::QRNDebug::LogWarning("The enemy group has no bonus: the card shows none");
    }

    activation.Action = group->ActionOverride ? group->ActionOverride : Common::QRNTools::GetRandomElement(actions);
    if (!activation.Action) Common::QRNDebug::LogWarning("The enemy group has no action: the card shows none");
}

// ---- the activation's steps ----

void KX_EnemyActivationController::ActivateEnemyGroup(KX_EnemyGroup* enemyGroup, bool exhaustWhenDone) {
    auto activation = std::make_shared<KX_EnemyActivation>(enemyGroup, exhaustWhenDone);
    // A set _currentActivation is what marks the controller as busy, and it stays set until the
    // last queued activation has ended.
    if (_currentActivation) {
        _pendingActivations.push_back(std::move(activation));
        return;
    }
    // Set before the first step, because the begin hook's coroutine later compares its activation
    // with the current one.
    _currentActivation = activation;
    BeginPreActivation(std::move(activation));
}

void KX_EnemyActivationController::BeginPreActivation(ActivationPtr activation) {
    activation->State = ActivationState::PreActivationEvent;
    // The coroutine is started only when the group's script uses the event; otherwise the card
    // opens at once in this same call.
    if (Common::QRNFsmExtensions::UsesEvent(GroupMachine(*activation), KX_Globals::EVENT_ENEMY_BEGIN_ACTIVATION)) {
        StartCoroutine(CoroutineProcessPreActivationEvent(std::move(activation)));
        return;
    }
    BeginActivation(std::move(activation));
}

Platform::Routine KX_EnemyActivationController::CoroutineProcessPreActivationEvent(ActivationPtr activation) {
    co_await CoroutineProcessEvent(GroupMachine(*activation), KX_Globals::EVENT_ENEMY_BEGIN_ACTIVATION);
    // The killed activation must not reach its card. The flag is cleared here because this return
    // is the one it was set for.
    if (_wasKilledDuringPreActivation) {
        _wasKilledDuringPreActivation = false;
        // The cancel let a queued activation take over: that one hands play back when it ends.
        if (_currentActivation) co_return;
        // The cancel started no hand-back of its own, so without this one play would stay with the
        // enemies.
        if (KX_GameController* controller = KX_GameController::Existing()) co_await controller->OnEnemyActivationFinished();
        co_return;
    }
    // Ended meanwhile (the end of the mission): no card.
    if (!IsCurrent(activation, ActivationState::PreActivationEvent)) co_return;
    BeginActivation(std::move(activation));
}

void KX_EnemyActivationController::BeginActivation(ActivationPtr activation) {
    // Set first because a queued activation arrives here straight from Inactive, without the begin
    // hook.
    activation->State = ActivationState::WaitingForFinish;
    CalculateActivationVariables(*activation);
    KX_EnemyActivationPopup* card = Card();
    // The card is filled before it is shown, so it never opens with the previous activation's
    // content.
    if (card) card->SetActivation(*activation);
    if (KX_EnemyMenu* tracker = Tracker()) tracker->FocusEnemyGroup(activation->Group.Get());
    // While paused the card is filled but stays hidden, and Resume shows it later.
    if (card && !_isPaused) card->Show(true);
    BeginDuringActivationEvent(std::move(activation));
}

void KX_EnemyActivationController::BeginDuringActivationEvent(ActivationPtr activation) {
    activation->State = ActivationState::DuringActivationEvent;
    if (Common::QRNFsmExtensions::UsesEvent(GroupMachine(*activation), KX_Globals::EVENT_ENEMY_DURING_ACTIVATION)) {
        StartCoroutine(CoroutineProcessDuringActivationEvent(std::move(activation)));
        return;
    }
    // Without a hook the activation waits for the Finish button at once.
    activation->State = ActivationState::WaitingForFinish;
}

Platform::Routine KX_EnemyActivationController::CoroutineProcessDuringActivationEvent(ActivationPtr activation) {
    co_await CoroutineProcessEvent(GroupMachine(*activation), KX_Globals::EVENT_ENEMY_DURING_ACTIVATION);
    // A Finish or a cancel during the hook has moved the activation on; it must not go back.
    if (activation->State == ActivationState::DuringActivationEvent) activation->State = ActivationState::WaitingForFinish;
}

void KX_EnemyActivationController::OnFinishButtonClicked() {
    const auto now = static_cast<float>(Platform::Time::TimeSinceStart());
    // Clicks too soon after the last accepted finish are dropped, as are clicks while nothing is
    // running.
    if (now < _lastFinishTime + kFinishTimeoutDurationSeconds || !_currentActivation) return;
    // A second tap during a slow end hook must not hand play back twice.
    const ActivationState state = _currentActivation->State;
    if (state == ActivationState::PostActivationEvent || state == ActivationState::Inactive) return;
    // Only an accepted click restarts the timeout, so repeated early clicks do not prolong it.
    _lastFinishTime = now;
    BeginPostActivationEvent(_currentActivation);
}

void KX_EnemyActivationController::BeginPostActivationEvent(ActivationPtr activation) {
    // Set before the end hook starts, so further Finish clicks are refused while it runs.
    activation->State = ActivationState::PostActivationEvent;
    if (KX_EnemyMenu* tracker = Tracker()) tracker->SetEnemyViewActivationStatus(activation->Group.Get(), activation->ExhaustWhenDone);
    if (Common::QRNFsmExtensions::UsesEvent(GroupMachine(*activation), KX_Globals::EVENT_ENEMY_END_ACTIVATION)) {
        StartCoroutine(CoroutineProcessPostActivationEvent(std::move(activation)));
        return;
    }
    BeginFinishActivation(std::move(activation));
}

Platform::Routine KX_EnemyActivationController::CoroutineProcessPostActivationEvent(ActivationPtr activation) {
    co_await CoroutineProcessEvent(GroupMachine(*activation), KX_Globals::EVENT_ENEMY_END_ACTIVATION);
    // Cancelled or ended during the hook: that already moved play on.
    if (!IsCurrent(activation, ActivationState::PostActivationEvent)) co_return;
    BeginFinishActivation(std::move(activation));
}

void KX_EnemyActivationController::BeginFinishActivation(ActivationPtr activation) {
    // Ends the activation for its hooks as well: one still waiting finds a changed state when it
    // returns and does nothing more.
    activation->State = ActivationState::Inactive;
    // May be null when the group was destroyed during its activation, so the steps on the group
    // itself are guarded below.
    KX_EnemyGroup* group = activation->Group.Get();
    if (KX_EnemyMenu* tracker = Tracker()) {
        tracker->SetHighlight(group, false);
        tracker->SetEnemyViewActivationStatus(group, activation->ExhaustWhenDone);
        tracker->SortActivatedEnemyGroup(group);
    }
    if (KX_EnemyActivationPopup* card = Card()) {
        card->Hide(true);
        card->SetPausedActivationVisibility(false, true);
    }
    // Must be cleared before the next queued activation begins, since BeginActivation keeps the
    // card hidden while paused.
    _isPaused = false;
    if (group) CloseInfoDialogs(group, true);
    // Must come before play is handed back, because ActivateEnemies chooses only among groups that
    // are not flagged. An activation that does not exhaust passes false.
    if (group) group->SetActivated(activation->ExhaustWhenDone);
    // A queued activation takes over without a hand-back, so a whole chain returns play once,
    // after its last member.
    if (BeginNextQueued()) return;
    // Emptied before the hand-back: if that leads to another activation while this one were still
    // set, the new one would only be queued and never begin.
    _currentActivation.reset();
    // This hand-back is the one a begin hook still pending after a cancel owed: it must not hand
    // back again when it returns.
    _wasKilledDuringPreActivation = false;
    if (KX_GameController* controller = KX_GameController::Existing()) StartCoroutine(controller->OnEnemyActivationFinished());
}

// Starts the next queued activation whose group still exists and tells whether there was one. On
// false, _currentActivation is unchanged and the caller has to clear it.
bool KX_EnemyActivationController::BeginNextQueued() {
    // A group defeated while it waited cannot act any more.
    while (!_pendingActivations.empty() && _pendingActivations.front()->HasLostGroup()) _pendingActivations.pop_front();
    if (_pendingActivations.empty()) return false;
    _currentActivation = _pendingActivations.front();
    _pendingActivations.pop_front();
    // A queued activation skips the begin hook.
    BeginActivation(_currentActivation);
    return true;
}

// Both parameters are taken by value, so the coroutine keeps its own copies while it waits,
// whatever happens to the caller's.
Platform::Routine KX_EnemyActivationController::CoroutineProcessEvent(Platform::Ref<Platform::StateMachineComponent> fsmComp,
                                                                      std::string eventName) {
    co_await Common::QRNFsmExtensions::CoroutineSendAndWait(fsmComp, eventName, true);
}

Platform::Routine KX_EnemyActivationController::CoroutineActivationFinished() {
    // Lets the code that cancelled the activation finish its frame before play moves on.
    co_await Platform::WaitEndOfFrame{};
    if (KX_GameController* controller = KX_GameController::Existing()) co_await controller->OnEnemyActivationFinished();
}

// ---- pause, cancel, end ----

void KX_EnemyActivationController::Pause() {
    // Pausing only swaps the card for the paused display; hooks already running go on, and the
    // activation keeps its state.
    if (!IsRunning() || _isPaused) return;
    if (KX_EnemyActivationPopup* card = Card()) {
        card->Hide(true);
        card->SetPausedActivationVisibility(true, true);
    }
    _isPaused = true;
}

void KX_EnemyActivationController::Resume() {
    if (!_isPaused) return;
    if (KX_EnemyActivationPopup* card = Card()) {
        // Paused during the begin hook the card holds nothing of this activation yet; it shows
        // when the activation reaches its card.
        if (GetCurrentActivationState() != ActivationState::PreActivationEvent && IsRunning()) card->Show(true);
        card->SetPausedActivationVisibility(false, true);
    }
    _isPaused = false;
}

void KX_EnemyActivationController::PauseButtonVisibility(bool isVisible) {
    if (KX_EnemyActivationPopup* card = Card()) card->SetPausedActivationVisibility(isVisible, true);
}

// The running activation comes first. Among queued ones the last match wins, as the loop does not
// stop at the first. The pointer does not own the activation and must not be kept beyond its end.
KX_EnemyActivation* KX_EnemyActivationController::GetActivationForGroup(KX_EnemyGroup* enemyGroup) {
    if (_currentActivation && _currentActivation->IsFor(enemyGroup)) return _currentActivation.get();
    KX_EnemyActivation* found = nullptr;
    for (const ActivationPtr& queued : _pendingActivations)
        if (queued->IsFor(enemyGroup)) found = queued.get();
    return found;
}

void KX_EnemyActivationController::KillActivationForGroup(KX_EnemyGroup* enemyGroup) {
    if (!enemyGroup) return;
    if (_currentActivation && _currentActivation->IsFor(enemyGroup)) {
        // Remembers that a begin hook is still waiting and will have to hand play back, unless a
        // later activation does so first.
        if (_currentActivation->State == ActivationState::PreActivationEvent) _wasKilledDuringPreActivation = true;
        // A during or end hook still waiting sees this and leaves the activation alone.
        _currentActivation->State = ActivationState::Inactive;
        CloseInfoDialogs(enemyGroup, true);
        // The next activation reuses the card, so it is not hidden here.
        if (BeginNextQueued()) return;
        if (KX_EnemyActivationPopup* card = Card()) {
            // While paused the card is already hidden, and only the paused display has to go.
            if (_isPaused)
                card->SetPausedActivationVisibility(false, true);
            else
                card->Hide(true);
        }
        _isPaused = false;
        _currentActivation.reset();
        // Cancelled during its begin hook: the hook's sequence hands play back when it returns.
        if (!_wasKilledDuringPreActivation) StartCoroutine(CoroutineActivationFinished());
        return;
    }
    // A waiting activation is simply taken out: it has shown nothing and does not hold play, so
    // there is no card to hide and no hand-back. One call removes one entry.
    KX_EnemyActivation* queued = GetActivationForGroup(enemyGroup);
    if (!queued) return;
    auto it = std::find_if(_pendingActivations.begin(), _pendingActivations.end(),
                           [queued](const ActivationPtr& entry) { return entry.get() == queued; });
    if (it != _pendingActivations.end()) _pendingActivations.erase(it);
}

void KX_EnemyActivationController::OnGameEndOccured() {
    if (!_currentActivation) return;
    // No queued enemy acts after the end of the mission.
    _pendingActivations.clear();
    // Goes straight to the final step without the end hook. The pointer is passed by value, so the
    // activation survives the reset of _currentActivation inside the call.
    BeginFinishActivation(_currentActivation);
}

} // namespace QRN::KX
