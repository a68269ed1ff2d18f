/*
 * Checks panels that show and hide with a tween, the cancel/confirm dialog built on them, the game
 * view button and the game menu relay. For panels the main concern is when the visible flag, the
 * object's active state and the finished event change, above all when a play is interrupted or cut
 * off. PanelTest builds a panel and records its finished events; ButtonTest extends it with a
 * recording audio system and one complete button. Time moves only through Step, so each test
 * decides how far a tween has come before the next call.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "framework/AudioController.h"
#include "framework/FrameworkRegistration.h"
#include "platform/audio/AudioSystem.h"
#include "platform/widgets/Tweens.h"
#include "platform/widgets/WidgetTestSupport.h"
#include "ui/GameViewButton.h"
#include "ui/GameViewManager.h"
#include "ui/UIDialogs.h"
#include "ui/UITweenShowHide.h"
#include "ui/UILocalizationPacket.h"
#include "ui/UiTypes.h"

using namespace Platform;
using QRN::Common::GameViewButton;
using QRN::Common::GameViewManager;
using QRN::Common::UICancelConfirmDialog;
using QRN::Common::UITweenShowHide;

namespace {

// An eighth of a second is exact in binary, so the 0.5 s tween takes exactly four steps with no
// rounding drift.
constexpr float kDt = 0.125f;

class PanelTest : public WidgetTests::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        QRN::KX::RegisterUiTypes();
    }
    // Builds a panel of type P under the given parent, or under root for null. The widget and
    // tween fields point to the panel made last; without a tween the tween field is left as it
    // was.
    template <class P = UITweenShowHide>
    P* MakePanel(SceneObject* parent, bool withTween = true) {
        SceneObject* o = SceneObject::Create("Panel", parent ? parent : root);
        widget = o->AddComponent<Widget>();
        P* panel = o->AddComponent<P>();
        if (withTween) {
            tween = o->AddComponent<TweenAlpha>();
            // Kept disabled so that it plays only once the panel starts it.
            tween->SetEnabled(false);
            tween->from = 0.0f;
            tween->to = 1.0f;
            tween->SetDuration(0.5f);
            panel->Tweener.Reset(tween);
        }
        // Each pair is (forward, interrupted): (true, true) is a show that was broken off, (false,
        // false) a hide that ran to its end.
        panel->VisibilityChangeFinished.Add([this](bool forward, bool interrupted) { finished.emplace_back(forward, interrupted); });
        return panel;
    }
    Widget* widget = nullptr;
    TweenAlpha* tween = nullptr;
    std::vector<std::pair<bool, bool>> finished;
};

TEST_F(PanelTest, AShowUnderAnInactiveParentTakesTheUntweenedPath) {
    SceneObject* parent = SceneObject::Create("Closed", root);
    parent->SetActive(false);
    UITweenShowHide* panel = MakePanel(parent);
    // Under an inactive parent the tween would get no frames and the show could not finish, so the
    // request for a tween has to be answered with the end state at once.
    panel->Show(true);
    EXPECT_TRUE(panel->IsVisible()) << "visible at once";
    EXPECT_FALSE(panel->IsTweening());
    EXPECT_FLOAT_EQ(widget->Alpha(), 1.0f) << "sampled at factor 1";
    EXPECT_TRUE(panel->Object().ActiveSelf());
    EXPECT_TRUE(finished.empty()) << "no play, no finished event";
}

TEST_F(PanelTest, AHideDuringAShowInterruptsItAndEndsHidden) {
    UITweenShowHide* panel = MakePanel(nullptr);
    std::vector<bool> changing;
    panel->VisibilityChanging.Add([&](bool v) { changing.push_back(v); });
    panel->Show(true);
    // Two steps are 0.25 s, half of the tween, so the hide arrives in the middle of the show.
    Step(2, kDt);
    EXPECT_FALSE(panel->IsVisible()) << "the flag changes only when the play ends";
    // The hide must be accepted although the visible flag is still false, because a show is in
    // progress. The broken-off show reports its end within this call.
    panel->Hide(true);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], std::make_pair(true, true));
    bool activeAtEnd = false;
    // Added after the interrupted event has fired, so it records only the end of the hide.
    panel->VisibilityChangeFinished.Add([&](bool, bool) { activeAtEnd = panel->Object().ActiveSelf(); });
    Step(4, kDt);
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[1], std::make_pair(false, false));
    EXPECT_TRUE(activeAtEnd) << "handlers see the panel before it is deactivated";
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(panel->Object().ActiveSelf());
    // One entry for each request, including the show that never reached its end.
    EXPECT_EQ(changing, (std::vector<bool>{true, false}));
}

TEST_F(PanelTest, APlayCutOffByItsParentSwitchingOffAppliesItsEnd) {
    SceneObject* page = SceneObject::Create("Page", root);
    UITweenShowHide* panel = MakePanel(page);
    // Untweened, so it adds nothing to the finished list; the single entry checked below belongs
    // to the hide.
    panel->Show(false);
    panel->Hide(true);
    Step(2, kDt);
    // Switching the parent off stops the tween's frames. The panel must apply the end state right
    // here, before any further Step, and report it as not interrupted.
    page->SetActive(false);
    EXPECT_FALSE(panel->IsVisible()) << "the hide is not left half done";
    EXPECT_FALSE(panel->Object().ActiveSelf());
    EXPECT_EQ(finished, (std::vector<std::pair<bool, bool>>{{false, false}}));
    // Bringing the page back must not revive the panel: its own active flag was cleared by the
    // hide.
    page->SetActive(true);
    Step(2, kDt);
    EXPECT_FALSE(panel->Object().ActiveSelf());

    panel->Show(true);
    Step(2, kDt);
    // The same cut in the other direction: the show is half done, and the panel must come back
    // fully visible with alpha 1.
    page->SetActive(false);
    page->SetActive(true);
    EXPECT_TRUE(panel->IsVisible()) << "the show is not left half done";
    EXPECT_FLOAT_EQ(widget->Alpha(), 1.0f);
    panel->Hide(true);
    Step(8, kDt);
    EXPECT_FALSE(panel->IsVisible()) << "and a later hide is heard";
    EXPECT_FALSE(panel->Object().ActiveSelf());

    // The panel's own untweened hide during a play ends that play without applying it.
    panel->Show(true);
    Step(2, kDt);
    panel->Hide(false);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(panel->Object().ActiveSelf());
}

TEST_F(PanelTest, AnUntweenedShowDuringAHidingPlayLetsThatPlayFinish) {
    UITweenShowHide* panel = MakePanel(nullptr);
    panel->Show(false);
    ASSERT_TRUE(panel->IsVisible());
    panel->Hide(true);
    Step(1, kDt);
    // Sets the visible flag at once but does not stop the running hide. That play goes on and
    // clears the flag when it ends, unlike an untweened hide, which ends a running show.
    panel->Show(false);
    EXPECT_TRUE(panel->IsVisible());
    Step(8, kDt);
    EXPECT_FALSE(panel->IsVisible()) << "the hiding play applies its own end";
    EXPECT_FALSE(panel->Object().ActiveSelf());
    EXPECT_EQ(finished.back(), std::make_pair(false, false));
}

TEST_F(PanelTest, ANeverShownPanelIgnoresHideAndATweenlessOneSwitchesAtOnce) {
    UITweenShowHide* panel = MakePanel(nullptr, false);
    // A new panel has an active object but a false visible flag. Hide goes by the flag, so the
    // object stays active.
    panel->Hide(true);
    EXPECT_TRUE(panel->Object().ActiveSelf()) << "logically hidden already";
    panel->Show(true);
    EXPECT_TRUE(panel->IsVisible());
    panel->Hide(true);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(panel->Object().ActiveSelf());
    EXPECT_TRUE(finished.empty());
}

TEST_F(PanelTest, ATweenedShowThenHideAnimatesBothWays) {
    UITweenShowHide* panel = MakePanel(nullptr);
    panel->Show(true);
    Step(5, kDt);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_FLOAT_EQ(widget->Alpha(), 1.0f);
    panel->Hide(true);
    // Five steps completed the show; two steps back are half of the tween, so the alpha must lie
    // strictly between 0 and 1. Four more steps pass its end.
    Step(2, kDt);
    EXPECT_GT(widget->Alpha(), 0.0f);
    EXPECT_LT(widget->Alpha(), 1.0f) << "the hide plays back from where the show ended";
    Step(4, kDt);
    EXPECT_FALSE(panel->Object().ActiveSelf());
}

TEST_F(PanelTest, AConfirmDialogDecidesOnceBeforeItHides) {
    auto* dialog = MakePanel<UICancelConfirmDialog>(nullptr);
    std::vector<bool> decisions;
    bool visibleWhenDecided = false;
    dialog->CancelConfirmDecision = [&](bool confirm) {
        decisions.push_back(confirm);
        // Captures the state at the moment of the call: still active and not yet tweening means
        // that the hide has not begun.
        visibleWhenDecided = dialog->Object().ActiveSelf() && !dialog->IsTweening();
    };
    dialog->Show(true);
    Step(5, kDt);
    dialog->OnConfirmButtonClicked();
    // The second confirm and the cancel arrive while the dialog is already hiding, and must not
    // reach the callback.
    dialog->OnConfirmButtonClicked();
    dialog->OnCancelButtonClicked();
    EXPECT_EQ(decisions, std::vector<bool>{true}) << "the first answer only";
    EXPECT_TRUE(visibleWhenDecided) << "the callback runs before the dialog starts to hide";
    Step(6, kDt);
    EXPECT_FALSE(dialog->Object().ActiveSelf());

    dialog->Show(true);
    // A new Show accepts an answer again, and does so right away: no frame has passed, so the show
    // tween has only just started.
    dialog->OnCancelButtonClicked();
    EXPECT_EQ(decisions, (std::vector<bool>{true, false})) << "the callback stays set for the next showing";
}

class ButtonTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        QRN::Common::RegisterFrameworkTypes();
        // The audio system and the sound group are set up before the button exists, so that its
        // click has a sound to play. The group is named SoftButton, its clip Soft.
        _audio = std::make_unique<AudioSystem>(Rt(), std::make_unique<RecordingAudioOutput>());
        _audio->CreateSoundGroup("SoftButton", AudioClip::Make("Soft", 0.2), "SoftButton");
        SceneObject::Create("Audio")->AddComponent<QRN::Common::AudioController>();
        SceneObject* o = SceneObject::Create("Button", root);
        sprite = o->AddComponent<SpriteWidget>();
        toolkit = o->AddComponent<Button>();
        SceneObject* text = SceneObject::Create("Text", o);
        label = text->AddComponent<Label>();
        text->AddComponent<QRN::Common::UILocalizationPacket>();
        button = o->AddComponent<GameViewButton>();
        Step();
    }
    void TearDown() override {
        // The audio system was created with the test runtime, so it goes before the base class
        // tears down.
        _audio.reset();
        PanelTest::TearDown();
    }
    // Counts plays by the clip's name, not by the name of the group.
    size_t Sounds() const { return _audio->Recording()->Plays("Soft").size(); }
    std::unique_ptr<AudioSystem> _audio;
    SpriteWidget* sprite = nullptr;
    Button* toolkit = nullptr;
    Label* label = nullptr;
    GameViewButton* button = nullptr;
};

TEST_F(ButtonTest, AClickSoundsOnlyWhenSomeoneListens) {
    toolkit->OnClick();
    EXPECT_EQ(Sounds(), 0u) << "no handler, no sound";
    std::vector<GameViewButton*> clicks;
    std::vector<size_t> soundsHeard;
    button->Clicked.Add([&](GameViewButton* b) {
        clicks.push_back(b);
        // Reads the count inside the handler. A sound played after the event would give 0 and 1
        // here instead of 1 and 2.
        soundsHeard.push_back(Sounds());
    });
    toolkit->OnClick();
    EXPECT_EQ(clicks, std::vector<GameViewButton*>{button});
    button->Register();
    toolkit->OnClick();
    EXPECT_EQ(clicks.size(), 2u) << "registering again hooks the click once";
    EXPECT_EQ(soundsHeard, (std::vector<size_t>{1, 2})) << "the sound comes before the event";
}

TEST_F(ButtonTest, SettersDriveTheLook) {
    Color gold{0.9f, 0.7f, 0.1f, 1.0f};
    // Saved before SetColor, which must recolour the normal, hover and pressed states and leave
    // this one alone.
    Color disabled = toolkit->StateColor(ButtonState::Disabled);
    button->SetColor(gold);
    for (ButtonState s : {ButtonState::Normal, ButtonState::Hover, ButtonState::Pressed}) EXPECT_EQ(toolkit->StateColor(s), gold);
    EXPECT_EQ(toolkit->StateColor(ButtonState::Disabled), disabled);

    button->SetEnabled(false);
    EXPECT_FALSE(toolkit->IsButtonEnabled());
    EXPECT_EQ(label->GetColor(), disabled) << "the text takes the disabled tint";
    button->SetEnabled(true);
    EXPECT_EQ(label->GetColor(), gold);

    button->SetSprite("Confirm");
    // The new name has to reach both the sprite that is drawn and the toolkit button's normal
    // state.
    EXPECT_EQ(sprite->SpriteName(), "Confirm");
    EXPECT_EQ(toolkit->NormalSprite(), "Confirm");
    Localization::LoadCSV("KEY,English\nUI_CONFIRM,Confirm it\n");
    Localization::SetLanguage("English");
    button->SetLocalization({"UI_CONFIRM"});
    EXPECT_EQ(label->Text(), "Confirm it");
    // Plain text replaces the localized text on the same label.
    button->SetLabel("3");
    EXPECT_EQ(label->Text(), "3");
    button->SetVisible(false, true);
    EXPECT_TRUE(button->Object().ActiveSelf()) << "a tweened change leaves the button as it is";
    button->SetVisible(false, false);
    EXPECT_FALSE(button->Object().ActiveSelf());
}

TEST_F(ButtonTest, TheGameMenuRelayHoldsEachCallbackOnce) {
    SceneObject* o = SceneObject::Create("GameView", root);
    // Inactive until the menu button is assigned, so that the manager finds it when it is
    // activated.
    o->SetActive(false);
    auto* manager = o->AddComponent<GameViewManager>();
    manager->_buttonGameMenu.Reset(button);
    o->SetActive(true);
    int calls = 0;
    auto* owner = SceneObject::Create("MenuPage", root)->AddComponent<Widget>();
    GameViewManager::RegisterGameMenuCallback(owner, [&] { ++calls; });
    // Same owner again: one click must give one call. Both callbacks raise the same counter, so
    // this does not show which of the two is kept.
    GameViewManager::RegisterGameMenuCallback(owner, [&] { ++calls; });
    toolkit->OnClick();
    EXPECT_EQ(calls, 1);
    GameViewManager::UnregisterGameMenuCallback(owner);
    toolkit->OnClick();
    EXPECT_EQ(calls, 1);
    // An empty callback may be registered, and the click after it must pass without a call.
    GameViewManager::RegisterGameMenuCallback(owner, nullptr);
    toolkit->OnClick();
    EXPECT_EQ(calls, 1);
    GameViewManager::RegisterGameMenuCallback(owner, [&] { ++calls; });
    // Destroyed at once rather than at the end of a frame, so the owner is already gone at the
    // next click although it never unregistered.
    DestroyImmediate(owner->ObjectPtr());
    toolkit->OnClick();
    EXPECT_EQ(calls, 1) << "a destroyed owner's callback is dropped";
}

} // namespace
