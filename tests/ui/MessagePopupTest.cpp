/*
 * Plays each kind of popup message through to its answer, then checks placing, the board camera
 * and hiding. A Show call sets up the text and buttons, the controller turns clicks into results,
 * and the popup passes these to the callback the caller gave. Two rules run through the tests:
 * clicks count only after an input delay, and a final answer is delivered once. So they show, wait
 * with WaitDelay, click, and often click again. The popup stays open after an answer until someone
 * hides it or shows the next message.
 */
#include <gtest/gtest.h>

#include "MessagePopupTestSupport.h"
#include "content/KX_EnemyGroupModel.h"
#include "ui/BoardCameraLink.h"
#include "ui/KX_LocalizationPacket.h"

using namespace PopupTests;

namespace {

// Clicks once inside the delay and twice after it. The early click is dropped, not kept for later,
// and the second late click finds the message already answered.
TEST_F(PopupTest, AContinueCountsOnlyAfterTheDelayAndOnlyOnce) {
    int progress = 0;
    popup->ShowNormalMessage(story, PopupOptions::Top, true, [&] { ++progress; });
    EXPECT_EQ(label->Text(), "The doors open.");
    EXPECT_TRUE(Shown(controller->_buttonNext));
    EXPECT_TRUE(controller->_spriteContinueFrame->Object().ActiveSelf());
    Step(2, kDt);
    Click(controller->_buttonNext);
    EXPECT_EQ(progress, 0) << "too early";
    WaitDelay(0.4f);
    EXPECT_EQ(progress, 0) << "an early click does not queue";
    Click(controller->_buttonNext);
    Click(controller->_buttonNext);
    EXPECT_EQ(progress, 1);
    EXPECT_TRUE(popup->Object().ActiveSelf()) << "the caller hides the popup";
}

// The frame around the continue button goes with the button: both are hidden when the caller wants
// none.
TEST_F(PopupTest, ANormalMessageWithoutButtonShowsNone) {
    popup->ShowNormalMessage(story, PopupOptions::Top, false, [] {});
    EXPECT_FALSE(Shown(controller->_buttonNext));
    EXPECT_FALSE(controller->_spriteContinueFrame->Object().ActiveSelf());
}

TEST_F(PopupTest, AConfirmCancelQuestionDecidesOnce) {
    std::vector<bool> decisions;
    popup->ShowConfirmCancelMessage(story, {"UI_YES"}, {"UI_NO"}, PopupOptions::Top, [&](bool c) { decisions.push_back(c); });
    EXPECT_EQ(Text(controller->_buttonConfirm), "Yes");
    EXPECT_EQ(Text(controller->_buttonCancel), "No");
    WaitDelay();
    // The first answer switches the input off, so neither the opposite button nor a repeat adds a
    // decision.
    Click(controller->_buttonConfirm);
    Click(controller->_buttonCancel);
    Click(controller->_buttonConfirm);
    EXPECT_EQ(decisions, std::vector<bool>{true});
    EXPECT_FALSE(controller->IsInputEnabled());
}

TEST_F(PopupTest, MultipleChoiceShowsOneButtonPerItemUpToTheButtons) {
    FsmEvent* chosen = FsmEvent::GetOrAdd("CHOSEN");
    // There are six buttons, so the counts cover fewer items, exactly as many, and more. With 4
    // items the buttons 0 to 3 show; with 8 all six show and the last two items get none.
    for (size_t count : {4u, 6u, 8u}) {
        SCOPED_TRACE(count);
        std::vector<MessageChoiceItem> items(count);
        for (auto& item : items) item.Event = chosen;
        // A requirement disables a button only when the item says it has dependencies and the
        // condition is false. Item 1 has neither and stays enabled.
        items[2].HasDependencies = true;
        items[2].Requirement.SetConstant(false);
        popup->ShowMultipleChoiceMessage(story, PopupOptions::Top, &items, nullptr, [](const MessageChoiceItem*) {}, nullptr);
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Shown(controller->_linkedButtons[i]), i < count) << i;
        EXPECT_FALSE(controller->_linkedButtons[2]->ToolkitButton()->IsButtonEnabled()) << "an unmet requirement disables its button";
        EXPECT_TRUE(controller->_linkedButtons[1]->ToolkitButton()->IsButtonEnabled());
        EXPECT_FALSE(Shown(controller->_buttonCancelMultipleChoice)) << "no cancel choice, no cancel button";
        // Hidden without a fade, so the next round starts from a closed popup straight away.
        popup->Hide(false, nullptr);
    }
}

