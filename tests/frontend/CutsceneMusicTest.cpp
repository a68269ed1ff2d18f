// The cutscene player's music and narration, heard through the recording audio output.

#include <gtest/gtest.h>

#include "framework/AudioController.h"
#include "framework/CutsceneModel.h"
#include "framework/FrameworkRegistration.h"
#include "frontend/FrontendRegistration.h"
#include "frontend/KX_CutsceneController.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/object/SceneObject.h"
#include "ui/UiTypes.h"

using QRN::KX::KX_CutsceneController;

namespace {

class CutsceneMusicTest : public AudioTest {
protected:
    // The playlist and the sound group are added before the two components are created, so both
    // are there when the controllers come up. The song names are the ones the tests put in
    // AudioClipName, and the group name is the owner reported for a narration voice.
    void SetUp() override {
        AudioTest::SetUp();
        QRN::Common::RegisterFrameworkTypes();
        QRN::KX::RegisterUiTypes();
        QRN::KX::RegisterFrontendTypes();
        Platform::PlaylistConfig music;
        music.name = "CutsceneMusic";
        for (const char* n : {"Prologue", "Ending"}) music.songs.push_back({"", Clip(n, 60), 1.0f, 1.0f, false});
        Audio().AddPlaylist(music);
        Platform::SoundGroupConfig narration;
        narration.name = "Narration";
        Audio().AddSoundGroup(narration);
        Platform::SceneObject::Create("Audio")->AddComponent<QRN::Common::AudioController>();
        _player = Platform::SceneObject::Create("Cutscene")->AddComponent<KX_CutsceneController>();
    }
    // Loads the cutscene and lets its background load finish.
    void Load(QRN::Common::CutsceneModel& cutscene) {
        // The coroutine gets a pointer, so the cutscene must outlive the load; the tests keep it
        // as a local until their end.
        _player->StartCoroutine(_player->CoroutineLoadCutscene(&cutscene, false));
        Step(2);
        // A failed assertion here leaves just this helper, and the calling test goes on.
        ASSERT_TRUE(_player->IsLoaded());
    }
    KX_CutsceneController* _player = nullptr;
};

} // namespace

TEST_F(CutsceneMusicTest, ANarratedCutscenePlaysItsSongAndItsNarrationThenFadesTheNarration) {
    QRN::Common::CutsceneModel ending;
    ending.AudioClipName = "Ending";
    ending.NarrationClip = Clip("EndingVoice", 20);
    Load(ending);
    _player->StartCutsceneMusic();
    StepFor(1.5);
    EXPECT_EQ(Audio().FirstController().CurrentSongName(), "Ending");
    auto voice = Out().Plays("EndingVoice");
    ASSERT_EQ(voice.size(), 1u);
    EXPECT_EQ(voice[0].owner, "Narration");

    auto play = _player->StartCoroutine(_player->CoroutinePlayCutscene());
    // The play waits for this click. It then ends within 0.05 s while the voice is still sounding,
    // so the fade does not hold up the caller. After another 1.1 s, 1.15 s in all, the one-second
    // fade is over and the voice has stopped.
    _player->OnContinueButtonClicked();
    StepFor(0.05);
    EXPECT_FALSE(play.IsRunning());
    EXPECT_FALSE(Out().WasStopped(voice[0].voice));
    StepFor(1.1);
    EXPECT_TRUE(Out().WasStopped(voice[0].voice)) << "the narration fades out over a second";
}

TEST_F(CutsceneMusicTest, ACutsceneWithoutNarrationPlaysOnlyItsSong) {
    QRN::Common::CutsceneModel prologue;
    prologue.AudioClipName = "Prologue";
    Load(prologue);
    _player->StartCutsceneMusic();
    StepFor(1.5);
    EXPECT_EQ(Audio().FirstController().CurrentSongName(), "Prologue");
    // Narration would show up here as a play on another bus than the music one.
    for (const auto& e : Out().Plays()) EXPECT_EQ(e.bus, Platform::AudioBus::Music) << e.clip;
}

// A cutscene that fails to load leaves nothing of the one before it: no song, no narration.
TEST_F(CutsceneMusicTest, ACutsceneThatFailsToLoadStartsNoMusic) {
    QRN::Common::CutsceneModel ending;
    ending.AudioClipName = "Ending";
    ending.NarrationClip = Clip("EndingVoice", 20);
    Load(ending);
    // A null cutscene makes the load fail and drops the one loaded above.
    _player->StartCoroutine(_player->CoroutineLoadCutscene(nullptr, false));
    Step(2);
    EXPECT_FALSE(_player->IsLoaded());
    _player->StartCutsceneMusic();
    StepFor(1.5);
    EXPECT_TRUE(Out().Plays("EndingVoice").empty());
    // Covers the whole test, so it also shows that the first, successful load started no sound by
    // itself.
    EXPECT_TRUE(Out().Plays().empty());
}
