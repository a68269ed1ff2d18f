#pragma once
// The dialog through which the game speaks to the players and asks them to decide. Each Show
// names a text, a placement and the callbacks for the answer; each answer is delivered once (the
// slot is emptied before its callback runs), the counter and colour changes on every press. The
// caller then hides the popup and goes on in Hide's finished callback. Items of a multiple choice
// stay the caller's: they must live until the answer or the Hide.

#include <functional>
#include <string>
#include <vector>

#include "frontend/KX_AllyRoulette.h"
#include "platform/object/RefCodec.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/Tweens.h"
#include "ui/MessageButtonController.h"
#include "ui/MessagePopupTypes.h"

namespace QRN::Common {

class MessagePopup : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.MessagePopup")
public:
    using ProgressDelegate = std::function<void()>;
    using DecisionDelegate = std::function<void(bool confirmed)>;
    using ChoiceSelectedDelegate = std::function<void(const MessageChoiceItem* item)>;
    using NumberedChoiceDelegate = std::function<void(int number)>;
    using ChallengeValueChangedDelegate = std::function<void(int delta)>;
    using ColorPickChangedDelegate = std::function<void(int index)>;
    using CanProceedDelegate = MessageButtonController::CanProceedDelegate;

    static constexpr float kLayoutDelay = 0.1f;
    static constexpr float kCameraMoveTime = 1.0f;
    static constexpr float kAnchorZoom = 0.5f;

    Platform::Ref<UILocalizationPacket> _localizedText;
    Platform::Ref<MessageButtonController> _buttonController;
    Platform::Ref<Platform::Widget> _spriteIconInside;
    Platform::Ref<Platform::Widget> _spriteIconOutside;
    Platform::Ref<Platform::TextureWidget> _spriteMessageImage;
    Platform::Ref<Platform::Widget> _background;
    // The ally presentation view, switched on and cleared for the ally roulette.
    Platform::Ref<KX::KX_AllyRoulette> AllyRoulette;
    Platform::Ref<Platform::TweenAlpha> _tweenAlpha;
    glm::vec3 LocalPositionTop{0.0f, 300.0f, 0.0f};
    glm::vec3 LocalPositionCenter{0.0f, 0.0f, 0.0f};
    glm::vec3 LocalPositionBottom{0.0f, -200.0f, 0.0f};

    void ShowNormalMessage(const LocalizationPacket& messageText, const PopupOptions& placement, bool fullscreenButtonEnabled,
                           ProgressDelegate callbackProgress);
    void ShowConfirmCancelMessage(const LocalizationPacket& messageText, const LocalizationPacket& labelConfirm,
                                  const LocalizationPacket& labelCancel, const PopupOptions& placement, DecisionDelegate callbackDecision);
    void ShowMultipleChoiceMessage(const LocalizationPacket& messageText, const PopupOptions& placement, const std::vector<MessageChoiceItem>* items,
                                   const MessageChoiceItem* cancelChoice, ChoiceSelectedDelegate callbackChoice,
                                   CanProceedDelegate callbackCanProceed);
    void ShowNumberedChoiceMessage(const LocalizationPacket& messageText, const PopupOptions& placement, int min, int max,
                                   NumberedChoiceDelegate callbackChoice);
    void ShowPlayerSelectMessage(const LocalizationPacket& messageText, const PopupOptions& placement, CanProceedDelegate canProceedCallback,
                                 DecisionDelegate decisionCallback, bool canCancel);
    // The counter starts from startValue, clamped to its range (the script's running count).
    void ShowChallengeMessage(const LocalizationPacket& messageText, const PopupOptions& placement, ProgressDelegate callbackChallenge,
                              ChallengeValueChangedDelegate callbackValueChanged, int startValue = 0);
    void ShowColorPickMessage(const LocalizationPacket& messageText, const PopupOptions& placement, const std::vector<Platform::Color>* colors,
                              ProgressDelegate callbackColor, ColorPickChangedDelegate callbackColorChanged);
    void ShowAllyRouletteMessage(const LocalizationPacket& messageText, const PopupOptions& placement, bool noRoulette,
                                 ProgressDelegate callbackProgress);

