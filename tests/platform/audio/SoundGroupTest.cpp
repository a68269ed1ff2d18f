/*
 * Plays sound groups through the audio system and checks what reached the output: which clip
 * started, when, at what volume and on which voice. The fixture registers one group, Door, whose
 * two variations differ in clip, length and level, so a play can be recognised by its clip name. A
 * play without a delay shows in the output at once, without a step. Delays, fades and clip ends
 * are checked by stepping to just before the moment and then past it.
 */
#include <set>

#include <gtest/gtest.h>

#include "platform/audio/AudioTestSupport.h"

using namespace Platform;

namespace {

class SoundGroupTest : public AudioTest {
protected:
    // The base set-up has to run first, since the group goes into the audio system it prepares.
    void SetUp() override {
        AudioTest::SetUp();
        SoundGroupConfig g;
        g.name = "Door";
        g.volume = 0.5f;
        // The third value is the variation's own volume, multiplied by the group's: Creak plays at
        // 0.5 x 0.8 = 0.4 and Slam at 0.5 x 1 = 0.5.
        g.variations.push_back({"Creak", Clip("DoorCreak", 1.0), 0.8f, 1.0f, false});
        g.variations.push_back({"Slam", Clip("DoorSlam", 0.5), 1.0f, 1.0f, false});
        Audio().AddSoundGroup(g);
    }
};

TEST_F(SoundGroupTest, CreatedGroupsHaveOneVariationAtFullLevel) {
    EXPECT_FALSE(Audio().HasSoundGroup("Narration"));
    ASSERT_TRUE(Audio().CreateSoundGroup("Narration", Clip("Intro", 2.0), "Narration"));
    EXPECT_FALSE(Audio().CreateSoundGroup("Narration", Clip("Other", 1.0), "Narration")) << "an existing name is kept";
    const SoundGroupConfig* g = Audio().FindGroup("Narration");
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->variations.size(), 1u);
    EXPECT_EQ(g->variations[0].name, "Narration");
    // Still Intro and not Other: the refused second call changed nothing in the group.
    EXPECT_EQ(g->variations[0].clip->name, "Intro");
    EXPECT_FLOAT_EQ(g->variations[0].volume, 1.0f);
    EXPECT_FLOAT_EQ(g->variations[0].pitch, 1.0f);
    EXPECT_TRUE(Audio().PlaySound("Narration", 1, 0, "Narration"));
    ASSERT_EQ(Out().Plays().size(), 1u);
    EXPECT_EQ(Out().Plays()[0].clip, "Intro");
}

TEST_F(SoundGroupTest, DelayedPlayStartsInTheFirstFrameItIsDue) {
    // Some time passes first, so a start counted from the request differs from one counted from
    // zero.
    Step(10, 0.01f);
    double asked = Now();
    ASSERT_TRUE(Audio().PlaySound("Door", 1.0f, 0.3f, "Slam"));
    EXPECT_TRUE(Out().Plays().empty());
    StepFor(0.29);
    EXPECT_TRUE(Out().Plays().empty()) << "not before the delay";
    StepFor(0.02);
    auto plays = Out().Plays();
    ASSERT_EQ(plays.size(), 1u);
    // The play may come up to one frame of 0.01 s late but not early; 1e-9 absorbs rounding in the
    // summed times.
    EXPECT_GE(plays[0].time, asked + 0.3 - 1e-9);
    EXPECT_LT(plays[0].time, asked + 0.3 + 0.01 + 1e-9);
    EXPECT_EQ(plays[0].owner, "Door");
    EXPECT_EQ(plays[0].bus, AudioBus::Effects);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f) << "group 0.5 x variation 1 x asked 1";
    EXPECT_TRUE(Audio().IsSoundPlaying("Door"));
    // 0.31 s have passed since the request, and Slam lasts 0.5 s from about 0.30, so it ends near
    // 0.80. This step reaches 0.79, still inside the clip, and the next one 0.82, past its end.
    StepFor(0.48);
    EXPECT_TRUE(Audio().IsSoundPlaying("Door"));
    StepFor(0.03);
    EXPECT_FALSE(Audio().IsSoundPlaying("Door")) << "ends after the clip's length";
}

