#pragma once
// The buttons of a message popup: for each mode it shows, labels and hooks the right buttons,
// ignores clicks for an input delay after the popup is shown and while another popup lies over
// this one, and turns the deciding click into exactly one event (input off, handlers unhooked,
// then the event). Counter and colour presses raise their events on every press.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Delegate.h"
#include "platform/object/RefCodec.h"
#include "platform/routine/Routine.h"
#include "platform/system/Color.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Layout.h"
#include "ui/GameViewButton.h"
#include "ui/MessagePopupTypes.h"

namespace QRN::Common {

class MessagePopup;

class MessageButtonController : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.MessageButtonController")
public:
    using MessageProgressDelegate = Platform::Delegate<>;
    using MessageResultDelegate = Platform::Delegate<bool /*confirmed*/>;
    using MessageMultipleChoiceResultDelegate = Platform::Delegate<int /*index*/>;
    using MessageChallengeValueChangedDelegate = Platform::Delegate<int /*delta*/>;
    using MessageColorPickChangedDelegate = Platform::Delegate<int /*index*/>;
    using CanProceedDelegate = std::function<bool()>;

    static constexpr int kMaxSum = 99;
    static constexpr float kAllyDelay = 2.0f;
    static constexpr float kAllyRouletteDelay = 3.5f;

    MessageProgressDelegate MessageProgress;
    MessageResultDelegate MessageResult;
    MessageMultipleChoiceResultDelegate MessageMultipleChoiceResult;
    MessageProgressDelegate MessageChallengeResult;
    MessageChallengeValueChangedDelegate MessageChallengeValueChanged;
    MessageColorPickChangedDelegate MessageColorPickChanged;
    MessageProgressDelegate MessageColorPickResult;

    // The gate of the current request, emptied by Unregister.
    CanProceedDelegate CanProceed;
    float InputDelay = 0.5f;

    Platform::Ref<GameViewButton> _buttonCancel;
    Platform::Ref<GameViewButton> _buttonConfirm;
    Platform::Ref<GameViewButton> _buttonNext;
    Platform::Ref<GameViewButton> _buttonNextRight;
    Platform::Ref<GameViewButton> _buttonIncrease;
    Platform::Ref<GameViewButton> _buttonDecrease;
    Platform::Ref<GameViewButton> _buttonConfirmChallenge;
    Platform::Ref<Platform::Widget> _spriteChallengeValue;
    Platform::Ref<Platform::Label> _labelChallengeValue;
    // The choice buttons, shared by the multiple and numbered choices.
    std::vector<Platform::Ref<GameViewButton>> _linkedButtons;
    Platform::Ref<GameViewButton> _buttonCancelMultipleChoice;
    Platform::Ref<Platform::Widget> _spriteContinueFrame;
    Platform::Ref<Platform::Grid> _gridMultipleChoice;
    Platform::Ref<GameViewButton> _buttonConfirmColorPick;
    Platform::Ref<Platform::Grid> _gridColorPick;
    std::vector<Platform::Ref<GameViewButton>> _colorButtons;
    Platform::Ref<Platform::Widget> _selectedColorPick;

    // ---- set-ups ----
    void InitializeEmpty(bool fullscreenButtonEnabled);
    void InitializeConfirmCancel(const LocalizationPacket& labelConfirm, const LocalizationPacket& labelCancel);
    void InitializePlayerSelect(CanProceedDelegate canProceedCallback, bool canCancel);
    void InitializeMultipleChoice(const std::vector<MessageChoiceItem>* items, const MessageChoiceItem* cancelChoice,
                                  CanProceedDelegate canProceedCallback);
    void InitializeNumberedChoice(int min, int max);
    // The counter shows startValue clamped to 0..kMaxSum.
    void InitializeChallenge(int startValue = 0);
    void InitializeColorPick(const std::vector<Platform::Color>* colors);
    void InitializeAllyRandomizer(bool noRoulette);

