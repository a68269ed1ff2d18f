/*
 * Keeps one hero's state during play: activations left and used this round, and a status that
 * defeats push away from Normal and healing brings back. Activate, Defeat and Heal change the
 * state first and then report it to the hero tracker, so the tracker reads finished values.
 * Activate and Defeat also tell the game controller. The two resets prepare the hero for a round
 * or a mission and share ShowNotActivated for the display. Tracker and controller are looked up at
 * each call and skipped when absent, so the state changes the same way without an interface.
 */
#include "engine/KX_Hero.h"

#include <algorithm>

#include "content/KX_GameData.h"
#include "content/KX_MissionModel.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_GameController.h"
#include "ingame/KX_AudioExtension.h"
#include "ingame/KX_UI_Game.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX {

namespace {
// The hero tracker when the interface is there.
KX_HeroMenu* Tracker() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    return hub ? hub->HeroMenu.Get() : nullptr;
}
} // namespace

std::string KX_Hero::Name() const { return _model ? Platform::Localization::Get(_model->NameKey) : std::string(); }

std::shared_ptr<Platform::Sprite> KX_Hero::ImageSmall() const { return _model ? _model->Icon.Asset() : nullptr; }

bool KX_Hero::CanActivate() const {
    // With two activations each, a hero at 2 left and 0 used may go at once. At 1 left and 1 used
    // it must wait until every hero has had a first activation.
    return _remainingActivation > 0 && (!HasActivated() || KX_GameData::HasAllHeroesActivatedOnceThisRound(false));
}

bool KX_Hero::Activate() {
    if (!CanActivate()) return false;
    if (KX_EnemyActivationController::IsEnemyActivationRunning()) return false;
    _remainingActivation = std::max(0, _remainingActivation - 1);
    ++_activationsUsed;
    if (KX_HeroMenu* tracker = Tracker()) {
        // The flags mean used up and begun: going from 2 left to 1 sends false and true, going
        // from 1 to 0 sends true and true.
        tracker->SetHeroViewActivationStatus(this, _remainingActivation == 0, _activationsUsed > 0);
        tracker->UpdateMiniviewsActivationStatus();
    }
    if (KX_GameController* controller = KX_GameController::Existing()) controller->OnHeroActivationStatusChanged(true);
    return true;
}

bool KX_Hero::Defeat() {
    switch (_heroStatus) {
        case HeroStatus::Incapacitated:
        case HeroStatus::Withdrawn:
            return false;
        case HeroStatus::Wounded: {
            KX_AudioExtension::PlayDefeatHero();
            KX_MissionModel* mission = KX_GameController::CurrentMissionModel();
            // Without a current mission the hero is Withdrawn.
            _heroStatus = (mission && mission->IncapacitatedInsteadOfWithdrawn) ? HeroStatus::Incapacitated : HeroStatus::Withdrawn;
            break;
        }
        case HeroStatus::Normal:
            KX_AudioExtension::PlayWoundHero();
            _heroStatus = HeroStatus::Wounded;
            break;
    }
    if (KX_HeroMenu* tracker = Tracker()) tracker->SetHeroViewStatus(this, _heroStatus);
    if (KX_GameController* controller = KX_GameController::Existing()) controller->OnHeroStatusChanged(KX_GameData::GetPlayerIndex(this), _heroStatus);
    return true;
}

bool KX_Hero::Heal() {
    switch (_heroStatus) {
        case HeroStatus::Normal:
            return false;
        case HeroStatus::Wounded:
            _heroStatus = HeroStatus::Normal;
            break;
        case HeroStatus::Incapacitated:
        case HeroStatus::Withdrawn:
            _heroStatus = HeroStatus::Wounded;
            break;
    }
    if (KX_HeroMenu* tracker = Tracker()) tracker->SetHeroViewStatus(this, _heroStatus);
    return true;
}

void KX_Hero::ShowNotActivated() {
    if (KX_HeroMenu* tracker = Tracker()) {
        tracker->SetHeroViewStatus(this, _heroStatus);
        tracker->SetHeroViewActivationStatus(this, false, false);
    }
    if (KX_GameController* controller = KX_GameController::Existing()) controller->OnHeroActivationStatusChanged(false);
}

void KX_Hero::ResetForRound() {
    _activationsUsed = 0;
    // A Withdrawn hero returns before the display call, so the tracker keeps showing its last
    // state. An Incapacitated hero does get its activations back.
    if (_heroStatus == HeroStatus::Withdrawn) {
        _remainingActivation = 0;
        return;
    }
    _remainingActivation = KX_GameData::DefaultStartingActivation();
    ShowNotActivated();
}

void KX_Hero::Reset() {
    _activationsUsed = 0;
    _heroStatus = HeroStatus::Normal;
    _remainingActivation = KX_GameData::DefaultStartingActivation();
    ShowNotActivated();
}

} // namespace QRN::KX