// The callback receives a pointer into the caller's own list, not a copy, so the list has to
// outlive the popup's question. Null stands for the cancel choice.
TEST_F(PopupTest, AChoiceDeliversTheItemAndTheCancelChoiceNull) {
    FsmEvent* event = FsmEvent::GetOrAdd("PICKED");
    std::vector<MessageChoiceItem> items(3);
    for (auto& item : items) item.Event = event;
    MessageChoiceItem cancel;
    cancel.Event = event;
    std::vector<const MessageChoiceItem*> answers;
    auto record = [&](const MessageChoiceItem* item) { answers.push_back(item); };

    popup->ShowMultipleChoiceMessage(story, PopupOptions::Top, &items, &cancel, record, nullptr);
    EXPECT_TRUE(Shown(controller->_buttonCancelMultipleChoice));
    WaitDelay();
    // Three clicks, one answer: the first click settles the question for the other choices and for
    // cancel.
    Click(controller->_linkedButtons[1]);
    Click(controller->_linkedButtons[0]);
    Click(controller->_buttonCancelMultipleChoice);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], &items[1]);

    // Showing a message again makes the input ready for a new answer, but only after a new delay.
    popup->ShowMultipleChoiceMessage(story, PopupOptions::Top, &items, &cancel, record, nullptr);
    WaitDelay();
    Click(controller->_buttonCancelMultipleChoice);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], nullptr) << "the cancel choice answers the same callback with null";

    // Having a cancel item is not enough: without an event the button stays hidden, as if no item
    // had been passed.
    MessageChoiceItem eventless;
    popup->ShowMultipleChoiceMessage(story, PopupOptions::Top, &items, &eventless, record, nullptr);
    EXPECT_FALSE(Shown(controller->_buttonCancelMultipleChoice)) << "a cancel choice without event hides the button";
}

TEST_F(PopupTest, AnAnswerOutsideTheItemsIsIgnoredAndTheCallbackKept) {
    std::vector<MessageChoiceItem> items(2);
    std::vector<const MessageChoiceItem*> answers;
    popup->ShowMultipleChoiceMessage(story, PopupOptions::Top, &items, nullptr, [&](const MessageChoiceItem* i) { answers.push_back(i); }, nullptr);
    // Raises the controller's result directly, since no visible button could send 5 with only two
    // items. The popup logs it and keeps the callback, so the valid index 1 that follows is still
    // answered.
    controller->MessageMultipleChoiceResult.Invoke(5);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(_log.Contains("outside the 2 items"));
    controller->MessageMultipleChoiceResult.Invoke(1);
    EXPECT_EQ(answers, std::vector<const MessageChoiceItem*>{&items[1]});
}

TEST_F(PopupTest, NumberedChoicesAnswerTheirNumber) {
    std::vector<int> numbers;
    // The range includes both ends: 2 to 5 needs four buttons. The number is the lower end plus
    // the button's index, so button 3 answers 2 + 3 = 5 and button 0 answers 2.
    popup->ShowNumberedChoiceMessage(story, PopupOptions::Top, 2, 5, [&](int n) { numbers.push_back(n); });
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Shown(controller->_linkedButtons[i]), i < 4);
    EXPECT_EQ(Text(controller->_linkedButtons[0]), "2");
    EXPECT_EQ(Text(controller->_linkedButtons[3]), "5");
    WaitDelay();
    Click(controller->_linkedButtons[3]);
    EXPECT_EQ(numbers, std::vector<int>{5});
    popup->ShowNumberedChoiceMessage(story, PopupOptions::Top, 2, 5, [&](int n) { numbers.push_back(n); });
    WaitDelay();
    Click(controller->_linkedButtons[0]);
    EXPECT_EQ(numbers, (std::vector<int>{5, 2}));

    // A range whose end lies below its start holds no numbers. No button shows, but the popup
    // itself still opens.
    popup->ShowNumberedChoiceMessage(story, PopupOptions::Top, 3, 1, [](int) {});
    for (auto& b : controller->_linkedButtons) EXPECT_FALSE(Shown(b));
    EXPECT_TRUE(popup->Object().ActiveSelf()) << "the text still shows";
}

