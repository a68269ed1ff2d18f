/*
 * Tests click sounds and template-built widgets by looking at what reaches a recording audio
 * output and the draw list, not at internal state. The fixture owns one audio system per test and
 * builds buttons that carry a collider, so injected touches can hit them. A test attaches sounds,
 * injects input, steps the runtime and then reads the recorded plays. The template test takes the
 * other route: it parses JSON into components, checks their fields and follows the gradient into
 * the draw items.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/object/Template.h"
#include "platform/widgets/ClickSound.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/DrawList.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/WidgetCollider.h"
#include "WidgetTestSupport.h"

using namespace Platform;

namespace {

class InterfacePiecesTest : public WidgetTests::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The audio system is built from Rt(), so the base SetUp has to run first. TearDown goes
        // in the reverse order and drops the audio system before the base fixture.
        _audio = std::make_unique<AudioSystem>(Rt(), std::make_unique<RecordingAudioOutput>());
    }
    void TearDown() override {
        _audio.reset();
        WidgetTest::TearDown();
    }
    // Recording() gives back the output handed over in SetUp. The reference is valid only while
    // _audio exists, so it must not be used after a test resets _audio.
    RecordingAudioOutput& Out() { return *_audio->Recording(); }
    // A 100x40 button with a collider at the root's centre.
    SceneObject* Button() {
        SceneObject* o = SceneObject::Create("Button", root);
        o->AddComponent<Panel>();
        o->AddComponent<SpriteWidget>()->SetDimensions(100, 40);
        o->AddComponent<WidgetCollider>();
        return o;
    }
    // Adds one more ClickSound on every call, so an object can hold several with different
    // triggers. Volume and pitch default to 1, which lets a test set only the values it checks.
    ClickSound* Sound(SceneObject* o, const std::string& clip, ClickSoundTrigger trigger, float volume = 1, float pitch = 1) {
        auto* s = o->AddComponent<ClickSound>();
        s->clip = AudioClip::Make(clip, 0.2);
        s->trigger = trigger;
        s->volume = volume;
        s->pitch = pitch;
        return s;
    }
    std::unique_ptr<AudioSystem> _audio;
};

TEST_F(InterfacePiecesTest, ClickSoundsPlayOnTheirTriggerOnTheEffectsBus) {
    SceneObject* button = Button();
    Sound(button, "Tick", ClickSoundTrigger::OnClick, 0.5f, 1.25f);
    Sound(button, "Down", ClickSoundTrigger::OnPress);
    Sound(button, "Up", ClickSoundTrigger::OnRelease);
    Sound(button, "Off", ClickSoundTrigger::OnClick)->SetEnabled(false);
    Step();

    Input::InjectTouchBegan(0, Screen(0, 0));
    Step();
    // A press alone fires only the OnPress sound. The click and release sounds wait for the touch
    // to end over the button.
    EXPECT_EQ(Out().Plays("Down").size(), 1u);
    EXPECT_TRUE(Out().Plays("Tick").empty());
    Input::InjectTouchEnded(0, Screen(0, 0));
    Step();
    ASSERT_EQ(Out().Plays("Tick").size(), 1u);
    const AudioEvent tick = Out().Plays("Tick")[0];
    EXPECT_EQ(tick.bus, AudioBus::Effects);
    EXPECT_FLOAT_EQ(tick.volume, 0.5f);
    EXPECT_FLOAT_EQ(tick.pitch, 1.25f);
    EXPECT_EQ(Out().Plays("Up").size(), 1u);
    EXPECT_TRUE(Out().Plays("Off").empty()); // a disabled sound stays quiet

    // The effects switch holds: a muted click is silent.
    _audio->SetEffectsMuted(true);
    Input::Tap(Screen(0, 0).x, Screen(0, 0).y);
    Step(2);
    // Muting does not suppress the play: the second click is still recorded, so the count goes
    // from 1 to 2, and only its volume drops from 0.5 to 0.
    ASSERT_EQ(Out().Plays("Tick").size(), 2u);
    EXPECT_FLOAT_EQ(Out().Plays("Tick")[1].volume, 0.0f);

    // A null clip is accepted and yields 0.
    EXPECT_EQ(ClickSound::PlayClip(nullptr), 0);
}

TEST_F(InterfacePiecesTest, AControlPlaysTheAttachedSoundsOfOneTriggerAtPitchOne) {
    SceneObject* button = Button();
    Sound(button, "Tick", ClickSoundTrigger::OnClick, 0.8f, 2.0f);
    Sound(button, "Tock", ClickSoundTrigger::OnClick);
    Sound(button, "Over", ClickSoundTrigger::OnMouseOver);
    // PlayAttached starts the sounds directly, with no touch or step, and returns how many it
    // started. Two of the three sounds match OnClick, so the result is 2 and "Over" stays
    // unplayed.
    EXPECT_EQ(ClickSound::PlayAttached(*button, ClickSoundTrigger::OnClick), 2);
    ASSERT_EQ(Out().Plays("Tick").size(), 1u);
    EXPECT_FLOAT_EQ(Out().Plays("Tick")[0].volume, 0.8f);
    // The component's own pitch of 2.0 is ignored on this path while its volume of 0.8 is kept. A
    // real click, by contrast, uses both.
    EXPECT_FLOAT_EQ(Out().Plays("Tick")[0].pitch, 1.0f);
    EXPECT_TRUE(Out().Plays("Over").empty());

    _audio.reset(); // no audio system: nothing plays, nothing fails
    EXPECT_EQ(ClickSound::PlayAttached(*button, ClickSoundTrigger::OnClick), 0);
}

TEST_F(InterfacePiecesTest, TemplatesConfigureClickSoundsKeyNavigationAndGradients) {
    // Enum fields are given as numbers, and "enabled" sits beside "fields" because it belongs to
    // the component itself. The sprite's half-red, half-opaque tint is chosen so that its effect
    // on both gradient colours shows.
    Json tree = Json::parse(R"({"name": "Item", "components": [
        {"type": "Platform.Widgets.Sprite", "fields": {"width": 10, "height": 10, "color": {"r": 0.5, "g": 1, "b": 1, "a": 0.5},
            "applyGradient": true, "gradientTop": {"r": 1, "g": 0, "b": 0, "a": 1}, "gradientBottom": {"r": 0, "g": 0, "b": 1, "a": 1}}},
        {"type": "Platform.Widgets.ClickSound", "fields": {"trigger": 1, "volume": 0.25, "pitch": 0.5}},
        {"type": "Platform.Widgets.KeyNavigation", "enabled": false}]})");
    std::vector<std::string> errors;
    InstantiateOptions options;
    options.parent = root;
    SceneObject* o = Templates::Instantiate(tree, options, &errors);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    auto* sound = o->GetComponent<ClickSound>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->trigger, ClickSoundTrigger::OnMouseOver);
    EXPECT_FLOAT_EQ(sound->volume, 0.25f);
    EXPECT_FLOAT_EQ(sound->pitch, 0.5f);
    auto* nav = o->GetComponent<KeyNavigation>();
    ASSERT_NE(nav, nullptr);
    EXPECT_FALSE(nav->Enabled());

    // The draw list carries the gradient with the widget's tint applied.
    Step();
    // Without this flag the loop would pass even if the widget had no draw item.
    bool found = false;
    for (const DrawItem& item : DrawList::Build()) {
        if (item.widget.Get() != o->GetComponent<SpriteWidget>()) continue;
        found = true;
        EXPECT_TRUE(item.gradient);
        // The tint multiplies channel by channel: (0.5, 1, 1, 0.5) times the red top (1, 0, 0, 1)
        // gives (0.5, 0, 0, 0.5). The blue bottom keeps its full blue and only its alpha is
        // halved.
        EXPECT_EQ(item.gradientTop, Color(0.5f, 0, 0, 0.5f));
        EXPECT_EQ(item.gradientBottom, Color(0, 0, 1, 0.5f));
    }
    EXPECT_TRUE(found);
    o->GetComponent<SpriteWidget>()->SetApplyGradient(false);
    // Build reads the widget's present state, so the switched-off gradient shows without another
    // step.
    for (const DrawItem& item : DrawList::Build())
        if (item.widget.Get() == o->GetComponent<SpriteWidget>()) EXPECT_FALSE(item.gradient);
}

} // namespace
