/*
 * Checks music, sound effects, narration and cutscene sound by looking at the voices started on a
 * test audio output while time is stepped by hand. A test starts a sound, notes its voice number
 * from the list of plays, asks for a stop or a fade, and then steps past the moment it is due. The
 * rule behind most cases is that a delayed stop or fade touches only what was playing when it was
 * asked for. Later sounds in the same group or playlist must go on.
 */
#include <gtest/gtest.h>

#include "framework/AmbientController.h"
#include "framework/AudioController.h"
#include "framework/CutsceneController.h"
#include "framework/FrameworkRegistration.h"
#include "framework/QRNPlayerPrefs.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/object/SceneObject.h"

using QRN::Common::AmbientController;
using QRN::Common::AudioController;
using QRN::Common::QRNPlayerPrefs;

namespace {

// Provides one playlist with two songs and one sound group, with clips longer than the waits in
// the tests that use them, so a voice that stops was stopped by the controller and did not just
// run out.
class AudioControllerTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        QRN::Common::RegisterFrameworkTypes();
        Audio().SetCrossFadeTime(1.0f);
        Platform::PlaylistConfig galaxy;
        galaxy.name = "GalaxyMusic";
        for (const char* n : {"Nebula", "Orbit"}) galaxy.songs.push_back({"", Clip(n, 60), 1.0f, 1.0f, false});
        Audio().AddPlaylist(galaxy);
        Platform::SoundGroupConfig beep;
        beep.name = "Beep";
        beep.variations.push_back({"Beep", Clip("BeepClip", 5.0), 1.0f, 1.0f, false});
        Audio().AddSoundGroup(beep);
    }
    // Each call makes a new scene object with its own controller. Set the music and effects
    // preferences before calling, since the switches are taken from them.
    AudioController* MakeController() { return Platform::SceneObject::Create("Audio")->AddComponent<AudioController>(); }
    Platform::PlaylistController& Music() { return Audio().FirstController(); }
    // Asks by voice number and not by clip name, so that several plays of the same clip can be
    // told apart.
    bool Playing(int voice) const { return _audio->IsVoicePlaying(voice); }
};

// Ambient objects depend on the music switch alone: effects are on here, and the object is still
// turned off.
TEST_F(AudioControllerTest, SwitchesComeFromThePreferencesAndAmbientObjectsFollowTheMusic) {
    QRNPlayerPrefs::SetBool("PREF_MUSIC", false);
    QRNPlayerPrefs::SetBool("PREF_SOUNDFX", true);
    AudioController* audio = MakeController();
    EXPECT_FALSE(audio->IsMusicON());
    EXPECT_TRUE(Audio().MusicMuted());
    EXPECT_TRUE(audio->IsFXON());
    auto* ambient = Platform::SceneObject::Create("Wind");
    ambient->AddComponent<AmbientController>();
    // The ambient object is given one frame before its state is checked.
    Step();
    EXPECT_FALSE(ambient->ActiveSelf()) << "ambient sound exists only with music on";

    audio->SetIsMusicON(true);
    audio->SetIsFXON(false);
    EXPECT_FALSE(Audio().MusicMuted());
    EXPECT_TRUE(Audio().EffectsMuted());
    EXPECT_FALSE(QRNPlayerPrefs::GetBool("PREF_MUSIC", false)) << "the switches do not write the preferences";
}

