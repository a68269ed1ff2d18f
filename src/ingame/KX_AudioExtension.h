#pragma once
// The named sound cues of the interface and the board: each plays one sound group once at full
// volume without delay.

#include "framework/AudioController.h"

namespace QRN::KX {

class KX_AudioExtension {
public:
    static void PlaySoftClickSound() { Play("SoftButton"); }
    static void PlayDefaultClickSound() { Play("ButtonMaster"); }
    static void PlayNewRoundSound() { Play("NewRound02"); }
    static void PlayBeamONSound() { Play("TrackerBeamON"); }
    static void PlayBeamOFFSound() { Play("TrackerBeamOFF"); }
    static void PlayOpenDrawerSound() { Play("InfoDrawerOpen"); }
    static void PlayCloseDrawerSound() { Play("InfoDrawerClose"); }
    static void PlayGainAnimation() { Play("Cell door 5130"); }
    static void PlayWindowOpenSound() { Play("Slide"); }
    static void PlayWindowCloseSound() { Play("Slide"); }
    static void PlayDoorOpen() { Play("DoorsOpen"); }
    static void PlayDefeatEnemy() { Play("DefeatEnemy"); }
    static void PlayWoundHero() { Play("HeroWound04"); }
    static void PlayDefeatHero() { Play("HeroDefeat05"); }
    static void PlayMarchSound() { Play("Marching01"); }
    static void PlayCrateInteract() { Play("CrateSound"); }
    static void PlayTerminalInteract() { Play("tk9q_04"); }
    static void PlayDoorInteract() { Play("DoorInteract"); }
    static void PlayTokenInteract() { Play("NewRound01"); }
    static void PlayTileRezzingSound() { Play("TileRezzing"); }
    static void PlayArmoryTransaction() { Play("Armory"); }
    static void PlayArmoryOpen() { Play("ConfirmPurchase"); }
    // The loop under a location reticle, until it is stopped.
    static void PlayReticleSound() { Play(kReticleLoop); }
    static void StopReticleSound() {
        if (Common::AudioController::IsInitialized()) Common::AudioController::Instance()->StopFx(kReticleLoop);
    }
    static void PlayDefaultButtonSound(bool next) { Play(next ? "Dialog" : "Dialog02"); }
    static void PlayCustomSelectSound() { Play("NewRound"); }
    static void PlayButtonSlideInSound() { Play("SwishSimple01"); }
    static void PlayConfirmDeleteGame() { Play("DefeatEnemy01"); }
    static void PlaySpinningGear(bool forward) { Play(forward ? "SpinningGear" : "SpinningGearReverse"); }
    static void PlaySelectLocation() { Play("DropMenu"); }
    static void PlayEndingMusicStinger(bool isVictory) { Play(isVictory ? "MissionComplete02" : "MissionComplete03"); }
    static void PlayGalaxyZoomSound(bool zoomIn) { Play("GalaxyZoomIn", zoomIn ? kZoomInDelay : 0.0f); }
    static void PlayGalaxyUISlide() { Play("Slide2"); }

    static constexpr float kZoomInDelay = 0.3f;

private:
    static constexpr const char* kReticleLoop = "ReticleLoop";
    static void Play(const char* soundName, float delay = 0.0f) {
        // Without an audio controller (tests, tools) the cue is silent.
        if (Common::AudioController::IsInitialized()) Common::AudioController::Instance()->PlayFx(soundName, 1.0f, delay);
    }
};

} // namespace QRN::KX