TEST_F(PopupTest, AHeroSelectionWaitsForItsGateButCancelDoesNot) {
    bool ready = false;
    std::vector<bool> decisions;
    // The gate is asked at the moment of the click, so changing the captured flag is enough to let
    // the next one through.
    popup->ShowPlayerSelectMessage(story, PopupOptions::Top, [&] { return ready; }, [&](bool c) { decisions.push_back(c); }, false);
    EXPECT_EQ(Text(controller->_buttonConfirm), "Continue");
    EXPECT_FALSE(Shown(controller->_buttonCancel));
    WaitDelay();
    // A refused click does not use up the answer: the input stays on and the same button works
    // once the gate opens.
    Click(controller->_buttonConfirm);
    EXPECT_TRUE(decisions.empty()) << "the gate refuses";
    ready = true;
    Click(controller->_buttonConfirm);
    EXPECT_EQ(decisions, std::vector<bool>{true});

    // This gate never opens, which shows that cancelling does not ask it. The last argument
    // decides whether the cancel button is there at all.
    popup->ShowPlayerSelectMessage(story, PopupOptions::Top, [] { return false; }, [&](bool c) { decisions.push_back(c); }, true);
    EXPECT_TRUE(Shown(controller->_buttonCancel));
    WaitDelay();
    Click(controller->_buttonCancel);
    EXPECT_EQ(decisions, (std::vector<bool>{true, false}));
}

TEST_F(PopupTest, TheCounterRepeatsAndClampsWhatItShows) {
    std::vector<int> deltas;
    int done = 0;
    popup->ShowChallengeMessage(story, PopupOptions::Top, [&] { ++done; }, [&](int d) { deltas.push_back(d); });
    EXPECT_EQ(controller->_labelChallengeValue->Text(), "0");
    WaitDelay();
    // Ten up and three down leave 7, and each press reports its own step: 13 in all.
    for (int i = 0; i < 10; ++i) Click(controller->_buttonIncrease);
    for (int i = 0; i < 3; ++i) Click(controller->_buttonDecrease);
    EXPECT_EQ(controller->_labelChallengeValue->Text(), "7");
    EXPECT_EQ(deltas.size(), 13u);
    // 7 plus 101 would be 108, so the label stops at 99. The steps are reported before the clamp,
    // so all 101 still arrive, and a caller that adds them up gets a different number from the one
    // shown. The way down stops at 0 in the same manner.
    for (int i = 0; i < 101; ++i) Click(controller->_buttonIncrease);
    EXPECT_EQ(controller->_labelChallengeValue->Text(), "99");
    EXPECT_EQ(deltas.back(), 1) << "raised before the clamp";
    for (int i = 0; i < 120; ++i) Click(controller->_buttonDecrease);
    EXPECT_EQ(controller->_labelChallengeValue->Text(), "0");
    Click(controller->_buttonConfirmChallenge);
    Click(controller->_buttonConfirmChallenge);
    Click(controller->_buttonIncrease);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(deltas.size(), 13u + 101u + 120u) << "nothing after the confirm";
}