    void Register();
    // Unhooks every handler the controller may have put on its buttons; safe to repeat.
    void Unregister();
    void HideAll();
    void SetNextButtonVisibility(bool isVisible, bool tween);
    void SetRightNextButtonVisibility(bool isVisible, bool tween);
    // -1 is InputDelay; 0 or less enables input at once.
    void StartInputDelay(float delay);
    void StopInputDelay();
    bool IsPopupOnTop() const;
    bool IsInputEnabled() const { return _inputEnabled; }
    int Sum() const { return _sum; }
    // The sprite of an enemy-group colour; "" for any other colour.
    static std::string ColorSpriteName(const Platform::Color& color);

    // ---- click handlers ----
    void OnNextClicked(GameViewButton* button);
    void OnConfirmClicked(GameViewButton* button);
    void OnCancelClicked(GameViewButton* button);
    void OnMultipleChoiceClicked(GameViewButton* button);
    void OnChallengeResultClicked(GameViewButton* button);
    void OnIncreaseClicked(GameViewButton* button);
    void OnDecreaseClicked(GameViewButton* button);
    void OnColorClicked(GameViewButton* button);
    void OnColorResultClicked(GameViewButton* button);

    static auto Fields() {
        using C = MessageButtonController;
        return std::make_tuple(Platform::Field("InputDelay", &C::InputDelay), Platform::Field("_buttonCancel", &C::_buttonCancel),
                               Platform::Field("_buttonConfirm", &C::_buttonConfirm),
                               Platform::Field("_buttonNext", &C::_buttonNext),
                               Platform::Field("_buttonNextRight", &C::_buttonNextRight),
                               Platform::Field("_buttonIncrease", &C::_buttonIncrease),
                               Platform::Field("_buttonDecrease", &C::_buttonDecrease),
                               Platform::Field("_buttonConfirmChallenge", &C::_buttonConfirmChallenge),
                               Platform::Field("_spriteChallengeValue", &C::_spriteChallengeValue),
                               Platform::Field("_labelChallengeValue", &C::_labelChallengeValue),
                               Platform::Field("_linkedButtons", &C::_linkedButtons),
                               Platform::Field("_buttonCancelMultipleChoice", &C::_buttonCancelMultipleChoice),
                               Platform::Field("_spriteContinueFrame", &C::_spriteContinueFrame),
                               Platform::Field("_gridMultipleChoice", &C::_gridMultipleChoice),
                               Platform::Field("_buttonConfirmColorPick", &C::_buttonConfirmColorPick),
                               Platform::Field("_gridColorPick", &C::_gridColorPick),
                               Platform::Field("_colorButtons", &C::_colorButtons),
                               Platform::Field("_selectedColorPick", &C::_selectedColorPick));
    }

protected:
    void Awake() override;
    // A delay cut off by the interface switching off runs again when it is back on, so the
    // buttons do not stay dead.
    void OnEnable() override;
    void OnDestroy() override { Unregister(); }

private:
    using Handler = void (MessageButtonController::*)(GameViewButton*);
    // Hooks a handler on a button once (removing an earlier hook of it first).
    void Hook(GameViewButton* button, Handler handler);
    void Unhook(GameViewButton* button);
    std::vector<GameViewButton*> AllButtons() const;
    bool Gate() const { return _inputEnabled && IsPopupOnTop(); }
    // A deciding click: input off, delay stopped, every handler unhooked.
    void CloseRequest();
    void ShowChoiceGrid(Platform::Grid* grid);
    void ShowSum();
    void PlaceMarkerOn(GameViewButton* button);
    static void SetVisible(GameViewButton* button, bool visible);
    static void SetVisible(Platform::Component* part, bool visible);
    Platform::Routine CoroutineWaitForDelay(float delay);

    int _sum = 0;
    bool _inputEnabled = false;
    Platform::RoutineHandle _inputDelay;
    // The delay of the running (or cut-off) delay sequence; 0 when none.
    float _pendingDelay = 0.0f;
    Platform::Ref<MessagePopup> _popupParent;
};

} // namespace QRN::Common
