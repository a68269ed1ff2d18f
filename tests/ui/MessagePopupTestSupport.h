/*
 * Builds the scene that popup tests share: a dialog object with its popup, tween, label and icons,
 * and below it a strip with the button controller. SetUp wires each reference by hand, then
 * activates the dialog, runs one frame and calls a hide, so a test body begins with its own show.
 * Derived fixtures must call this SetUp first, since it registers the UI types and loads the
 * texts. They reuse MakeButton for further buttons, and press and inspect them through Click,
 * Shown and Text.
 */
#pragma once
// A message popup built in code: text label, alpha tween, icons, and a button controller with
// every button, two grids, six choice buttons and five colour buttons.

#include <string>
#include <vector>

#include "platform/widgets/Panel.h"
#include "platform/widgets/WidgetTestSupport.h"
#include "platform/render/Camera.h"
#include "ui/GameViewButton.h"
#include "ingame/KX_UI_Game.h"
#include "ui/MessageButtonController.h"
#include "ui/MessagePopup.h"
#include "ui/SmallWidgets.h"
#include "ui/UiTypes.h"

namespace PopupTests {

using namespace Platform;
using namespace QRN::Common;

class PopupTest : public WidgetTests::WidgetTest {
protected:
    // WaitDelay turns seconds into frames of this length. Its added 0.5 rounds to the nearest
    // count: 0.6 / 0.1 + 0.5 truncates to 6, even if the float quotient falls just under 6.
    static constexpr float kDt = 0.1f;

    void SetUp() override {
        WidgetTest::SetUp();
        QRN::KX::RegisterUiTypes();
        Localization::LoadCSV("KEY,English\nUI_STORY,The doors open.\nUI_CONTINUE,Continue\nUI_CANCEL,Cancel\nUI_YES,Yes\nUI_NO,No\n");
        Localization::SetLanguage("English");
        // The dialog stays inactive until all references below are set, so whatever its components
        // do on activation finds them in place.
        SceneObject* o = SceneObject::Create("MessageDialog", root);
        o->SetActive(false);
        o->AddComponent<Panel>();
        popup = o->AddComponent<MessagePopup>();
        tween = o->AddComponent<TweenAlpha>();
        // Disabled so that the fade does not start by itself on activation. Its 0.3 s make three
        // steps of kDt.
        tween->SetEnabled(false);
        tween->from = 0.0f;
        tween->to = 1.0f;
        tween->SetDuration(0.3f);
        popup->_tweenAlpha.Reset(tween);
        SceneObject* text = SceneObject::Create("Text", o);
        label = text->AddComponent<QRN_UILabel>();
        label->SetOverflow(LabelOverflow::ResizeHeight);
        label->SetMinHeight(40);
        popup->_localizedText.Reset(text->AddComponent<QRN::Common::UILocalizationPacket>());
        popup->_spriteIconInside.Reset(SceneObject::Create("IconInside", o)->AddComponent<Widget>());
        popup->_spriteIconOutside.Reset(SceneObject::Create("IconOutside", o)->AddComponent<Widget>());

        SceneObject* strip = SceneObject::Create("Buttons", o);
        controller = strip->AddComponent<MessageButtonController>();
        popup->_buttonController.Reset(controller);
        controller->_buttonCancel.Reset(MakeButton(strip, "Cancel"));
        controller->_buttonConfirm.Reset(MakeButton(strip, "Confirm"));
        controller->_buttonNext.Reset(MakeButton(strip, "Next"));
        controller->_buttonNextRight.Reset(MakeButton(strip, "NextRight"));
        controller->_buttonIncrease.Reset(MakeButton(strip, "Plus"));
        controller->_buttonDecrease.Reset(MakeButton(strip, "Minus"));
        controller->_buttonConfirmChallenge.Reset(MakeButton(strip, "ChallengeDone"));
        controller->_buttonConfirmColorPick.Reset(MakeButton(strip, "ColorDone"));
        controller->_buttonCancelMultipleChoice.Reset(MakeButton(strip, "CancelChoice"));
        SceneObject* counter = SceneObject::Create("Counter", strip);
        controller->_spriteChallengeValue.Reset(counter->AddComponent<Widget>());
        controller->_labelChallengeValue.Reset(SceneObject::Create("Value", counter)->AddComponent<Label>());
        controller->_spriteContinueFrame.Reset(SceneObject::Create("Frame", strip)->AddComponent<Widget>());
        Grid* choices = SceneObject::Create("Choices", strip)->AddComponent<Grid>();
        controller->_gridMultipleChoice.Reset(choices);
        // The buttons are children of the grid's own object, and their position in the list
        // matches the number in their name, Choice0 to Choice5.
        for (int i = 0; i < 6; ++i) controller->_linkedButtons.emplace_back(MakeButton(&choices->Object(), "Choice" + std::to_string(i)));
        Grid* colors = SceneObject::Create("Colors", strip)->AddComponent<Grid>();
        controller->_gridColorPick.Reset(colors);
        for (int i = 0; i < 5; ++i) controller->_colorButtons.emplace_back(MakeButton(&colors->Object(), "Color" + std::to_string(i)));
        controller->_selectedColorPick.Reset(SceneObject::Create("Marker", strip)->AddComponent<Widget>());
        o->SetActive(true);
        Step();
        popup->Hide(false, nullptr);
    }

    // GameViewButton is added last, when the sprite, the toolkit button and the label child
    // already exist on the object.
    GameViewButton* MakeButton(SceneObject* parent, const std::string& name) {
        SceneObject* b = SceneObject::Create(name, parent);
        b->AddComponent<SpriteWidget>();
        b->AddComponent<Button>();
        SceneObject* text = SceneObject::Create("Label", b);
        text->AddComponent<Label>();
        text->AddComponent<QRN::Common::UILocalizationPacket>();
        return b->AddComponent<GameViewButton>();
    }
    // Calls the toolkit's click handler directly, with no pointer input or hit test involved.
    static void Click(const Ref<GameViewButton>& b) { b->ToolkitButton()->OnClick(); }
    // Looks at the whole parent chain: a button that is active itself still counts as not shown
    // under an inactive grid or dialog.
    static bool Shown(const Ref<GameViewButton>& b) { return b->Object().ActiveInHierarchy(); }
    static std::string Text(const Ref<GameViewButton>& b) { return b->PlainLabel()->Text(); }
    // Past the default input delay.
    void WaitDelay(float seconds = 0.6f) { Step(static_cast<int>(seconds / kDt + 0.5f), kDt); }

    // Plain pointers to components that live on scene objects; the fixture does not delete them.
    MessagePopup* popup = nullptr;
    MessageButtonController* controller = nullptr;
    TweenAlpha* tween = nullptr;
    QRN_UILabel* label = nullptr;
    const LocalizationPacket story{"UI_STORY"};
};

} // namespace PopupTests