TEST_F(SoundGroupTest, VariationsByNameOrAtRandom) {
    // The expected volume is group x variation x asked: Creak gives 0.5 x 0.8 x 1 = 0.4 and Slam
    // 0.5 x 1 x 0.5 = 0.25. Squeak is no variation of Door, so the play is refused rather than
    // replaced by another variation.
    struct Case {
        std::string variation;
        float volume;
        bool ok;
        std::string clip;
        float expectedVolume;
    } cases[] = {
        {"Creak", 1.0f, true, "DoorCreak", 0.4f},
        {"Slam", 0.5f, true, "DoorSlam", 0.25f},
        {"Squeak", 1.0f, false, "", 0},
    };
    for (const auto& c : cases) {
        // Clearing first makes index 0 below the play of this case.
        Out().Clear();
        EXPECT_EQ(Audio().PlaySound("Door", c.volume, 0, c.variation), c.ok) << c.variation;
        if (!c.ok) {
            EXPECT_TRUE(Out().Plays().empty());
            continue;
        }
        ASSERT_EQ(Out().Plays().size(), 1u) << c.variation;
        EXPECT_EQ(Out().Plays()[0].clip, c.clip);
        EXPECT_FLOAT_EQ(Out().Plays()[0].volume, c.expectedVolume);
    }
    EXPECT_FALSE(Audio().PlaySound("NoSuchGroup", 1, 0));
    EXPECT_TRUE(_log.Contains("No sound group NoSuchGroup"));

    Out().Clear();
    Random::InitState(777);
    // Taking the first number and seeding again rewinds the sequence. After the plays the next
    // number must be this one again, which fails if choosing a variation draws from the same
    // generator.
    uint32_t expected = Random::NextUInt();
    Random::InitState(777);
    // If both variations are equally likely, 30 plays miss one of them about twice in a billion
    // runs.
    for (int i = 0; i < 30; ++i) Audio().PlaySound("Door", 1, 0);
    std::set<std::string> clips;
    for (const auto& p : Out().Plays()) clips.insert(p.clip);
    EXPECT_EQ(clips, (std::set<std::string>{"DoorCreak", "DoorSlam"}));
    EXPECT_EQ(Random::NextUInt(), expected) << "the game's sequence is untouched by sound choices";
}

TEST_F(SoundGroupTest, StopAllEndsPlayingAndDelayedInstances) {
    Audio().PlaySound("Door", 1, 0, "Creak");
    Audio().PlaySound("Door", 1, 0, "Creak");
    Audio().PlaySound("Door", 1, 0.5f, "Slam");
    ASSERT_TRUE(Audio().CreateSoundGroup("Other", Clip("Beep", 5), "Beep"));
    Audio().PlaySound("Other", 1, 0);
    // The two Creaks count; the Slam waiting for its 0.5 s does not, as it has not started.
    EXPECT_EQ(Audio().PlayingCount("Door"), 2);
    Audio().StopAllOfSound("Door");
    EXPECT_EQ(Audio().PlayingCount("Door"), 0);
    EXPECT_TRUE(Audio().IsSoundPlaying("Other"));
    // One second goes well past the 0.5 s delay, so a delayed Slam that survived the stop would
    // have played by now.
    StepFor(1.0);
    EXPECT_EQ(Out().Plays("DoorSlam").size(), 0u) << "the delayed one was dropped";
    int stops = 0;
    // The comparison adds one for a stop event. The two Creaks give 2, the Slam that never started
    // gives none, and the 5 s Beep of the other group plays on.
    for (const auto& e : Out().Events()) stops += e.kind == AudioEvent::Kind::Stop;
    EXPECT_EQ(stops, 2);
}

TEST_F(SoundGroupTest, FadeOutLowersTheLevelThenStops) {
    ASSERT_TRUE(Audio().CreateSoundGroup("Narration", Clip("Intro", 10), "Narration"));
    Audio().PlaySound("Narration", 1, 0);
    int voice = Out().Plays()[0].voice;
    Audio().FadeOutAllOfSound("Narration", 1.0f);
    // Halfway through a fade of 1 s the level is half of the starting 1.0; the tolerance leaves
    // room for where the frames fall.
    StepFor(0.5);
    EXPECT_NEAR(Out().LastVolume(voice), 0.5f, 0.02f);
    EXPECT_TRUE(Audio().IsSoundPlaying("Narration"));
    // 1.01 s in total is just past the fade, and the clip is 10 s long, so it is the fade that
    // ends the sound.
    StepFor(0.51);
    EXPECT_FALSE(Audio().IsSoundPlaying("Narration"));
    EXPECT_TRUE(Out().WasStopped(voice));
}