    void Hide() { Hide(true, nullptr); }
    // Nothing can be delivered after it. Fades out when tween and active, else hides at once;
    // finishedCallback comes when the popup is hidden.
    void Hide(bool tween, std::function<void()> finishedCallback);
    void ClearCallbacks();

    void InitializePopup(const LocalizationPacket& text, const PopupOptions& placement);
    void InitializePorthole(const PopupOptions& options);
    const PopupOptions& Placement() const { return _placement; }

    static auto Fields() {
        using P = MessagePopup;
        return std::make_tuple(Platform::Field("_localizedText", &P::_localizedText),
                               Platform::Field("_buttonController", &P::_buttonController),
                               Platform::Field("_spriteIconInside", &P::_spriteIconInside),
                               Platform::Field("_spriteIconOutside", &P::_spriteIconOutside),
                               Platform::Field("_spriteMessageImage", &P::_spriteMessageImage),
                               Platform::Field("_background", &P::_background), Platform::Field("AllyRoulette", &P::AllyRoulette),
                               Platform::Field("_tweenAlpha", &P::_tweenAlpha),
                               Platform::Field("LocalPositionTop", &P::LocalPositionTop),
                               Platform::Field("LocalPositionCenter", &P::LocalPositionCenter),
                               Platform::Field("LocalPositionBottom", &P::LocalPositionBottom));
    }

protected:
    // The interface above the popup switched off cuts its sequences: a hide is finished at once
    // (its callers go on) and a show still laying out starts its layout again when back on.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum Relay { kProgress, kResult, kChoice, kNumbered, kChoiceCancelled, kChallenge, kChallengeChanged, kColor, kColorChanged, kRelayCount };

    Platform::Routine CoroutineLayoutText(int showSerial);
    Platform::Routine CoroutineHide();
    void FinishHide();
    void CallHideCallbacks();
    void AnchorToBoard(int showSerial);
    void OnCameraMoveFinished();
    template <class... Args>
    void Connect(Relay relay, Platform::Delegate<Args...>& event, void (MessagePopup::*handler)(Args...));
    void Disconnect(Relay relay);

    void OnMessageProgress();
    void OnMessageResult(bool confirmed);
    void OnMultipleChoiceResult(int index);
    void OnMultipleChoiceCancelled(bool result);
    void OnNumberedChoiceResult(int index);
    void OnChallengeResult();
    void OnChallengeValueChanged(int delta);
    void OnColorPickResult();
    void OnColorPickChanged(int index);

    DecisionDelegate _decisionCallback;
    NumberedChoiceDelegate _numberedChoiceCallback;
    ChoiceSelectedDelegate _choiceSelectedCallback;
    ChallengeValueChangedDelegate _challengeValueChangedCallback;
    ColorPickChangedDelegate _colorPickChangedCallback;
    ProgressDelegate _challengeCallback;
    ProgressDelegate _colorPickCallback;
    ProgressDelegate _progressCallback;
    int _minNumber = 0;
    const std::vector<MessageChoiceItem>* _items = nullptr;
    PopupOptions _placement;

    // How to take each connected relay off its controller event.
    std::function<void()> _relays[kRelayCount];
    Platform::RoutineHandle _layout;
    // A show waits for its label to measure its text.
    bool _layoutWaiting = false;
    // A hide is fading out; a show during the fade keeps the popup (and clears it).
    bool _hiding = false;
    bool _deactivating = false;
    Platform::RoutineHandle _hideRoutine;
    // The finished callbacks of the hides not yet finished, in call order.
    std::vector<std::function<void()>> _hideCallbacks;
    // Tells a late camera callback from an earlier showing apart from the current one.
    int _showSerial = 0;
};

} // namespace QRN::Common
