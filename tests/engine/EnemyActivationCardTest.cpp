// The enemy activation card and the info dialog: texts, the paused marker, showing and hiding.

#include <gtest/gtest.h>

#include <string>

#include "content/KX_EnemyActionModel.h"
#include "engine/EngineRegistration.h"
#include "engine/KX_EnemyActivationPopup.h"
#include "engine/KX_EnemyInfoDialog.h"
#include "engine/EnemyActivationTestSupport.h"
#include "platform/widgets/Tweens.h"
#include "platform/widgets/WidgetTestSupport.h"
#include "ui/UiTypes.h"

using namespace Platform;
using namespace QRN::KX;
using EnemyActivationTests::TextOf;

namespace {

// Checks the enemy activation card and the info dialog as bare widgets, with no engine or mission
// behind them. The fixture registers the component types and loads a small English text table, and
// each test builds its card under the shared root, calls it directly and reads labels, object
// states and tween factors. Fades and slides are checked by stepping frames of an eighth of a
// second: one step lands inside an animation, and four or six steps, 0.5 or 0.75 s, take it past
// its end.
constexpr float kDt = 0.125f;

// The placeholders are {0} for the target, {1} for the range and {2} for the secondary priority.
// ACT_SHOOT has no blank before {2}: the formatter puts one in, even when the priority is empty,
// which is why an expected text can end in a blank.
constexpr const char* kTexts =
    "KEY,English\n"
    "ACT_SHOOT,Attack {0} within {1} spaces.{2}\n"
    "ACT_TWICE,{0} then {0} again\n"
    "ACT_MOVE,Move {1}\n"
    "TGT_NEAREST,the nearest hero\n"
    "PRIO_WOUNDED,Prefer wounded heroes\n"
    "BONUS_PLAIN,Gain 2 health\n";

class EnemyActivationCardTest : public WidgetTests::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The types have to be registered before a card is built from them, and the texts loaded
        // before a language is chosen from them.
        QRN::KX::RegisterUiTypes();
        RegisterEngineTypes();
        ASSERT_TRUE(Localization::LoadCSV(kTexts));
        Localization::SetLanguage("English");
    }

    KX_EnemyActivationPopup* MakeCard() {
        KX_EnemyActivationPopup* card = EnemyActivationTests::MakeCard(root);
        card->Object().SetActive(true);
        return card;
    }
};

