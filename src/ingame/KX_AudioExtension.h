/*
 * Ties events of the interface and the board to sound group names, so that callers ask for an
 * event and not for a group. Every play cue goes through the private Play, which checks that the
 * audio controller is initialised and then requests the group at volume 1.0. The class keeps no
 * state and has only static functions, so nothing has to be created first. The one pair that
 * depends on order is the reticle sound, which is started by one call and stopped by another.
 */
#pragma once
// The named sound cues of the interface and the board: each plays one sound group once at full
// volume without delay.

#include "framework/AudioController.h"

namespace QRN::KX {

class KX_AudioExtension {
public:
    static void PlayDefaultClickSound() { Play("ButtonMaster"); }
    static void PlayDefaultButtonSound(bool next) { Play(next ? "Dialog" : "Dialog02"); }
    static void PlaySoftClickSound() { Play("SoftButton"); }
    // Shares its group with PlaySoftClickSound, so a change to that group is heard in both places.
    static void PlayRouletteSound() { Play("SoftButton"); }
    static void PlayCustomSelectSound() { Play("NewRound"); }
    static void PlayNewRoundSound() { Play("NewRound02"); }
    static void PlayBeamONSound() { Play("TrackerBeamON"); }
    static void PlayBeamOFFSound() { Play("TrackerBeamOFF"); }
    static void PlayTileRezzingSound() { Play("TileRezzing"); }
    static void PlayOpenDrawerSound() { Play("InfoDrawerOpen"); }
    static void PlayCloseDrawerSound() { Play("InfoDrawerClose"); }
    static void PlayWindowOpenSound() { Play("Slide"); }
    static void PlayWindowCloseSound() { Play("Slide"); }
    static void PlayDoorOpen() { Play("DoorsOpen"); }
    static void PlayMedPackSound() { Play("Medkit04"); }
    static void PlayCollectionAdd() { Play("Add02"); }
    static void PlayCollectionRemove() { Play("Remove02"); }
    static void PlayCollectionProductOpen() { Play("SelectProduct02"); }
    static void PlayCollectionProductClose() { Play("SelectProduct"); }
    static void PlayCollectionMeter() { Play("CollectionMeter"); }
    static void PlayDefeatEnemy() { Play("DefeatEnemy"); }
    static void PlayArmoryOpen() { Play("ConfirmPurchase"); }
    static void PlayArmoryTransaction() { Play("Armory"); }
    static void PlayWoundHero() { Play("HeroWound04"); }
    static void PlayDefeatHero() { Play("HeroDefeat05"); }
    static void PlayWithdrawHero() { Play("Retreat01"); }
    static void PlayMarchSound() { Play("Marching01"); }
    static void PlayCrateInteract() { Play("CrateSound"); }
    static void PlayTerminalInteract() { Play("tk9q_04"); }
    static void PlayDoorInteract() { Play("DoorInteract"); }
    static void PlayTokenInteract() { Play("NewRound01"); }
    static void PlayCreditsSound() { Play("Credits"); }
    static void PlayMiniviewTranslation() { Play("SwishSimple03"); }
    static void PlayGainAnimation() { Play("Cell door 5130"); }
    static void PlaySelectLocation() { Play("DropMenu"); }
    static void PlayDialogVisibility(bool show) {
        (void)show; // the same group both ways
        Play("Deselect");
    }
    static void PlayConfirmDeleteGame() { Play("DefeatEnemy01"); }
    static void PlaySpinningGear(bool forward) { Play(forward ? "SpinningGear" : "SpinningGearReverse"); }
    static void PlayButtonSlideInSound() { Play("SwishSimple01"); }
    static void PlayEndingMusicStinger(bool isVictory) { Play(isVictory ? "MissionComplete02" : "MissionComplete03"); }
    // Only zooming in waits: true passes a delay of 0.3, false passes 0.0, and the group is the
    // same both ways.
    static void PlayGalaxyZoomSound(bool zoomIn) { Play("GalaxyZoomIn", zoomIn ? kZoomInDelay : 0.0f); }
    static void PlayGalaxyUISlide() { Play("Slide2"); }
    static void PlayReticleSound() { Play("ReticleLoop"); }
    static void StopReticleSound() {
        // Must name the same group as PlayReticleSound. The controller check is repeated here
        // because this call does not go through Play.
        if (Common::AudioController::IsInitialized()) Common::AudioController::Instance()->StopFx("ReticleLoop", 0.0f);
    }

    // Can stand below its use in PlayGalaxyZoomSound because member function bodies see the
    // complete class.
    static constexpr float kZoomInDelay = 0.3f;

private:
    static void Play(const char* soundName, float delay = 0.0f) {
        // Without an audio controller (tests, tools) the cue is silent.
        if (Common::AudioController::IsInitialized()) Common::AudioController::Instance()->PlayFx(soundName, 1.0f, delay);
    }
};

} // namespace QRN::KX