TEST_F(AudioControllerTest, SwitchWithoutPlaylistReturnsToTheSavedOneOnceThenFadesOut) {
    AudioController* audio = MakeController();
    // No playlist called Theme exists yet; the call makes one around the given clip, which is why
    // it can be looked up by that name afterwards.
    audio->FadeInMusic("Theme", 0.0f, 1.0f, Clip("ThemeClip", 30), true);
    ASSERT_TRUE(Music().IsPlaying());
    EXPECT_TRUE(Audio().FindPlaylist("Theme")->repeat) << "a looping track repeats";
    audio->SaveCurrentPlaylistName();
    EXPECT_EQ(audio->SavedPlaylistName, "Theme");
    audio->SwitchMusic("GalaxyMusic", "Orbit", 0.0f, 5.0f, 1.0f);
    EXPECT_EQ(Music().CurrentSongName(), "Orbit");

    // Without a playlist name the switch goes back to the saved one and clears it. The saved name
    // works only once, so the same call below has nothing to return to and fades out instead.
    audio->SwitchMusic("", "", 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(Music().PlaylistName(), "Theme");
    EXPECT_EQ(audio->SavedPlaylistName, "");

    audio->SwitchMusic("", "", 0.0f, 0.0f, 1.0f);
    StepFor(0.5);
    // Half of the 1 s fade has passed, so the volume is about 1 - 0.5 = 0.5; the tolerance allows
    // for the length of a frame. The next 0.6 s lead to 1.1 s, just past the end.
    EXPECT_NEAR(Music().Volume(), 0.5f, 0.02f) << "fades to 0 over 1 s";
    EXPECT_TRUE(Music().IsPlayingOrCrossFading());
    StepFor(0.6);
    EXPECT_FALSE(Music().IsPlayingOrCrossFading()) << "stopped 1 s after the fade began";
}

TEST_F(AudioControllerTest, NewMusicWithinAFadeOutKeepsPlaying) {
    AudioController* audio = MakeController();
    audio->FadeInMusic("Theme", 0.0f, 1.0f, Clip("ThemeClip", 30), false);
    int theme = Out().Plays("ThemeClip").at(0).voice;
    audio->FadeOutMusic(2.0f, 0.0f);
    StepFor(1.0);
    // The fade-out asked at 0 s is due to end at 2 s, and the new music starts at 1 s, in the
    // middle of it. The checks come at 2.5 s, after the old stop has fallen due.
    audio->SwitchMusic("GalaxyMusic", "Nebula", 0.5f, 0.0f, 1.0f);
    int nebula = Out().Plays("Nebula").at(0).voice;
    StepFor(1.5);
    EXPECT_FALSE(Playing(theme)) << "the music playing at the fade-out is stopped";
    EXPECT_TRUE(Playing(nebula)) << "the music started since is not";
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_FLOAT_EQ(Music().Volume(), 1.0f);
}

TEST_F(AudioControllerTest, StopsNowOrAfterTheDelayOnlyWhatWasPlaying) {
    AudioController* audio = MakeController();
    audio->PlayFx("Beep", 1.0f, 0.0f);
    int first = Out().Plays("BeepClip").at(0).voice;
    audio->StopFx("Beep", 0.0f);
    EXPECT_FALSE(Playing(first)) << "delay 0 stops at once";

    audio->PlayFx("Beep", 1.0f, 0.0f);
    int second = Out().Plays("BeepClip").at(1).voice;
    // Due 0.5 s from now. The third sound starts at 0.2 s, the first check comes at 0.45 s with
    // both playing, and the next at 0.55 s, when only the second may have stopped.
    audio->StopFx("Beep", 0.5f);
    StepFor(0.2);
    audio->PlayFx("Beep", 1.0f, 0.0f);
    int third = Out().Plays("BeepClip").at(2).voice;
    StepFor(0.25);
    EXPECT_TRUE(Playing(second));
    StepFor(0.1);
    EXPECT_FALSE(Playing(second)) << "stopped half a second after it was asked";
    EXPECT_TRUE(Playing(third)) << "a sound started after the stop was asked keeps playing";
}

TEST_F(AudioControllerTest, EveryNarratedClipIsHeardAndAnOldFadeSparesTheNext) {
    AudioController* audio = MakeController();
    // The group does not exist before this call; playing a clip under a new name creates it.
    audio->PlayFx(Clip("IntroNarration", 10), "Narration", 1.0f, 0.0f);
    ASSERT_TRUE(Audio().HasSoundGroup("Narration"));
    ASSERT_EQ(Out().Plays("IntroNarration").size(), 1u);
    int intro = Out().Plays("IntroNarration")[0].voice;
    audio->FadeOutFx("Narration", 1.0f, 0.0f);
    StepFor(0.3);

    audio->PlayFx(Clip("OutroNarration", 10), "Narration", 1.0f, 0.0f);
    ASSERT_EQ(Out().Plays("OutroNarration").size(), 1u) << "the second narration is heard";
    int outro = Out().Plays("OutroNarration")[0].voice;
    // Asked at 0.3 s with a delay of 0.5 s and a fade of 1 s, so it runs from 0.8 s to 1.8 s. The
    // epilogue starts at 0.5 s, before this fade begins, and must still be spared when everything
    // is checked at 2.5 s.
    audio->FadeOutFx("Narration", 1.0f, 0.5f);
    StepFor(0.2);
    audio->PlayFx(Clip("EpilogueNarration", 10), "Narration", 1.0f, 0.0f);
    int epilogue = Out().Plays("EpilogueNarration").at(0).voice;
    StepFor(2.0);
    EXPECT_FALSE(Playing(intro));
    EXPECT_FALSE(Playing(outro)) << "faded out after its delay";
    EXPECT_TRUE(Playing(epilogue)) << "neither fade touches what started after it was asked";
    EXPECT_FLOAT_EQ(Out().LastVolume(epilogue), 1.0f);
    // Three clips went through the group, yet it holds one variation, so playing new clips does
    // not make it grow.
    EXPECT_EQ(Audio().FindGroup("Narration")->variations.size(), 1u);
}

TEST_F(AudioControllerTest, AGroupNamedAfterItsClipPlaysThatClip) {
    AudioController* audio = MakeController();
    auto clip = Clip("BeepClip", 5.0);
    // The Beep group from SetUp already holds this clip. It must be heard once, at the volume
    // asked for.
    audio->PlayFx(clip, "Beep", 0.5f, 0.0f);
    ASSERT_EQ(Out().Plays("BeepClip").size(), 1u);
    EXPECT_FLOAT_EQ(Out().Plays("BeepClip")[0].volume, 0.5f);
    // The group has a clip of its own, but a null clip must not fall back to it, so the total
    // stays at 1.
    audio->PlayFx(nullptr, "Beep", 1.0f, 0.0f);
    EXPECT_EQ(Out().Plays().size(), 1u) << "no clip, nothing played";
}

} // namespace


