/*
 * Moves a mission through its rounds. A finished hero or ally activation raises the quest event,
 * then hands over to the next enemy activation or, when neither side has any left, to the end of
 * the round. The end of the round runs its events, raises the counter, renews both sides, saves
 * and opens the next round. These routines wait often, so they note the played mission first and
 * stop after a wait if IsRoundOver says so. Two flags, one for the hero-activated event and one
 * for the ending round, keep overlapping routines from advancing play twice.
 */
#include "engine/KX_GameController.h"

#include <string>

#include "content/KX_GameData.h"
#include "content/KX_Globals.h"
#include "content/KX_MissionSerializer.h"
#include "content/KX_RaidData.h"
#include "engine/KX_Ally.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_EnemyActivationPopup.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/KX_LevelLoader.h"
#include "engine/KX_NewRoundVisual.h"
#include "engine/KX_Player.h"
#include "engine/KX_StoryEventManager.h"
#include "framework/FsmSerializer.h"
#include "framework/QRNDebug.h"
#include "framework/SceneSerializer.h"
#include "ingame/KX_UI_Game.h"
#include "platform/time/Time.h"
#include "platform/world/Runtime.h"

namespace QRN::KX {

namespace {
// Null for an index outside the list, an empty slot or a player without a hero, so callers need
// only one test.
KX_Hero* HeroAt(int playerIndex) {
    KX_GameData::PlayerList* players = KX_GameData::Players();
    if (!players || playerIndex < 0 || playerIndex >= static_cast<int>(players->size())) return nullptr;
    KX_Player* player = (*players)[static_cast<size_t>(playerIndex)].get();
    return player ? player->Hero.get() : nullptr;
}

// The enemy activation card, hidden while the party's news is told, with the activation it showed;
// empty when it was not showing.
struct HiddenCard {
    Platform::Ref<KX_EnemyActivationPopup> card;
    // Weak, so a hidden card does not keep an ended activation alive; the lock in ShowCardAgain
    // then fails and the card stays hidden.
    std::weak_ptr<const KX_EnemyActivation> activation;
};

HiddenCard HideCard() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    KX_EnemyActivationPopup* card = hub ? hub->EnemyActivationPopup.Get() : nullptr;
    if (!card || !card->IsVisible()) return {};
    card->Hide(true);
    const KX_EnemyActivationController* engine = KX_EnemyActivationController::Existing();
    // Without an engine the handle is empty, so the card is hidden now and not brought back later.
    return {card, engine ? engine->CurrentActivationHandle() : std::weak_ptr<const KX_EnemyActivation>()};
}

// Only while the activation it showed still runs: a card brought back for an ended one would
// offer a Finish that belongs to nothing.
void ShowCardAgain(const HiddenCard& hidden) {
    if (!hidden.card) return;
    const KX_EnemyActivationController* engine = KX_EnemyActivationController::Existing();
    const std::shared_ptr<const KX_EnemyActivation> activation = hidden.activation.lock();
    // The very same activation object must still be current: if another enemy's activation began
    // while the news was told, the old card stays hidden.
    if (!engine || !activation || engine->currentActivation() != activation.get() || !engine->IsRunning() || engine->IsPaused()) return;
    hidden.card->Show(true);
}
} // namespace

KX_GameController* KX_GameController::Existing() {
    if (IsInitialized()) return Instance();
    Platform::Runtime* runtime = Platform::Runtime::Current();
    // Instance() is reached only when a controller is initialized or found in the runtime;
    // otherwise callers get null.
    return runtime && runtime->FindObjectOfType<KX_GameController>() ? Instance() : nullptr;
}

bool KX_GameController::IsGodModeOn() {
    KX_GameController* controller = Existing();
    return controller && controller->IsGodMode;
}

NewRoundBannerHold KX_GameController::DisplayNewRound(int round) {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    KX_NewRoundVisual* banner = hub ? hub->RoundVisual.Get() : nullptr;
    if (!banner) return {};
    banner->DisplayNewRound(round);
    return NewRoundBannerHold(banner);
}

KX_MissionModel* KX_GameController::CurrentMissionModel() {
    KX_GameController* controller = Existing();
    KX_Mission* mission = controller ? controller->CurrentMission() : nullptr;
    return mission ? mission->Model : nullptr;
}

int KX_GameController::RemainingPartyActivations() {
    return KX_GameData::RemainingHeroActivations(true) + KX_GameData::RemainingAllyActivations();
}

