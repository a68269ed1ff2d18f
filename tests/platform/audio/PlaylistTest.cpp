/*
 * Drives playlists, audio sources and the audio bank on simulated time and checks what reached a
 * recording output. The fixture sets up two playlists and a cross-fade of 1 s. A test then starts
 * or switches songs on a controller, steps frames of 0.01 s, and reads back plays, levels and
 * stops by voice number. Waits often run slightly past a boundary, such as 0.51 for the second
 * half of a fade, so that frame rounding cannot leave them just short of it.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioTestSupport.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Template.h"

using namespace Platform;

namespace {

class PlaylistTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // A fade of 1 s makes the expected levels easy to read: half a second in, both songs stand
        // near 0.5.
        Audio().SetCrossFadeTime(1.0f);
        PlaylistConfig galaxy;
        galaxy.name = "GalaxyMusic";
        // Three songs of 20 s, none looping. The clips are made from a name and a length, so no
        // sound files are needed.
        for (const char* n : {"Nebula", "Orbit", "Drift"}) galaxy.songs.push_back({"", Clip(n, 20), 1.0f, 1.0f, false});
        Audio().AddPlaylist(galaxy);
        // The last argument asks for the last song to fade out. False here lets the theme run at
        // full level to its end and start again.
        ASSERT_TRUE(Audio().CreatePlaylist("ThemeMusic", Clip("Theme", 10), false));
    }
    PlaylistController& C() { return Audio().FirstController(); }
};

TEST_F(PlaylistTest, CreatedPlaylistHasOneSongAtFullLevel) {
    EXPECT_TRUE(Audio().HasPlaylist("ThemeMusic"));
    EXPECT_FALSE(Audio().HasPlaylist("CutsceneMusic"));
    // A taken name is refused rather than replaced. The checks that follow would show the theme's
    // settings changed if the second call had got through.
    EXPECT_FALSE(Audio().CreatePlaylist("ThemeMusic", Clip("Other", 1), true)) << "an existing name is kept";
    const PlaylistConfig* p = Audio().FindPlaylist("ThemeMusic");
    ASSERT_EQ(p->songs.size(), 1u);
    EXPECT_FALSE(p->songs[0].loop);
    EXPECT_FLOAT_EQ(p->songs[0].volume, 1.0f);
    EXPECT_FLOAT_EQ(p->songs[0].pitch, 1.0f);
    // Repeating is what a created playlist gets without asking, and the repeat test below depends
    // on it.
    EXPECT_TRUE(p->repeat);
    EXPECT_FALSE(p->fadeOutLastSong);
}

TEST_F(PlaylistTest, StartPlaysTheFirstSongAndReportsThePlaylist) {
    EXPECT_FALSE(C().IsPlayingOrCrossFading());
    ASSERT_TRUE(C().StartPlaylist("GalaxyMusic"));
    EXPECT_TRUE(C().IsPlaying());
    EXPECT_EQ(C().PlaylistName(), "GalaxyMusic");
    EXPECT_EQ(C().CurrentSongName(), "Nebula");
    ASSERT_EQ(Out().Plays().size(), 1u);
    EXPECT_EQ(Out().Plays()[0].bus, AudioBus::Music);
    EXPECT_FLOAT_EQ(Out().Plays()[0].volume, 1.0f) << "a start from silence is at full level";
    // A failed start must leave the controller as it was, still on the playlist it had.
    EXPECT_FALSE(C().StartPlaylist("NoSuchPlaylist"));
    EXPECT_EQ(C().PlaylistName(), "GalaxyMusic");
}

TEST_F(PlaylistTest, SwitchingCrossFadesToANamedOrRandomSong) {
    ASSERT_TRUE(C().StartPlaylist("ThemeMusic"));
    int theme = Out().Plays("Theme")[0].voice;
    // Selects the playlist without touching the sound: the theme plays on, and there is no current
    // song until one is picked.
    ASSERT_TRUE(C().ChangePlaylist("GalaxyMusic"));
    EXPECT_EQ(Out().Plays().size(), 1u) << "changing the playlist plays nothing by itself";
    EXPECT_EQ(C().CurrentSongName(), "");
    ASSERT_TRUE(C().PlaySong("Orbit"));
    EXPECT_EQ(C().CurrentSongName(), "Orbit");
    int orbit = Out().Plays("Orbit")[0].voice;
    EXPECT_FLOAT_EQ(Out().Plays("Orbit")[0].volume, 0.0f) << "fades in";
    EXPECT_TRUE(C().IsCrossFading());
    StepFor(0.5);
    EXPECT_NEAR(Out().LastVolume(orbit), 0.5f, 0.02f);
    // The outgoing song falls as the incoming one rises: half of the 1 s fade leaves both at 0.5.
    EXPECT_NEAR(Out().LastVolume(theme), 0.5f, 0.02f);
    StepFor(0.51);
    EXPECT_FALSE(C().IsCrossFading());
    EXPECT_TRUE(Out().WasStopped(theme));
    EXPECT_FLOAT_EQ(Out().LastVolume(orbit), 1.0f);

    EXPECT_FALSE(C().PlaySong("NotASong"));
    // Forgets the plays so far, so the single entry expected below is the random pick.
    Out().Clear();
    ASSERT_TRUE(C().PlayRandomSong());
    ASSERT_EQ(Out().Plays().size(), 1u);
    std::string picked = Out().Plays()[0].clip;
    EXPECT_TRUE(picked == "Nebula" || picked == "Orbit" || picked == "Drift") << picked;
    EXPECT_EQ(C().CurrentSongName(), picked);
}

TEST_F(PlaylistTest, SongsFollowEachOtherAndRepeat) {
    ASSERT_TRUE(C().StartPlaylist("ThemeMusic"));
    // One frame past the end of the 10 s theme, enough for the repeat to begin.
    StepFor(10.01);
    EXPECT_EQ(Out().Plays("Theme").size(), 2u) << "a repeating playlist starts its song again";
    EXPECT_TRUE(C().IsPlaying());
}

TEST_F(PlaylistTest, LastSongFadesOutAndThePlaylistEnds) {
    ASSERT_TRUE(Audio().CreatePlaylist("CutsceneMusic", Clip("Cutscene", 4), true));
    ASSERT_TRUE(C().StartPlaylist("CutsceneMusic"));
    int voice = Out().Plays("Cutscene")[0].voice;
    // The fade starts at 4 - 1 = 3 s, so at 2.9 s the level must still be full.
    StepFor(2.9);
    EXPECT_FLOAT_EQ(Out().LastVolume(voice), 1.0f);
    StepFor(0.6); // 0.5 s before the end of the 1 s fade
    EXPECT_NEAR(Out().LastVolume(voice), 0.5f, 0.03f);
    // Now at 4.02 s, just past the end: the playlist is over and the song has not been started
    // again.
    StepFor(0.52);
    EXPECT_FALSE(C().IsPlayingOrCrossFading());
    EXPECT_EQ(Out().Plays("Cutscene").size(), 1u);
}

TEST_F(PlaylistTest, StopAfterCurrentSongAppliesToEveryController) {
    PlaylistController& second = Audio().AddController("Ambience");
    ASSERT_TRUE(C().StartPlaylist("ThemeMusic"));
    ASSERT_TRUE(second.StartPlaylist("GalaxyMusic"));
    Audio().StopAllPlaylistsAfterCurrentSong();
    // The theme lasts 10 s and Nebula 20 s. The checks fall at 9.9, 10.1 and 20.1 s, so each
    // controller is seen to finish its own current song and not to stop with the other.
    StepFor(9.9);
    EXPECT_TRUE(C().IsPlaying());
    StepFor(0.2);
    EXPECT_FALSE(C().IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
    StepFor(10.0);
    EXPECT_FALSE(second.IsPlaying());
    EXPECT_EQ(Out().Plays().size(), 2u) << "no song followed";
}

TEST_F(PlaylistTest, StopAfterCurrentSongEndsALoopingSongAtTheEndOfItsPass) {
    PlaylistConfig loop;
    loop.name = "ReticleMusic";
    loop.songs.push_back({"", Clip("Hum", 4), 1.0f, 1.0f, true});
    Audio().AddPlaylist(loop);
    struct Case {
        double askedAt; // seconds into the song
        double stopsAt;
    } cases[] = {{1.0, 4.0}, {5.0, 8.0}};
    for (const auto& c : cases) {
        Out().Clear();
        ASSERT_TRUE(C().StartPlaylist("ReticleMusic"));
        int voice = Out().Plays("Hum")[0].voice;
        StepFor(c.askedAt);
        C().StopAfterCurrentSong();
        // Stops 0.05 s before the expected end, and the next step goes 0.05 s beyond it. For the
        // first case these are 3.95 and 4.05 s.
        StepFor(c.stopsAt - c.askedAt - 0.05);
        EXPECT_TRUE(C().IsPlaying()) << "asked at " << c.askedAt;
        StepFor(0.1);
        EXPECT_FALSE(C().IsPlaying()) << "asked at " << c.askedAt;
        EXPECT_TRUE(Out().WasStopped(voice)) << "the device would loop it on";
        EXPECT_EQ(Out().Plays().size(), 1u) << "nothing follows";
    }
}

TEST_F(PlaylistTest, ASongThatEndsDuringItsCrossFadeLeavesAtItsEnd) {
    Audio().SetCrossFadeTime(2.0f);
    ASSERT_TRUE(C().StartPlaylist("ThemeMusic"));
    int theme = Out().Plays("Theme")[0].voice;
    // The fade of 2 s would run from 9 to 11 s, but the theme is over at 10.
    StepFor(9.0);
    ASSERT_TRUE(C().ChangePlaylist("GalaxyMusic"));
    ASSERT_TRUE(C().PlaySong("Orbit"));
    StepFor(1.2); // the 10 s theme ends half-way through the fade
    EXPECT_FALSE(C().IsCrossFading());
    // Muting makes the controller send new levels to its voices, which would expose a theme voice
    // still kept after its end.
    Audio().SetMusicMuted(true);
    StepFor(1.0);
    for (const auto& e : Out().Events())
        if (e.voice == theme) EXPECT_LE(e.time, 10.0 + 1e-6) << "an ended song gets no level change or stop";
    EXPECT_FALSE(Out().WasStopped(theme)) << "the device ended it by itself";
}

TEST_F(PlaylistTest, VolumeFadesAndStopNow) {
    ASSERT_TRUE(C().StartPlaylist("GalaxyMusic"));
    int voice = Out().Plays()[0].voice;
    // From 1 to 0 over 2 s, so the level is 0.5 after one second.
    C().FadeToVolume(0.0f, 2.0f);
    StepFor(1.0);
    EXPECT_NEAR(C().Volume(), 0.5f, 0.01f);
    EXPECT_NEAR(Out().LastVolume(voice), 0.5f, 0.01f);
    StepFor(1.01);
    EXPECT_FLOAT_EQ(C().Volume(), 0.0f);
    EXPECT_TRUE(C().IsPlaying()) << "a fade to 0 does not stop the song";
    // A duration of 0 sets the level at once, without a frame in between.
    C().FadeToVolume(0.8f, 0);
    EXPECT_FLOAT_EQ(Out().LastVolume(voice), 0.8f);
    // From 0.8 to 0.4, which gives 0.6 half-way through.
    C().FadeToVolume(0.4f, -1); // the cross-fade time, 1 s
    StepFor(0.5);
    EXPECT_NEAR(C().Volume(), 0.6f, 0.01f);
    StepFor(0.51);
    EXPECT_FLOAT_EQ(C().Volume(), 0.4f);
    C().Stop();
    EXPECT_FALSE(C().IsPlaying());
    EXPECT_TRUE(Out().WasStopped(voice));
    // Stopping ends the song but keeps the playlist selected.
    EXPECT_EQ(C().PlaylistName(), "GalaxyMusic");
}

TEST_F(AudioTest, AudioSourcesPlayStopAndLevel) {
    SceneObject* o = SceneObject::Create("Cutscene");
    auto* source = o->AddComponent<AudioSource>();
    source->Play();
    EXPECT_FALSE(source->IsPlaying()) << "no clip, nothing plays";
    source->SetClip(Clip("Voice", 1.0));
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    ASSERT_EQ(Out().Plays().size(), 1u);
    EXPECT_EQ(Out().Plays()[0].bus, AudioBus::Source);
    EXPECT_EQ(Out().Plays()[0].owner, "Cutscene");
    int voice = Out().Plays()[0].voice;
    source->SetVolume(0.25f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(Out().LastVolume(voice), 0.25f);
    // Both switches are turned on to show that a source's level depends on neither of them.
    Audio().SetEffectsMuted(true);
    Audio().SetMusicMuted(true);
    EXPECT_FLOAT_EQ(Out().LastVolume(voice), 0.25f) << "sources are under neither switch";
    StepFor(1.01);
    EXPECT_FALSE(source->IsPlaying()) << "ends with its clip";

    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // Played again because a source that is already silent could not show that deactivation stops
    // it.
    source->Play();
    o->SetActive(false);
    EXPECT_FALSE(source->IsPlaying()) << "deactivation stops it";
    o->SetActive(true);
    source->Play();
    // Taking the clip away while it plays must also stop the sound, not just empty the field.
    source->ClearClip();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Clip(), nullptr);
}

TEST_F(AudioTest, BankComponentBringsGroupsAndPlaylistsFromATemplate) {
    // The same setup as data: instantiating the tree creates the bank, whose fields supply the
    // cross-fade time, a sound group and a playlist.
    Json tree = Json::parse(R"({"name": "Audio", "components": [
        {"type": "Platform.AudioListener"},
        {"type": "Platform.AudioBank", "fields": {"crossFadeTime": 2.5,
          "soundGroups": [{"name": "SoftButton", "variations": [{"name": "Click", "clip": "Sounds/Click", "volume": 0.5}]}],
          "playlists": [{"name": "ThemeMusic", "repeat": false, "songs": [{"clip": "Sounds/Click"}]}]}}]})");
    std::vector<std::string> errors;
    ASSERT_NE(Templates::Instantiate(tree, {}, &errors), nullptr);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    EXPECT_TRUE(Audio().HasSoundGroup("SoftButton"));
    EXPECT_TRUE(Audio().HasPlaylist("ThemeMusic"));
    EXPECT_FLOAT_EQ(Audio().CrossFadeTime(), 2.5f);
    ASSERT_TRUE(Audio().PlaySound("SoftButton", 1, 0));
    EXPECT_EQ(Out().Plays()[0].clip, "Click");
    // The 0.5 set on the variation in the template is the level that reaches the output.
    EXPECT_FLOAT_EQ(Out().Plays()[0].volume, 0.5f);
    ASSERT_TRUE(Audio().FirstController().StartPlaylist("ThemeMusic"));
    // The song in the template has no name of its own, so it goes by its clip's, "Click" from
    // "Sounds/Click".
    EXPECT_EQ(Audio().FirstController().CurrentSongName(), "Click");
}

} // namespace

namespace {

TEST_F(PlaylistTest, StoppingListedVoicesSparesSongsStartedSince) {
    ASSERT_TRUE(C().StartPlaylist("ThemeMusic"));
    // A copy of the voice numbers as they are now. The song started next gets a different voice
    // and so is not on the list.
    std::vector<int> before = C().Voices();
    ASSERT_EQ(before.size(), 1u);
    ASSERT_TRUE(C().StartPlaylist("GalaxyMusic"));
    EXPECT_EQ(C().Voices().size(), 2u) << "the theme cross-fades out under the new song";
    // Cuts off the outgoing theme in the middle of its fade. With nothing left to fade out, the
    // cross-fade counts as over and Nebula stays current.
    C().StopVoices(before);
    EXPECT_TRUE(Out().WasStopped(before[0]));
    EXPECT_TRUE(C().IsPlaying());
    EXPECT_FALSE(C().IsCrossFading());
    EXPECT_EQ(C().CurrentSongName(), "Nebula");

    C().StopVoices(C().Voices());
    EXPECT_FALSE(C().IsPlayingOrCrossFading());
    // Goes past the 20 s at which Nebula would have ended and led on to Orbit.
    StepFor(25);
    EXPECT_EQ(Out().Plays("Orbit").size(), 0u) << "a stopped current song does not lead on to the next";
}

} // namespace