namespace {

TEST_F(AudioControllerTest, CutsceneAudioPlaysItsClipAndTheUnusedPlayerStopsIt) {
    Platform::SceneObject* o = Platform::SceneObject::Create("Cutscene");
    // The object stays inactive until all three components exist and the player knows its audio
    // component, so none of them becomes active half wired.
    o->SetActive(false);
    auto* source = o->AddComponent<Platform::AudioSource>();
    auto* audio = o->AddComponent<QRN::Common::CutsceneAudio>();
    auto* player = o->AddComponent<QRN::Common::CutsceneController>();
    player->CutsceneAudioComponent.Reset(audio);
    o->SetActive(true);
    audio->LoadCutsceneAudio(Clip("Narration", 4));
    audio->Play();
    EXPECT_TRUE(audio->IsPlaying());
    // The source was never passed to the audio component by the test, yet it is the one that
    // plays.
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(QRN::Common::CutsceneController::GetPrefabResourcePathForCutscene(static_cast<QRN::Common::Cutscene>(3)), "3");
    // There is no template under this number, so the call only has to log that and return.
    QRN::Common::CutsceneController::PlayCutscene(static_cast<QRN::Common::Cutscene>(3));
    EXPECT_TRUE(_log.Contains("No cutscene template at 3"));
    // No time is stepped in this test, so the 4 s clip cannot have ended by itself; the tap is
    // what stops it.
    player->OnCutsceneTapped();
    EXPECT_FALSE(audio->IsPlaying());
    EXPECT_FALSE(source->IsPlaying());
    // Stopping keeps the clip on the source; it is Unload that lets go of it.
    audio->Unload();
    EXPECT_EQ(source->Clip(), nullptr);
}

} // namespace