TEST_F(PopupTest, AColourPickMovesTheMarkerOnEveryPressAndConfirmsOnce) {
    using Model = QRN::KX::KX_EnemyGroupModel;
    // The first two match group colours and get a sprite named after them. The third matches none,
    // so its button has an empty sprite name but still shows and can be picked.
    std::vector<Color> colors{Model::ColorRed, Model::ColorBlue, Color{0.1f, 0.2f, 0.3f, 1}};
    std::vector<int> changes;
    int done = 0;
    popup->ShowColorPickMessage(story, PopupOptions::Top, &colors, [&] { ++done; }, [&](int i) { changes.push_back(i); });
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Shown(controller->_colorButtons[i]), i < 3);
    EXPECT_EQ(controller->_colorButtons[0]->GetComponent<SpriteWidget>()->SpriteName(), "group_red");
    EXPECT_EQ(controller->_colorButtons[1]->GetComponent<SpriteWidget>()->SpriteName(), "group_blue");
    EXPECT_EQ(controller->_colorButtons[2]->GetComponent<SpriteWidget>()->SpriteName(), "") << "no group colour";
    // The marker is a child of the chosen button, so its parent tells which colour is selected. It
    // starts on the first one.
    EXPECT_EQ(controller->_selectedColorPick->Object().Parent(), controller->_colorButtons[0]->ObjectPtr());
    WaitDelay();
    // A pick is not a final answer: each press reports its index, even on the colour already
    // chosen, and the input stays on. Only the confirm button ends the message, and that once.
    Click(controller->_colorButtons[2]);
    Click(controller->_colorButtons[1]);
    Click(controller->_colorButtons[1]);
    EXPECT_EQ(changes, (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(controller->_selectedColorPick->Object().Parent(), controller->_colorButtons[1]->ObjectPtr());
    Click(controller->_buttonConfirmColorPick);
    Click(controller->_buttonConfirmColorPick);
    EXPECT_EQ(done, 1);
}

TEST_F(PopupTest, TheAllyRouletteContinuesAfterItsOwnDelay) {
    for (bool noRoulette : {true, false}) {
        SCOPED_TRACE(noRoulette);
        int progress = 0;
        popup->ShowAllyRouletteMessage(story, PopupOptions::Top, noRoulette, [&] { ++progress; });
        EXPECT_TRUE(Shown(controller->_buttonNextRight));
        // The first wait ends shortly before the delay and the second passes it: 1.8 and then
        // about 2.1 seconds without the roulette, 3.3 and then about 3.6 with it. The click in
        // between must be dropped.
        WaitDelay(noRoulette ? 1.8f : 3.3f);
        Click(controller->_buttonNextRight);
        EXPECT_EQ(progress, 0);
        WaitDelay(0.3f);
        Click(controller->_buttonNextRight);
        EXPECT_EQ(progress, 1);
        popup->Hide(false, nullptr);
    }
}

TEST_F(PopupTest, APopupUnderAnotherIgnoresClicks) {
    // In a mission the hub puts the tutorial dialog over the main one.
    auto* hub = SceneObject::Create("Hub")->AddComponent<QRN::KX::KX_UI_Game>();
    hub->MessageDialog.Reset(popup);
    SceneObject* tutorialObject = SceneObject::Create("MessageDialogTutorial", root);
    hub->MessageDialogTutorial.Reset(tutorialObject->AddComponent<MessagePopup>());
    // Set to the game scene because the test is about a popup inside a mission. The current scene
    // outlives the test, so the last line puts the title screen back for the tests that follow.
    QRN::KX::KX_LevelLoader::SetCurrentScene(QRN::KX::Scene::Game);
    int progress = 0;
    popup->ShowNormalMessage(story, PopupOptions::Top, true, [&] { ++progress; });
    WaitDelay();
    Click(controller->_buttonNext);
    EXPECT_EQ(progress, 0);
    // Once the upper dialog is inactive, the same click goes through without a new wait; the lower
    // popup's own delay had run out long before.
    tutorialObject->SetActive(false);
    Click(controller->_buttonNext);
    EXPECT_EQ(progress, 1);
    QRN::KX::KX_LevelLoader::SetCurrentScene(QRN::KX::Scene::Titlescreen);
}

// Follows the hide callback in each situation: after a fade, on a popup already inactive, and
// without a fade. It is called once per Hide, and never before the popup is really gone.
TEST_F(PopupTest, HideDeliversNothingMoreAndCallsBackWhenHidden) {
    int progress = 0, hidden = 0;
    popup->ShowNormalMessage(story, PopupOptions::Top, true, [&] { ++progress; });
    WaitDelay();
    EXPECT_FLOAT_EQ(tween->Factor(), 1.0f) << "faded in";
    // The fade needs a few frames. During them the popup is still on screen, but its answer is
    // already closed, so the click is lost and the callback has not come yet.
    popup->Hide(true, [&] { ++hidden; });
    Click(controller->_buttonNext);
    EXPECT_EQ(progress, 0) << "a tap during the hide delivers nothing";
    EXPECT_EQ(hidden, 0);
    Step(5, kDt);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(popup->Object().ActiveSelf());
    EXPECT_FALSE(Shown(controller->_buttonNext));

    // Nothing is left to fade, so the callback runs inside the call and its caller does not wait
    // for a frame.
    popup->Hide(true, [&] { ++hidden; });
    EXPECT_EQ(hidden, 2) << "an inactive popup calls back at once";
    popup->ShowNormalMessage(story, PopupOptions::Top, true, [&] { ++progress; });
    popup->Hide(false, [&] { ++hidden; });
    EXPECT_EQ(hidden, 3) << "untweened, before Hide returns";
    popup->ShowNormalMessage(story, PopupOptions::Top, true, [&] { ++progress; });
    WaitDelay();
    popup->Hide();
    Step(5, kDt);
    EXPECT_FALSE(popup->Object().ActiveSelf());
    EXPECT_EQ(progress, 0);
}

// Goes through the placements with a short and a long text. The pivot of the label and the popup's
// own offset depend on whether the text grows beyond the minimum height.
TEST_F(PopupTest, ALabelIsPlacedByThePivot) {
    using Pivot = PopupOptions::PopupCenterOn;
    // Starts off centre, so that a later 0 in x or y shows that the placing has set it.
    label->GetTransform().SetLocalPosition({5, 30, 0});
    popup->InitializePorthole(PopupOptions(false, Pivot::Top, {}, nullptr));
    EXPECT_EQ(label->GetPivot(), Platform::Pivot::Center) << "no taller than its minimum height";
    EXPECT_EQ(popup->GetTransform().LocalPosition(), popup->LocalPositionTop);

    // Long enough to wrap and pass the minimum height. The label then hangs from its top edge and
    // the popup moves up by 20 from its top position; for Bottom it is the other way round, with
    // 20 down.
    label->SetText(std::string(200, 'x'));
    ASSERT_GT(label->Height(), 40);
    popup->InitializePorthole(PopupOptions(false, Pivot::Top, {}, nullptr));
    EXPECT_EQ(label->GetPivot(), Platform::Pivot::Top);
    EXPECT_EQ(popup->GetTransform().LocalPosition(), popup->LocalPositionTop + glm::vec3(0, 20, 0));
    EXPECT_FLOAT_EQ(label->GetTransform().LocalPosition().y, 0.0f);
    EXPECT_EQ(label->Width(), 500);
    EXPECT_FLOAT_EQ(label->GetTransform().LocalPosition().x, 0.0f);

    label->GetTransform().SetLocalPosition({0, 30, 0});
    popup->InitializePorthole(PopupOptions(false, Pivot::Bottom, {}, nullptr));
    EXPECT_EQ(label->GetPivot(), Platform::Pivot::Bottom);
    EXPECT_EQ(popup->GetTransform().LocalPosition(), popup->LocalPositionBottom + glm::vec3(0, -20, 0));
    EXPECT_FLOAT_EQ(label->GetTransform().LocalPosition().y, 30.0f) << "Bottom keeps its y";

    // The porthole narrows the label from 500 to 392 and moves it sideways to 60, leaving room
    // beside the text.
    popup->InitializePorthole(PopupOptions(false, Pivot::Porthole, {}, nullptr));
    EXPECT_EQ(label->Width(), 392);
    EXPECT_FLOAT_EQ(label->GetTransform().LocalPosition().x, 60.0f);
    EXPECT_EQ(popup->GetTransform().LocalPosition(), popup->LocalPositionCenter);

    // Anchoring to the board outranks the pivot: Top is asked for, yet the popup sits at the
    // centre position.
    popup->InitializePorthole(PopupOptions(true, Pivot::Top, {}, nullptr));
    EXPECT_EQ(popup->GetTransform().LocalPosition(), popup->LocalPositionCenter) << "anchored to the board: the centre";
}

// Stands in for the board's camera. A snap takes effect at once and is counted. A move only
// records what was asked and keeps the callback, so the test itself decides when the move ends.
class FakeBoardCamera : public IBoardCamera {
public:
    glm::vec3 FocalPointPosition() const override { return focus; }
    float ZoomPercentage() const override { return zoom; }
    void SnapCameraTo(const glm::vec3& p, float z) override {
        focus = p;
        zoom = z;
        ++snaps;
    }
    void MoveCameraTo(const glm::vec3& p, float duration, float z, std::function<void()> f) override {
        moveTarget = p;
        moveDuration = duration;
        moveZoom = z;
        finished = std::move(f);
    }
    // A start away from the origin, so that a camera which is not put back after a trial snap is
    // noticed.
    glm::vec3 focus{3, 4, 0};
    float zoom = 0.8f;
    int snaps = 0;
    glm::vec3 moveTarget{0.0f};
    float moveDuration = 0, moveZoom = 0;
    std::function<void()> finished;
};

TEST_F(PopupTest, ABoardAnchoredPopupFadesInWhenTheCameraMoveEnds) {
    SceneObject* cam = SceneObject::Create("Main Camera");
    // The tag is how the main camera is found.
    cam->SetTag(Camera::kMainCameraTag);
    cam->AddComponent<Camera>();
    cam->GetTransform().SetPosition({0, 0, -10});
    FakeBoardCamera board;
    // The link is given a pointer to a local object, so the camera has to be uninstalled before
    // the test returns.
    BoardCameraLink::Install(&board);
    popup->ShowNormalMessage(story, PopupOptions(true, PopupOptions::PopupCenterOn::Center, {1, 1, 0}, nullptr), true, [] {});
    Step(3, kDt);
    EXPECT_FALSE(tween->IsRunning()) << "no fade before the camera has moved";
    EXPECT_FLOAT_EQ(tween->Factor(), 0.0f);
    // The popup snaps the camera to the target, then snaps it back before the real move begins.
    // Two snaps with the starting focus and zoom restored show that the player would not see the
    // trial.
    EXPECT_EQ(board.snaps, 2) << "a trial snap and back";
    EXPECT_EQ(board.focus, glm::vec3(3, 4, 0));
    EXPECT_FLOAT_EQ(board.zoom, 0.8f);
    EXPECT_FLOAT_EQ(board.moveDuration, 1.0f);
    EXPECT_FLOAT_EQ(board.moveZoom, 0.5f);
    ASSERT_TRUE(board.finished);
    // Ends the move by hand. Only this starts the fade, which is why the factor was still 0 three
    // frames after the show.
    board.finished();
    EXPECT_TRUE(tween->IsRunning());
    BoardCameraLink::Uninstall(&board);
}

TEST_F(PopupTest, ACameraMoveThatEndsAfterAHideShowsNothing) {
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->SetTag(Camera::kMainCameraTag);
    cam->AddComponent<Camera>();
    FakeBoardCamera board;
    BoardCameraLink::Install(&board);
    popup->ShowNormalMessage(story, PopupOptions(true, PopupOptions::PopupCenterOn::Center, {1, 1, 0}, nullptr), true, [] {});
    Step(3, kDt);
    // Hidden while the camera is still on its way. The stored callback can still arrive later, and
    // it must not bring the closed popup back.
    popup->Hide(false, nullptr);
    ASSERT_TRUE(board.finished);
    board.finished();
    EXPECT_FALSE(popup->Object().ActiveSelf());
    BoardCameraLink::Uninstall(&board);
}

} // namespace