TEST_F(EnemyActivationCardTest, ActionTextFillsTargetRangeAndSecondaryPriority) {
    KX_EnemyActionModel shoot;
    shoot.Key = "ACT_SHOOT";
    shoot.DefaultRange = 4;
    KX_EnemyActionModel twice;
    twice.Key = "ACT_TWICE";
    KX_EnemyActionModel move;
    move.Key = "ACT_MOVE";
    move.DefaultRange = 3;
    struct Case {
        const char* name;
        const KX_EnemyActionModel* action;
        std::string target;
        int extraRange;
        std::string priority;
        std::string expected;
    };
    // The shown range is the action's own plus the extra one: 4 + 2 = 6, 4 - 1 = 3, and 3 + 1 = 4
    // for the move. Target and priority are looked up as text keys first, and a target that is no
    // key, such as a hero's name, goes in unchanged.
    const Case cases[] = {
        {"range and priority", &shoot, "TGT_NEAREST", 2, "PRIO_WOUNDED", "Attack the nearest hero within 6 spaces. Prefer wounded heroes"},
        {"no priority leaves one blank", &shoot, "TGT_NEAREST", 0, "", "Attack the nearest hero within 4 spaces. "},
        {"a hero's name is shown as it is", &shoot, "Mara Voss", -1, "", "Attack Mara Voss within 3 spaces. "},
        {"every occurrence is replaced", &twice, "TGT_NEAREST", 0, "", "the nearest hero then the nearest hero again"},
        {"placeholders the text lacks change nothing", &move, "TGT_NEAREST", 1, "PRIO_WOUNDED", "Move 4"},
        {"no action, no text", nullptr, "TGT_NEAREST", 2, "PRIO_WOUNDED", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KX_EnemyActivationPopup::AutoFormatActionText(c.action, c.target, c.extraRange, c.priority), c.expected) << c.name;
}

TEST_F(EnemyActivationCardTest, TextSettersFillTheirLabelsAndAnEmptyTextClearsOne) {
    KX_EnemyActivationPopup* card = MakeCard();
    card->SetActivationText("Attack");
    card->SetBonusText("Gain 2 health");
    // The first letter takes two bytes in UTF-8, so capitalising the first byte alone would leave
    // it as it is or spoil it. The text after it stays lower case.
    card->SetEnemyGroupNameText("élite guards (red)");
    card->SetFinishText("BONUS_PLAIN");
    EXPECT_EQ(TextOf(card->LabelActivationText), "Attack");
    EXPECT_EQ(TextOf(card->_labelEnemyGroupName), "Élite guards (red)") << "first letter capitalised";
    EXPECT_EQ(TextOf(card->_labelFinishText), "Gain 2 health") << "the finish caption is a key";
    card->SetBonusText("");
    EXPECT_EQ(TextOf(card->LabelBonusText), "") << "the previous activation's bonus must not stay on the card";
    // Labels on the card can localize themselves on their first frame. The text set before that
    // frame has to survive it.
    Step(1, kDt);
    EXPECT_EQ(TextOf(card->LabelActivationText), "Attack") << "the label's own first-frame localization does not overwrite it";

    // Every part may be missing.
    auto* bare = SceneObject::Create("Bare", root)->AddComponent<KX_EnemyActivationPopup>();
    // None of this card's references is set, so each call has to cope with a missing part. Without
    // a tween there is no fade to wait for, and Show() makes the card visible at once.
    bare->SetActivationText("x");
    bare->SetBonusText("x");
    bare->SetEnemyGroupNameText("x");
    bare->SetFinishText("x");
    bare->SetInfoButtonColor(Color{1, 0, 0, 1});
    bare->SetInfoButtonImage(nullptr);
    bare->ShowActivation();
    bare->SetPausedActivationVisibility(true, true);
    bare->Show(false);
    EXPECT_TRUE(bare->IsVisible());
}

TEST_F(EnemyActivationCardTest, ShowClosesTheSurgeFoldOutAndHideFadesOut) {
    KX_EnemyActivationPopup* card = MakeCard();
    // Starts from the opposite of the wanted state, with the card off and the fold-out open, so
    // that both changes can be put down to SetVisibility().
    card->Object().SetActive(false);
    card->SurgePriorityWindow->Object().SetActive(true);
    card->SetVisibility(true, true);
    EXPECT_TRUE(card->Object().ActiveSelf());
    EXPECT_FALSE(card->SurgePriorityWindow->Object().ActiveSelf()) << "every show starts with the fold-out closed";
    EXPECT_FALSE(card->IsVisible()) << "visible once the fade has ended";
    Step(6, kDt);
    EXPECT_TRUE(card->IsVisible());
    card->SetVisibility(false, true);
    Step(6, kDt);
    EXPECT_FALSE(card->IsVisible());
    EXPECT_FALSE(card->Object().ActiveSelf());
}

TEST_F(EnemyActivationCardTest, PausedMarkerSlidesOrJumpsToItsEnd) {
    KX_EnemyActivationPopup* card = MakeCard();
    TweenTransform* slide = card->_tweenPausedActivation.Get();
    SceneObject& marker = slide->Object();

    // Without animation the marker goes straight to the end of its slide: factor 1 and a local
    // height of 100, with no frame in between. Hidden is factor 0 at height 0.
    card->SetPausedActivationVisibility(true, false);
    EXPECT_TRUE(marker.ActiveSelf()) << "the marker's object is switched on in every case";
    EXPECT_FLOAT_EQ(slide->Factor(), 1.0f);
    EXPECT_FLOAT_EQ(marker.GetTransform().LocalPosition().y, 100.0f);

    card->SetPausedActivationVisibility(false, true);
    EXPECT_TRUE(slide->IsRunning());
    Step(1, kDt);
    EXPECT_GT(slide->Factor(), 0.0f) << "slides out over its duration";
    // Called one step into the slide. A jump that set the position but let the tween run on would
    // be undone by it, so the six steps afterwards check that the marker stays.
    card->SetPausedActivationVisibility(true, false);
    EXPECT_FALSE(slide->IsRunning()) << "a jump stops the slide in progress";
    Step(6, kDt);
    EXPECT_FLOAT_EQ(slide->Factor(), 1.0f) << "and the marker stays where it jumped";

    card->SetPausedActivationVisibility(false, false);
    EXPECT_FLOAT_EQ(slide->Factor(), 0.0f);
    EXPECT_FLOAT_EQ(marker.GetTransform().LocalPosition().y, 0.0f);
    card->SetPausedActivationVisibility(true, true);
    Step(6, kDt);
    EXPECT_FLOAT_EQ(slide->Factor(), 1.0f);
}

TEST_F(EnemyActivationCardTest, ShowAndHideSequencesBlockInputWhileTheyFade) {
    KX_EnemyActivationPopup* card = MakeCard();
    // Winds the fade back so that the factor of 1 at the end is the work of the show sequence.
    card->MenuTween->ResetToBeginning();
    RoutineHandle show = card->StartCoroutine(card->CoroutineShow());
    // No frame has run yet: a started routine goes on at once to its first wait, so input is
    // blocked from the very call.
    EXPECT_TRUE(card->InputBlocker->ActiveSelf());
    Step(6, kDt);
    EXPECT_FALSE(show.IsRunning());
    EXPECT_FALSE(card->InputBlocker->ActiveSelf());
    EXPECT_FLOAT_EQ(card->MenuTween->Factor(), 1.0f);

    RoutineHandle hide = card->StartCoroutine(card->CoroutineHide());
    EXPECT_TRUE(card->InputBlocker->ActiveSelf());
    Step(6, kDt);
    EXPECT_FALSE(hide.IsRunning());
    EXPECT_FALSE(card->InputBlocker->ActiveSelf()) << "the blocker goes off before the card";
    EXPECT_FALSE(card->Object().ActiveSelf());
}

TEST_F(EnemyActivationCardTest, InfoDialogTakesTapsOnlyWhileVisible) {
    SceneObject* o = SceneObject::Create("EnemyInfoDialog", root);
    o->AddComponent<Widget>();
    auto* dialog = o->AddComponent<KX_EnemyInfoDialog>();
    auto* fade = o->AddComponent<TweenAlpha>();
    fade->SetEnabled(false);
    // The fade lasts two steps of an eighth of a second, so the four steps after Show() and Hide()
    // are well past its end. The tap area begins disabled, which makes its later state the
    // dialog's doing.
    fade->SetDuration(0.25f);
    dialog->Tweener.Reset(fade);
    auto* tapArea = o->AddComponent<WidgetCollider>();
    tapArea->SetEnabled(false);
    dialog->_collider.Reset(tapArea);
    SceneObject* manual = SceneObject::Create("Manual", o);
    dialog->_spriteManualActivation.Reset(manual->AddComponent<SpriteWidget>());

    dialog->Show(true);
    EXPECT_FALSE(tapArea->Enabled()) << "not while it fades in";
    Step(4, kDt);
    EXPECT_TRUE(tapArea->Enabled());
    dialog->Hide(true);
    Step(4, kDt);
    EXPECT_FALSE(tapArea->Enabled());

    dialog->SetManualActivation(false);
    EXPECT_FALSE(manual->ActiveSelf());
    dialog->SetManualActivation(true);
    EXPECT_TRUE(manual->ActiveSelf());
}

} // namespace