// The name is taken by value because the coroutine must own the text while it is suspended.
Platform::Routine KX_GameController::ProcessQuestEvent(std::string eventName) {
    // This copy keeps the event on the mission that was current at the start, even if
    // _currentMission changes during the wait.
    Platform::Ref<KX_Mission> mission = _currentMission;
    if (!mission) co_return;
    co_await mission->CoroutineProcessEvent(eventName);
}

// ---- activations ----

void KX_GameController::OnHeroActivationStatusChanged(bool heroActivated) {
    StartCoroutine(CoroutineOnHeroActivationStatusChanged(heroActivated));
}

// Allies share the hero routine, so an ally's activation also applies attrition to the enemies and
// raises the hero-activated event.
void KX_GameController::OnAllyActivationStatusChanged(bool allyActivated) {
    StartCoroutine(CoroutineOnHeroActivationStatusChanged(allyActivated));
}

Platform::Routine KX_GameController::CoroutineOnAllyActivationStatusChanged(bool allyActivated) {
    co_await CoroutineOnHeroActivationStatusChanged(allyActivated);
}

// Attrition comes before the quest event, so scripts see the thinned enemy groups. What follows is
// decided only after the event, because the event may change how many activations remain. False
// does nothing.
Platform::Routine KX_GameController::CoroutineOnHeroActivationStatusChanged(bool heroActivated) {
    if (!heroActivated) co_return;
    const PlayedMission played(_currentMission);
    if (KX_Mission* mission = played.mission.Get()) {
        // The list may change under the groups' own reactions: walk a copy.
        const std::vector<Platform::Ref<KX_EnemyGroup>> groups = mission->EnemiesInPlay;
        for (const Platform::Ref<KX_EnemyGroup>& group : groups) {
            if (!group || !group->Model) continue;
            // Attrition needs a group that can hold several units and an estimate still above one
            // unit's threat. With a unit threat of 4, an estimate of 9 qualifies and an estimate
            // of 4 does not.
            if (group->Model->MaxUnitCount() > 1 && group->EstimatedThreat() > group->Model->UnitThreat()) group->ApplyAttrition();
        }
        const int missionId = mission->Model ? mission->Model->Id() : 0;
        if ((missionId == 41 || missionId == 42) && KX_GameData::RaidData())
            KX_GameData::RaidData()->FinishFirstActivationTimeStamp(static_cast<int>(Platform::Time::TimeSinceStart()));
    }

    // While this is set, OnEnemyActivationFinished returns at once. An enemy activated by the
    // event's script therefore cannot start the next activation or end the round; the code after
    // the wait makes that choice once.
    _isInHeroActivatedSubEvent = true;
    co_await ProcessQuestEvent(KX_Globals::EVENT_HERO_ACTIVATED);
    _isInHeroActivatedSubEvent = false;
    if (IsRoundOver(played)) co_return;

    if (KX_Mission* mission = CurrentMission(); mission && mission->RemainingEnemyActivations() > 0) {
        // Started on its own and not awaited, so a caller waiting on this routine goes on while
        // the turn banner plays.
        StartCoroutine(PerformNextEnemyActivation());
        co_return;
    }
    // Reached only with no enemy activation left. This one is awaited, so a withdrawal that used
    // up the last activation resumes after the whole end of the round.
    if (RemainingPartyActivations() <= 0) co_await CoroutineEndRound(false, false, false, false, false, false);
}

Platform::Routine KX_GameController::PerformNextEnemyActivation() {
    const PlayedMission played(_currentMission);
    if (KX_UI_Game* hub = KX_UI_Game::Existing()) {
        hub->IsTurnTransitioning = true;
        // Played on the hub, which clears the transition mark at its end.
        const Platform::RoutineHandle banner = hub->StartCoroutine(hub->CoroutineTurnBanner(false, true));
        co_await banner;
    }
    if (IsRoundOver(played)) co_return;
    if (KX_EnemyActivationController* engine = KX_EnemyActivationController::Existing()) engine->ActivateEnemies();
}

