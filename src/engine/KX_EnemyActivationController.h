#pragma once
// The enemy side: chooses which group activates (a weighted draw between the two most threatening
// tiers of the groups that have not activated this round), works out its card (target, bonus,
// action), drives the group's machine through its three activation hooks, and hands play back to
// the round flow when the players finish the card. Requests made while one runs wait in a queue.

#include <deque>
#include <memory>
#include <string>

#include "engine/KX_EnemyActivation.h"
#include "framework/SingletonBehaviour.h"
#include "platform/base/Ref.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/routine/Routine.h"

namespace QRN::KX {

class KX_EnemyActivationPopup;
class KX_EnemyGroup;
class KX_EnemyMenu;

class KX_EnemyActivationController : public Common::SingletonBehaviour<KX_EnemyActivationController> {
    PLATFORM_TYPE_NAME("QRN.KX.KX_EnemyActivationController")
public:
    using ActivationPtr = std::shared_ptr<KX_EnemyActivation>;

    // A Finish within this time of the previous accepted one is ignored.
    static constexpr float kFinishTimeoutDurationSeconds = 0.5f;

    // The controller when one exists; never searches or complains (the party asks outside missions).
    static KX_EnemyActivationController* Existing() { return IsInitialized() ? Instance() : nullptr; }

    // Whether the engine exists and an activation of it is running.
    static bool IsEnemyActivationRunning() {
        const KX_EnemyActivationController* engine = Existing();
        return engine && engine->IsRunning();
    }
    // A current activation exists and has not ended.
    bool IsRunning() const { return _currentActivation && _currentActivation->State != ActivationState::Inactive; }
    bool IsPaused() const { return _isPaused; }
    const KX_EnemyActivation* currentActivation() const { return _currentActivation.get(); }
    // The current activation, to tell later whether it is still the one running.
    std::weak_ptr<const KX_EnemyActivation> CurrentActivationHandle() const { return _currentActivation; }
    KX_EnemyGroup* GetCurrentActivationGroup() const;
    // Asked only while running; Inactive when nothing is current.
    ActivationState GetCurrentActivationState() const;

    // Chooses the next group of the current mission and requests its activation.
    void ActivateEnemies();
    // Queued when one is current, else it begins with its begin hook.
    void ActivateEnemyGroup(KX_EnemyGroup* enemyGroup, bool exhaustWhenDone);
    // Target, bonus and action of the card.
    void CalculateActivationVariables(KX_EnemyActivation& activation);

    // The steps of an activation.
    void BeginPreActivation(ActivationPtr activation);
    void BeginActivation(ActivationPtr activation);
    void BeginDuringActivationEvent(ActivationPtr activation);
    void BeginPostActivationEvent(ActivationPtr activation);
    void BeginFinishActivation(ActivationPtr activation);
    Platform::Routine CoroutineProcessPreActivationEvent(ActivationPtr activation);
    Platform::Routine CoroutineProcessDuringActivationEvent(ActivationPtr activation);
    Platform::Routine CoroutineProcessPostActivationEvent(ActivationPtr activation);
    // Sends the event to a group machine that uses it and waits until its script is done.
    Platform::Routine CoroutineProcessEvent(Platform::Ref<Platform::StateMachineComponent> fsmComp, std::string eventName);
    // At the end of the frame, the round flow's hand-back.
    Platform::Routine CoroutineActivationFinished();

    // The card's Finish.
    void OnFinishButtonClicked();
    void Pause();
    void Resume();
    // The paused marker alone; the paused flag stays.
    void PauseButtonVisibility(bool isVisible);

    // The current activation when it is the group's, else its last queued one, else null.
    KX_EnemyActivation* GetActivationForGroup(KX_EnemyGroup* enemyGroup);
    // Cancels the group's activation, current or queued; nothing when it has none.
    void KillActivationForGroup(KX_EnemyGroup* enemyGroup);
    // The end of the mission: a running activation ends at once.
    void OnGameEndOccured();
    static bool IsGroupValid(const KX_EnemyGroup* group) { return group != nullptr; }
    // Closes the info dialogs of the card and the tracker that are open on the group (on any
    // group for null): they belong to its activation, or to the mission.
    static void CloseInfoDialogs(const KX_EnemyGroup* group, bool tween);

protected:
    void Start() override;

private:
    bool IsCurrent(const ActivationPtr& activation, ActivationState state) const {
        return activation && _currentActivation == activation && activation->State == state;
    }
    // The next queued activation becomes current and goes to its card; false with an empty queue.
    bool BeginNextQueued();
    static Platform::StateMachineComponent* GroupMachine(const KX_EnemyActivation& activation);
    static KX_EnemyActivationPopup* Card();
    static KX_EnemyMenu* Tracker();

    bool _isPaused = false;
    bool _wasKilledDuringPreActivation = false;
    std::deque<ActivationPtr> _pendingActivations;
    ActivationPtr _currentActivation;
    float _lastFinishTime = 0.0f;
};

} // namespace QRN::KX