namespace {

TEST_F(PopupTest, AResolvedPacketShowsItsRenderedText) {
    QRN::KX::KX_LocalizationPacket packet("UI_STORY", QRN::KX::LocalizationFilterType::RawText);
    // Text that is already rendered goes before the key, so the label shows this line and not the
    // one listed under UI_STORY. The cancel label is a bare key and is looked up as usual.
    packet.LocalizedValue = "Round 3 begins.";
    popup->ShowConfirmCancelMessage(packet, packet, {"UI_NO"}, PopupOptions::Top, [](bool) {});
    EXPECT_EQ(label->Text(), "Round 3 begins.");
    EXPECT_EQ(Text(controller->_buttonConfirm), "Round 3 begins.") << "button labels take packets too";
    EXPECT_EQ(Text(controller->_buttonCancel), "No");
}

} // namespace

namespace {

// Exists only to give the field reader a list of choice items to fill.
class ChoiceHolder : public Component {
    PLATFORM_TYPE_NAME("Tests.ChoiceHolder")
public:
    std::vector<MessageChoiceItem> items;
};

TEST_F(PopupTest, ChoiceItemsAreConfiguredInContent) {
    RegisterType<ChoiceHolder>(Field("items", &ChoiceHolder::items));
    ChoiceHolder holder;
    FieldContext ctx;
    std::vector<std::string> errors;
    ctx.errors = &errors;
    // The second item names only its text, so its other fields keep their defaults: no
    // dependencies and no event. The event of the first is given by name and resolved to an event
    // object.
    Json fields = Json::parse(R"({"items": [{"Localization": {"Key": "UI_YES"}, "HasDependencies": true, "Requirement": false,
                                              "Event": "TAKE_THE_DOOR"}, {"Localization": {"Key": "UI_NO"}}]})");
    ASSERT_TRUE(TypeRegistry::Instance().ReadFields(holder, fields, ctx)) << (errors.empty() ? "" : errors[0]);
    ASSERT_EQ(holder.items.size(), 2u);
    EXPECT_EQ(holder.items[0].Localization.Key, "UI_YES");
    // Both halves are needed for this: the item has dependencies and its requirement is false. The
    // second item has none, and so counts as met without a look at the requirement.
    EXPECT_FALSE(holder.items[0].HasMetRequirement());
    ASSERT_NE(holder.items[0].Event, nullptr);
    EXPECT_EQ(holder.items[0].Event->Name(), "TAKE_THE_DOOR");
    std::string error;
    EXPECT_TRUE(holder.items[0].IsValid(error)) << error;
    // An item without an event could not lead anywhere when chosen, so validation rejects it and
    // names the reason.
    EXPECT_FALSE(holder.items[1].IsValid(error));
    EXPECT_EQ(error, "Null event detected!");
    EXPECT_TRUE(holder.items[1].HasMetRequirement()) << "no dependencies";
}

} // namespace