// With the party spent, play goes to the next enemy, and to the end of the round when none is
// left. With 0 party and 2 enemy activations remaining, two more enemies act before the round
// ends. While heroes or allies can still act, the turn banner goes back to the party instead.
Platform::Routine KX_GameController::OnEnemyActivationFinished() {
    if (_isInHeroActivatedSubEvent || IsEndingGame()) co_return;
    // During an ending round this branch is skipped even with the party spent, so an enemy
    // activated by an end-of-round event leads only to the banner and starts no further
    // activation.
    if (!_isEndingRound && RemainingPartyActivations() <= 0) {
        KX_Mission* mission = CurrentMission();
        if (mission && mission->RemainingEnemyActivations() > 0)
            StartCoroutine(PerformNextEnemyActivation());
        else if (!CheckIfGameOver())
            StartCoroutine(CoroutineEndRound(false, false, false, false, false, false));
        co_return;
    }
    const PlayedMission played(_currentMission);
    if (KX_UI_Game* hub = KX_UI_Game::Existing()) hub->IsTurnTransitioning = true;
    co_await Platform::WaitSeconds{kHeroBannerDelaySeconds};
    // The mission may have ended during the delay, and its banner must not appear then.
    if (IsRoundOver(played)) co_return;
    if (KX_UI_Game* hub = KX_UI_Game::Existing()) hub->SetTurnBanner(true, false);
}

// ---- status changes ----

void KX_GameController::OnHeroStatusChanged(int playerIndex, KX_Hero::HeroStatus newStatus) {
    StartCoroutine(CoroutineOnHeroStatusChanged(playerIndex, newStatus));
}

Platform::Routine KX_GameController::CoroutineOnHeroStatusChanged(int playerIndex, KX_Hero::HeroStatus newStatus) {
    // Tested before anything else: a lost mission ends at once, without hiding the card or raising
    // the event for this status.
    if (CheckIfGameOver()) {
        EndGame(false);
        co_return;
    }
    const PlayedMission played(_currentMission);
    // The card comes back only at the end of the routine; the early returns below leave it hidden
    // because its round is over.
    const HiddenCard card = HideCard();
    using Status = KX_Hero::HeroStatus;
    const char* event = newStatus == Status::Withdrawn       ? KX_Globals::EVENT_HERO_WITHDRAWN
                        : newStatus == Status::Incapacitated ? KX_Globals::EVENT_HERO_INCAPACITATED
                        : newStatus == Status::Wounded       ? KX_Globals::EVENT_HERO_WOUNDED
                                                             : nullptr;
    // Other statuses raise no event, but the card is still hidden and shown again.
    if (event) co_await ProcessQuestEvent(event);
    if (IsRoundOver(played)) co_return;

    if (newStatus == Status::Withdrawn) {
        KX_Hero* hero = HeroAt(playerIndex);
        // A withdrawn hero forfeits what is left. If that was the party's only remaining
        // activation, the total drops to 0 and play must be moved on here, since no activation
        // will finish to do it. If another hero can still act, nothing more happens.
        if (hero && hero->RemainingActivation() > 0) {
            hero->SetRemainingActivation(0);
            if (KX_UI_Game* hub = KX_UI_Game::Existing(); hub && hub->HeroMenu) hub->HeroMenu->SetHeroViewActivationStatus(hero, true, true);
            // The withdrawal was the party's last activation of the round.
            if (RemainingPartyActivations() == 0) {
                co_await CoroutineOnHeroActivationStatusChanged(true);
                if (IsRoundOver(played)) co_return;
            }
        }
    }
    ShowCardAgain(card);
}

void KX_GameController::OnAllyWithdrawn(std::shared_ptr<KX_Ally> ally) { StartCoroutine(CoroutineOnAllyWithdrawn(std::move(ally))); }

// The shared pointer keeps the ally alive after the mission list lets go of it; its remaining
// activation is read after the event.
Platform::Routine KX_GameController::CoroutineOnAllyWithdrawn(std::shared_ptr<KX_Ally> ally) {
    KX_GameData::AllyList* inMission = KX_GameData::AlliesInMission();
    // Allies are matched by model, not by address. One that has already left the mission ends the
    // routine here, so a repeated withdrawal raises no second event.
    if (!ally || !inMission ||
        std::none_of(inMission->begin(), inMission->end(), [&ally](const auto& a) { return a && a->Model() == ally->Model(); }))
        co_return;
    KX_GameData::RemoveAllyFromMission(ally.get());
    const PlayedMission played(_currentMission);
    const HiddenCard card = HideCard();

    co_await ProcessQuestEvent(KX_Globals::EVENT_ALLY_WITHDRAWN);
    if (IsRoundOver(played)) co_return;

    if (ally->RemainingActivation() > 0) {
        ally->SetRemainingActivation(0);
        // A running enemy activation is left to finish: OnEnemyActivationFinished then finds the
        // party spent and moves play on. Starting here as well would advance it twice.
        if (RemainingPartyActivations() <= 0 && !KX_EnemyActivationController::IsEnemyActivationRunning()) {
            co_await CoroutineOnAllyActivationStatusChanged(true);
            if (IsRoundOver(played)) co_return;
        }
    }
    ShowCardAgain(card);
}