TEST_F(SoundGroupTest, EffectsMuteSilencesGroupsButNotMusic) {
    ASSERT_TRUE(Audio().CreatePlaylist("Theme", Clip("ThemeSong", 100), false));
    Audio().FirstController().StartPlaylist("Theme");
    Audio().PlaySound("Door", 1, 0, "Slam");
    int music = Out().Plays("ThemeSong")[0].voice;
    int effect = Out().Plays("DoorSlam")[0].voice;

    // Voices that are already playing change within the call, so no step is needed before the
    // checks.
    Audio().SetEffectsMuted(true);
    EXPECT_FLOAT_EQ(Out().LastVolume(effect), 0.0f);
    EXPECT_FLOAT_EQ(Out().LastVolume(music), 1.0f);
    Audio().PlaySound("Door", 1, 0, "Creak");
    EXPECT_FLOAT_EQ(Out().Plays("DoorCreak")[0].volume, 0.0f) << "muted sounds start silent";

    Audio().SetMusicMuted(true);
    EXPECT_FLOAT_EQ(Out().LastVolume(music), 0.0f);
    // The two mutes are independent. Lifting this one returns Slam to its own 0.5, not to 1, and
    // leaves the song at 0 until the music mute is lifted too.
    Audio().SetEffectsMuted(false);
    EXPECT_FLOAT_EQ(Out().LastVolume(effect), 0.5f);
    EXPECT_FLOAT_EQ(Out().LastVolume(music), 0.0f);
    Audio().SetMusicMuted(false);
    EXPECT_FLOAT_EQ(Out().LastVolume(music), 1.0f);
}

} // namespace

namespace {

TEST_F(SoundGroupTest, PlayingVoicesAreThoseStartedAndNotYetEnded) {
    ASSERT_TRUE(Audio().PlaySound("Door", 1.0f, 0.0f, "Slam"));
    ASSERT_TRUE(Audio().PlaySound("Door", 1.0f, 0.3f, "Creak"));
    std::vector<int> now = Audio().PlayingVoicesOf("Door");
    ASSERT_EQ(now.size(), 1u) << "the delayed one has not started";
    // At 0.4 s Creak has started, at 0.3, and Slam with its 0.5 s has not ended, so both count.
    StepFor(0.4);
    EXPECT_EQ(Audio().PlayingVoicesOf("Door").size(), 2u);
    // The fade is over at about 0.45 s, before Slam would end by itself at 0.5, so the stop seen
    // below comes from the fade. Creak has most of its second left and must be the voice that
    // remains.
    Audio().FadeOutVoice(now[0], 0.05f);
    StepFor(0.1);
    EXPECT_TRUE(Out().WasStopped(now[0]));
    ASSERT_EQ(Audio().PlayingVoicesOf("Door").size(), 1u);
    EXPECT_NE(Audio().PlayingVoicesOf("Door")[0], now[0]);
    EXPECT_TRUE(Audio().PlayingVoicesOf("Nothing").empty());
}

} // namespace

namespace {

// A silent group (none of that name, no variations, a variation without its clip) warns once, not at
// every play; a group given anew is judged afresh.
TEST_F(SoundGroupTest, ASilentGroupWarnsOnceNotAtEveryPlay) {
    SoundGroupConfig empty;
    empty.name = "Empty";
    Audio().AddSoundGroup(empty);
    SoundGroupConfig clipless;
    clipless.name = "Clipless";
    clipless.variations.push_back({"Hum", nullptr, 1.0f, 1.0f, false});
    Audio().AddSoundGroup(clipless);
    // Counts the log lines at warning level that mention the group, so messages of other levels or
    // about other groups do not disturb the number.
    auto warnings = [this](const std::string& group) {
        int n = 0;
        for (const auto& line : _log.Lines())
            if (line.level == LogLevel::Warning && line.message.find(group) != std::string::npos) ++n;
        return n;
    };
    for (const char* group : {"Missing", "Empty", "Clipless"}) {
        for (int play = 0; play < 5; ++play) Audio().PlaySound(group, 1, 0);
        EXPECT_EQ(warnings(group), 1) << group;
    }
    EXPECT_TRUE(Out().Plays().empty());
    // The same config under the same name is enough to bring the warning back: one from the five
    // plays above plus one from the next play makes 2.
    Audio().AddSoundGroup(clipless);
    Audio().PlaySound("Clipless", 1, 0);
    EXPECT_EQ(warnings("Clipless"), 2) << "given anew, the group is judged again";
    Audio().PlaySound("Door", 1, 0);
    EXPECT_EQ(Out().Plays().size(), 1u);
}

} // namespace