namespace {

// The interface above the popup switches off (a page over the board, a scene change) while the
// popup fades out, or while it lays out and waits for its input delay.
TEST_F(PopupTest, AHideOrShowCutOffByTheInterfaceSwitchingOffStillEnds) {
    // Placed between the root and the popup, so the popup can be switched off from above while its
    // own active flag is left alone.
    SceneObject* hud = SceneObject::Create("Hud", root);
    popup->Object().SetParent(hud, false);
    int progress = 0, hidden = 0;
    popup->ShowNormalMessage(story, PopupOptions::Top, true, [&] { ++progress; });
    WaitDelay();
    popup->Hide(true, [&] { ++hidden; });
    Step(1, kDt);
    // Switching off a parent stops the fade halfway, and with it the routine that would have
    // called back. The callback has to come right here, or whoever waits for the hide would wait
    // forever.
    hud->SetActive(false);
    EXPECT_EQ(hidden, 1) << "the hide's caller goes on";
    // Switching the parent on again must neither call back a second time nor let the half-faded
    // popup reappear.
    hud->SetActive(true);
    Step(5, kDt);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(popup->Object().ActiveSelf()) << "the popup stays hidden";
    EXPECT_FALSE(Shown(controller->_buttonNext));

    popup->ShowNormalMessage(story, PopupOptions::Top, true, [&] { ++progress; });
    // Cuts the show off before its fade and input delay have run. Both have to start over when the
    // parent returns; otherwise the popup would stay invisible or never take a click.
    hud->SetActive(false);
    hud->SetActive(true);
    WaitDelay();
    EXPECT_FLOAT_EQ(tween->Factor(), 1.0f) << "the popup still fades in";
    Click(controller->_buttonNext);
    EXPECT_EQ(progress, 1) << "and still answers after its delay";

    popup->Hide(true, [&] { ++hidden; });
    Step(1, kDt);
    // Destruction is treated differently from switching off: the caller may be going away with the
    // scene as well, so the count stays at 1 and the pending callback is dropped.
    Destroy(hud);
    Step(1, kDt);
    EXPECT_EQ(hidden, 1) << "a popup destroyed with its scene calls nobody back";
}

} // namespace