// ---- end of round ----

void KX_GameController::EndRound(bool skipCounterIncrement, bool skipNewRoundAnim, bool skipTimers, bool skipStoryEvts,
                                 bool skipPerilIncrease, bool skipPerilEvts) {
    StartCoroutine(CoroutineEndRound(skipCounterIncrement, skipNewRoundAnim, skipTimers, skipStoryEvts, skipPerilIncrease, skipPerilEvts));
}

Platform::Routine KX_GameController::CoroutineEndRound(bool skipCounterIncrement, bool skipNewRoundAnim, bool skipTimers,
                                                       bool skipStoryEvts, bool skipPerilIncrease, bool skipPerilEvts) {
    // Several routines can ask for the end of the same round; the first sets the flag before its
    // first wait and later requests return here.
    if (_isEndingRound || IsEndingGame()) co_return;
    if (KX_UI_Game* hub = KX_UI_Game::Existing()) hub->SetTurnBanner(false, false);
    _isEndingRound = true;
    co_await CoroutineEndRoundSteps(skipCounterIncrement, skipNewRoundAnim, skipTimers, skipStoryEvts, skipPerilIncrease, skipPerilEvts);
    // Also when the steps stopped early: the next mission's rounds must end.
    _isEndingRound = false;
}

// The order matters. Round-end events run under the old round number, then the counter rises and
// both sides are renewed, then the save is taken, and only then do the round-start events run.
// Each skip flag drops its own step and leaves the others in order.
Platform::Routine KX_GameController::CoroutineEndRoundSteps(bool skipCounterIncrement, bool skipNewRoundAnim, bool skipTimers,
                                                            bool skipStoryEvts, bool skipPerilIncrease, bool skipPerilEvts) {
    const PlayedMission played(_currentMission);
    co_await Platform::WaitSeconds{kEndRoundDelaySeconds};
    if (IsRoundOver(played)) co_return;

    // Peril changes first, so the story, timer and peril events below already meet the new value.
    if (!skipPerilIncrease) ChangePeril(2);
    if (!skipStoryEvts) {
        co_await CoroutineStoryEvents();
        if (IsRoundOver(played)) co_return;
    }
    if (!skipTimers && played.mission && played.mission->Timers) {
        co_await CoroutineTimerEvents(played.mission);
        if (IsRoundOver(played)) co_return;
    }
    if (!skipPerilEvts) {
        co_await CoroutinePerilEvents();
        if (IsRoundOver(played)) co_return;
    }

    // Ending round 3 runs all the events above with the counter at 3; the log, the banner and the
    // save then carry 4. With the increment skipped, they carry 3 again.
    if (!skipCounterIncrement) KX_Mission::SetRoundCounter(KX_Mission::RoundCounter() + 1);
    ResetKessanPortraits(true, true);
    if (played.mission) played.mission->RefreshAllEnemies();
    const int round = KX_Mission::RoundCounter();
    if (MasterMessageCache* log = KX_GameData::IsInitialized() ? KX_GameData::Instance()->MessageCacheMission.get() : nullptr)
        log->AddMessage(std::to_string(round), round, 0);

    // The banner keeps taps off the heroes, who already hold their new activations, until the
    // round's save is taken.
    NewRoundBannerHold banner;
    if (!skipNewRoundAnim) banner = DisplayNewRound(round);
    co_await Platform::WaitSeconds{skipNewRoundAnim ? kSkippedBannerSeconds : kNewRoundBannerSeconds};
    if (IsRoundOver(played)) co_return;

    // After the reset, so the extra activation is added to the renewed ones, and before the save,
    // so the save holds both the activation and the advanced index. Loading that save does not
    // need to grant it again.
    GiveExtraActivation();
    // Written and synced off the frame: the round's save never holds play for the disk.
    KX_GameData::SaveInBackground(true);
    banner.Release();
    if (KX_UI_Game* hub = KX_UI_Game::Existing()) hub->SetTurnBanner(true, false);

    if (KX_StoryEventManager::IsInitialized() && !skipStoryEvts) {
        Platform::Ref<KX_StoryEventManager> relay(KX_StoryEventManager::Instance());
        co_await relay->CoroutineRunStoryEvent(KX_StoryEventManager::StoryEventTypes::RoundStart);
        if (IsRoundOver(played)) co_return;
    }
    // The ending flag is still set during this event, so a request to end the round made from its
    // script is dropped.
    co_await ProcessQuestEvent(KX_Globals::EVENT_ROUND_START);
}

