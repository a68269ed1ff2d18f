#pragma once
// The mission singleton that runs the turn structure on the board: hero and ally activations
// answered by enemy activations, the end of each round, the party's status changes, the perils
// and timers, and the end of the mission with its rewards.

#include <array>
#include <memory>
#include <vector>

#include "content/KX_PerilModel.h"
#include "engine/KX_Hero.h"
#include "engine/KX_Mission.h"
#include "engine/KX_NewRoundVisual.h"
#include "engine/KX_Token3DManager.h"
#include "framework/SavedFsm.h"
#include "framework/SingletonBehaviour.h"
#include "platform/base/Ref.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"

namespace QRN::KX {

class KX_Ally;

class KX_GameController : public Common::SingletonBehaviour<KX_GameController> {
    PLATFORM_TYPE_NAME("QRN.KX.KX_GameController")
public:
    static constexpr int kPerilSlots = 4;
    static constexpr double kEndRoundDelaySeconds = 0.5;
    static constexpr double kHeroBannerDelaySeconds = 0.3;
    static constexpr double kNewRoundBannerSeconds = 2.5;
    static constexpr double kSkippedBannerSeconds = 0.5;

    bool IsGodMode = false;
    Platform::Ref<KX_Token3DManager> Tokens3DManager;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("IsGodMode", &KX_GameController::IsGodMode),
                               Field("Tokens3DManager", &KX_GameController::Tokens3DManager));
    }

    // The stored or found controller; null (quietly) when none is in the loaded scenes.
    static KX_GameController* Existing();
    // God mode of the controller of a running mission; false without one.
    static bool IsGodModeOn();

    KX_Mission* CurrentMission() const { return _currentMission.Get(); }
    // The model of the running mission's controller; null without either.
    static KX_MissionModel* CurrentMissionModel();
    void SetCurrentMission(KX_Mission* mission) { _currentMission.Reset(mission); }

    // ---- round flow ----
    void OnHeroActivationStatusChanged(bool heroActivated);
    Platform::Routine CoroutineOnHeroActivationStatusChanged(bool heroActivated);
    void OnAllyActivationStatusChanged(bool allyActivated);
    Platform::Routine CoroutineOnAllyActivationStatusChanged(bool allyActivated);
    void OnHeroStatusChanged(int playerIndex, KX_Hero::HeroStatus newStatus);
    Platform::Routine CoroutineOnHeroStatusChanged(int playerIndex, KX_Hero::HeroStatus newStatus);
    void OnAllyWithdrawn(std::shared_ptr<KX_Ally> ally);
    Platform::Routine CoroutineOnAllyWithdrawn(std::shared_ptr<KX_Ally> ally);
    // The hand-back after the last queued enemy activation ended.
    Platform::Routine OnEnemyActivationFinished();
    // The hand-off to the enemy side.
    Platform::Routine PerformNextEnemyActivation();
    void EndRound(bool skipCounterIncrement, bool skipNewRoundAnim, bool skipTimers, bool skipStoryEvts, bool skipPerilIncrease,
                  bool skipPerilEvts);
    Platform::Routine CoroutineEndRound(bool skipCounterIncrement, bool skipNewRoundAnim, bool skipTimers, bool skipStoryEvts,
                                        bool skipPerilIncrease, bool skipPerilEvts);
    Platform::Routine CoroutineStoryEvents();
    void ResetKessanPortraits(bool resetHeroes, bool resetAllies);
    // The rotating extra hero activation of a three-player party.
    void GiveExtraActivation();
    // The new-round banner for the round; nothing without the banner. Its input blocker stays up
    // as long as the answer lives: the caller keeps it over its wait and what follows it.
    [[nodiscard]] static NewRoundBannerHold DisplayNewRound(int round);
    bool CheckIfGameOver() const;
    // After a mid-round load: the queue and the current enemy activation are not saved, so when
    // the party has no activation left the enemies' phase starts again with a fresh choice (or
    // the round ends when every group has acted).
    void ResumeLoadedRound();
    // Starts the mission whose board already stands in the scene.
    void StartDebug();

    // ---- perils and timers ----
    static void ChangePeril(int deltaPeril);
    static KX_PerilModel* GetRoundPerilEffect(KX_Mission* mission);
    static KX_PerilModel* GetRandomPeril(KX_Mission* mission, KX_PerilModel::PerilLevel level);
    Platform::StateMachineComponent* SpawnPeril(KX_PerilModel* perilForRound, const std::vector<std::shared_ptr<Common::SavedFsm>>* savedFsmData);
    Platform::Routine CoroutinePerilEvents();
    void DestroyPerilObjects();
    const std::array<Platform::Ref<Platform::StateMachineComponent>, kPerilSlots>& CurrentPerils() const { return _currentPerils; }

    // ---- end of the mission ----
    // Settles the mission once: a second call while the end runs is ignored.
    void EndGame(bool victory);
    Platform::Routine CoroutineEndGame(bool isVictory);
    // The campaign's closing sequence after its finale.
    void EndCampaign(bool victory);
    // Clears the mission's interface and the party's mission state.
    void ResetGameState();
    // Once the end of the mission has begun (until its scene is left) no round goes on.
    bool IsEndingGame() const { return static_cast<bool>(_endingMission); }

protected:
    // Makes the empty peril slots only: the controller becomes the instance when first found.
    void Awake() override {}

private:
    // The mission a round's sequence plays: it stops once the end of the mission has begun or once
    // that mission is gone (its scene was left), as the controller stays for the next mission.
    struct PlayedMission {
        explicit PlayedMission(const Platform::Ref<KX_Mission>& current) : mission(current), hadMission(static_cast<bool>(current)) {}
        Platform::Ref<KX_Mission> mission;
        bool hadMission;
    };
    bool IsRoundOver(const PlayedMission& played) const { return IsEndingGame() || (played.hadMission && !played.mission); }
    // The steps of the end of round after the banner was taken down.
    Platform::Routine CoroutineEndRoundSteps(bool skipCounterIncrement, bool skipNewRoundAnim, bool skipTimers, bool skipStoryEvts,
                                             bool skipPerilIncrease, bool skipPerilEvts);
    // The timers step of the end of round.
    Platform::Routine CoroutineTimerEvents(Platform::Ref<KX_Mission> mission);
    // Sends "ROUND_END" and waits while the machine is active.
    static Platform::Routine CoroutineRoundEnd(Platform::Ref<Platform::StateMachineComponent> fsm);
    // The quest event through the mission's event routine; nothing without a mission.
    Platform::Routine ProcessQuestEvent(std::string eventName);
    static int RemainingPartyActivations();

    Platform::Ref<KX_Mission> _currentMission;
    std::array<Platform::Ref<Platform::StateMachineComponent>, kPerilSlots> _currentPerils;
    bool _isInHeroActivatedSubEvent = false;
    bool _isEndingRound = false;
    // The mission whose end has begun; reads empty once that mission's scene is gone.
    Platform::Ref<KX_Mission> _endingMission;
};

} // namespace QRN::KX