Platform::Routine KX_GameController::CoroutineStoryEvents() {
    if (!KX_StoryEventManager::IsInitialized()) co_return;
    Platform::Ref<KX_StoryEventManager> relay(KX_StoryEventManager::Instance());
    co_await relay->CoroutineRunStoryEvent(KX_StoryEventManager::StoryEventTypes::RoundEnd);
}

void KX_GameController::ResetKessanPortraits(bool resetHeroes, bool resetAllies) {
    if (resetHeroes)
        if (KX_GameData::PlayerList* players = KX_GameData::Players())
            for (const auto& player : *players)
                if (player && player->Hero) player->Hero->ResetForRound();
    if (resetAllies)
        if (KX_GameData::AllyList* allies = KX_GameData::AlliesInMission())
            for (const auto& ally : *allies)
                if (ally) ally->Reset();
}

// Gives one more activation per round to a party of exactly three, passing it around by an index
// kept in the global variables. If the index is 2 and hero 2 has withdrawn, hero 0 gets it when
// able, and 1 is stored for the next round.
void KX_GameController::GiveExtraActivation() {
    const int playerCount = KX_GameData::PlayerCount();
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    if (playerCount != 3 || !globals) return;
    int index = globals->ExtraActivationIndex();
    if (index < 0 || index >= playerCount) {
        // A saved index out of range would otherwise lose the extra activation for good.
        Common::QRNDebug::LogWarning("Extra activation index " + std::to_string(index) + " is out of range; starting again at 0");
        index = 0;
    }
    using Status = KX_Hero::HeroStatus;
    // Three tries look at each of the three players once. If none is normal or wounded, the index
    // comes back to where it began and nobody gains an activation.
    for (int tries = 0; tries < 3; ++tries) {
        KX_Hero* hero = HeroAt(index);
        index = (index + 1) % playerCount;
        if (hero && (hero->Status() == Status::Normal || hero->Status() == Status::Wounded)) {
            hero->SetRemainingActivation(hero->RemainingActivation() + 1);
            // The view is told whether the hero has already used an activation, so this extra one
            // does not by itself mark the hero as fresh.
            if (KX_UI_Game* hub = KX_UI_Game::Existing(); hub && hub->HeroMenu) hub->HeroMenu->SetHeroViewActivationStatus(hero, hero->ActivationsUsed() > 0, false);
            globals->SetExtraActivationIndex(index);
            return;
        }
        globals->SetExtraActivationIndex(index);
    }
}

// Lost when no hero is in normal status: wounded heroes count as down here, though they still
// receive extra activations. Three wounded and one normal play on; four wounded lose. A mission
// that cannot fail gives false whatever the heroes' state.
bool KX_GameController::CheckIfGameOver() const {
    KX_Mission* mission = CurrentMission();
    if (!mission || !mission->Model || !mission->Model->CanFail) return false;
    const int count = KX_GameData::PlayerCount();
    for (int i = 0; i < count; ++i)
        if (KX_Hero* hero = HeroAt(i); hero && hero->Status() == KX_Hero::HeroStatus::Normal) return false;
    return true;
}

// Picks up a loaded round that stopped after the party's last activation, where no further hero
// action would move play on. With party activations left it does nothing, as the next one finished
// drives the round.
void KX_GameController::ResumeLoadedRound() {
    KX_Mission* mission = CurrentMission();
    if (!mission || IsEndingGame() || _isEndingRound || RemainingPartyActivations() > 0) return;
    // A running activation continues the chain itself when it finishes.
    if (KX_EnemyActivationController::IsEnemyActivationRunning()) return;
    if (mission->RemainingEnemyActivations() > 0)
        StartCoroutine(PerformNextEnemyActivation());
    else if (!CheckIfGameOver())
        StartCoroutine(CoroutineEndRound(false, false, false, false, false, false));
}

void KX_GameController::StartDebug() {
    Platform::Runtime* runtime = Platform::Runtime::Current();
    KX_Mission* mission = runtime ? runtime->FindObjectOfType<KX_Mission>() : nullptr;
    if (!mission) return;
    KX_GameSerializer* game = KX_GameData::Game();
    if (Common::SceneSerializer* scene = game && game->Mission ? game->Mission->Scene.get() : nullptr) {
        auto* machines = mission->GetComponent<Common::FsmSerializer>();
        // Registers the mission's objects only when its state machines are unknown to the scene
        // serializer, and does so before the quest begins.
        if (!machines || !scene->IsRegistered(machines)) scene->RegisterAll(mission->ObjectPtr());
    }
    SetCurrentMission(mission);
    mission->BeginQuest();
}

} // namespace QRN::KX
