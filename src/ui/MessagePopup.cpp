/*
 * Runs the message dialog through its stages. A Show call sets text and position through
 * InitializePopup, wires controller events to private handlers and stores the caller's callbacks.
 * After a short wait the layout coroutine either fades the popup in or first moves the board
 * camera so that the icon lies over the requested spot. Button events travel through the relays to
 * the stored callbacks. Hide empties those, fades out if asked and ends in the queued finished
 * callbacks. The show serial, _hiding and _layoutWaiting keep overlapping shows, hides and late
 * camera moves apart.
 */
#include "ui/MessagePopup.h"

#include "framework/QRNTools.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/widgets/InterfaceCamera.h"
#include "ui/BoardCameraLink.h"

namespace QRN::Common {

namespace {

// Empties a one-shot slot before its callback runs, so a second event finds nothing.
template <class F>
F Take(F& slot) {
    F taken = std::move(slot);
    // Needed after the move: a moved-from std::function is in an unspecified state, and the
    // handlers test the slot for emptiness.
    slot = nullptr;
    return taken;
}

void SetActive(Platform::Component* part, bool active) {
    if (part) part->Object().SetActive(active);
}

} // namespace

// ---- relays ----

template <class... Args>
void MessagePopup::Connect(Relay relay, Platform::Delegate<Args...>& event, void (MessagePopup::*handler)(Args...)) {
    // Drops the subscription left by an earlier show of the same kind, so that one press does not
    // reach the handler twice.
    Disconnect(relay);
    Platform::DelegateId id = event.Add(this, [this, handler](Args... args) { (this->*handler)(args...); });
    Platform::Ref<MessageButtonController> controller(_buttonController.Get());
    // The event is a member of the controller and is held by reference, so the captured Ref is
    // tested first: once the controller is gone, the event is gone with it and there is nothing to
    // remove.
    _relays[relay] = [controller, &event, id] {
        if (controller) event.Remove(id);
    };
}

void MessagePopup::Disconnect(Relay relay) {
    if (_relays[relay]) _relays[relay]();
    _relays[relay] = nullptr;
}

void MessagePopup::OnMessageProgress() {
    if (auto callback = Take(_progressCallback)) callback();
}

void MessagePopup::OnMessageResult(bool confirmed) {
    if (auto callback = Take(_decisionCallback)) callback(confirmed);
}

void MessagePopup::OnMultipleChoiceResult(int index) {
    // Tests the slot without emptying it, because a bad index must leave the question open for a
    // later valid answer.
    if (!_choiceSelectedCallback || !_items) return;
    // With 3 items, 0 to 2 pass; -1 and 3 are logged and dropped.
    if (index < 0 || index >= static_cast<int>(_items->size())) {
        QRNDebug::LogError("Choice index " + std::to_string(index) + " is outside the " + std::to_string(_items->size()) + " items", this);
        return;
    }
    // Points into the caller's vector, so it stays usable after _items is cleared.
    const MessageChoiceItem* item = &(*_items)[static_cast<size_t>(index)];
    // Cleared before the callback, which may itself show the next multiple choice and set _items
    // anew.
    _items = nullptr;
    Take(_choiceSelectedCallback)(item);
}

// Any MessageResult during a multiple choice counts as a cancel, whatever its bool says. The
// caller receives nullptr, not the cancelChoice item it passed in.
void MessagePopup::OnMultipleChoiceCancelled(bool) {
    _items = nullptr;
    if (auto callback = Take(_choiceSelectedCallback)) callback(nullptr);
}

void MessagePopup::OnNumberedChoiceResult(int index) {
    // The controller reports a position counted from zero: with min 2, index 3 is delivered as 5.
    if (auto callback = Take(_numberedChoiceCallback)) callback(index + _minNumber);
}

void MessagePopup::OnChallengeResult() {
    if (auto callback = Take(_challengeCallback)) callback();
}

void MessagePopup::OnChallengeValueChanged(int delta) {
    // Called in place rather than taken, since the counter may change many times before
    // OnChallengeResult ends the question.
    if (_challengeValueChangedCallback) _challengeValueChangedCallback(delta);
}

void MessagePopup::OnColorPickResult() {
    if (auto callback = Take(_colorPickCallback)) callback();
}

void MessagePopup::OnColorPickChanged(int index) {
    if (_colorPickChangedCallback) _colorPickChangedCallback(index);
}

// ---- shows ----

void MessagePopup::ShowNormalMessage(const LocalizationPacket& messageText, const PopupOptions& placement, bool fullscreenButtonEnabled,
                                     ProgressDelegate callbackProgress) {
    InitializePopup(messageText, placement);
    if (MessageButtonController* c = _buttonController.Get()) {
        Connect(kProgress, c->MessageProgress, &MessagePopup::OnMessageProgress);
        c->InitializeEmpty(fullscreenButtonEnabled);
    }
    // Stored after the controller is set up: when the popup was hidden before, an event raised
    // during the setup finds an empty slot and is not taken for an answer.
    _progressCallback = std::move(callbackProgress);
}

void MessagePopup::ShowConfirmCancelMessage(const LocalizationPacket& messageText, const LocalizationPacket& labelConfirm,
                                            const LocalizationPacket& labelCancel, const PopupOptions& placement,
                                            DecisionDelegate callbackDecision) {
    InitializePopup(messageText, placement);
    if (MessageButtonController* c = _buttonController.Get()) {
        Connect(kResult, c->MessageResult, &MessagePopup::OnMessageResult);
        c->InitializeConfirmCancel(labelConfirm, labelCancel);
    }
    _decisionCallback = std::move(callbackDecision);
}

void MessagePopup::ShowMultipleChoiceMessage(const LocalizationPacket& messageText, const PopupOptions& placement,
                                             const std::vector<MessageChoiceItem>* items, const MessageChoiceItem* cancelChoice,
                                             ChoiceSelectedDelegate callbackChoice, CanProceedDelegate callbackCanProceed) {
    InitializePopup(messageText, placement);
    if (MessageButtonController* c = _buttonController.Get()) {
        Connect(kChoice, c->MessageMultipleChoiceResult, &MessagePopup::OnMultipleChoiceResult);
        // Listens to the same controller event as the confirm/cancel question, but under its own
        // relay, so that here it ends as a cancelled choice.
        Connect(kChoiceCancelled, c->MessageResult, &MessagePopup::OnMultipleChoiceCancelled);
        c->InitializeMultipleChoice(items, cancelChoice, std::move(callbackCanProceed));
    }
    _items = items;
    _choiceSelectedCallback = std::move(callbackChoice);
}

void MessagePopup::ShowNumberedChoiceMessage(const LocalizationPacket& messageText, const PopupOptions& placement, int min, int max,
                                             NumberedChoiceDelegate callbackChoice) {
    InitializePopup(messageText, placement);
    if (MessageButtonController* c = _buttonController.Get()) {
        Connect(kNumbered, c->MessageMultipleChoiceResult, &MessagePopup::OnNumberedChoiceResult);
        c->InitializeNumberedChoice(min, max);
    }
    // Kept for OnNumberedChoiceResult, which turns the reported index back into a number.
    _minNumber = min;
    _numberedChoiceCallback = std::move(callbackChoice);
}

void MessagePopup::ShowPlayerSelectMessage(const LocalizationPacket& messageText, const PopupOptions& placement,
                                           CanProceedDelegate canProceedCallback, DecisionDelegate decisionCallback, bool canCancel) {
    InitializePopup(messageText, placement);
    if (MessageButtonController* c = _buttonController.Get()) {
        c->InitializePlayerSelect(std::move(canProceedCallback), canCancel);
        Connect(kResult, c->MessageResult, &MessagePopup::OnMessageResult);
    }
    _decisionCallback = std::move(decisionCallback);
}

void MessagePopup::ShowChallengeMessage(const LocalizationPacket& messageText, const PopupOptions& placement, ProgressDelegate callbackChallenge,
                                        ChallengeValueChangedDelegate callbackValueChanged, int startValue) {
    InitializePopup(messageText, placement);
    if (MessageButtonController* c = _buttonController.Get()) {
        Connect(kChallenge, c->MessageChallengeResult, &MessagePopup::OnChallengeResult);
        Connect(kChallengeChanged, c->MessageChallengeValueChanged, &MessagePopup::OnChallengeValueChanged);
        c->InitializeChallenge(startValue);
    }
    _challengeCallback = std::move(callbackChallenge);
    _challengeValueChangedCallback = std::move(callbackValueChanged);
}

void MessagePopup::ShowColorPickMessage(const LocalizationPacket& messageText, const PopupOptions& placement,
                                        const std::vector<Platform::Color>* colors, ProgressDelegate callbackColor,
                                        ColorPickChangedDelegate callbackColorChanged) {
    InitializePopup(messageText, placement);
    if (MessageButtonController* c = _buttonController.Get()) {
        Connect(kColor, c->MessageColorPickResult, &MessagePopup::OnColorPickResult);
        Connect(kColorChanged, c->MessageColorPickChanged, &MessagePopup::OnColorPickChanged);
        c->InitializeColorPick(colors);
    }
    _colorPickCallback = std::move(callbackColor);
    _colorPickChangedCallback = std::move(callbackColorChanged);
}

void MessagePopup::ShowAllyRouletteMessage(const LocalizationPacket& messageText, const PopupOptions& placement, bool noRoulette,
                                           ProgressDelegate callbackProgress) {
    InitializePopup(messageText, placement);
    // The view is cleared on each request because it is reused; FinishHide switches it off again.
    if (KX::KX_AllyRoulette* roulette = AllyRoulette.Get()) {
        roulette->Object().SetActive(true);
        roulette->Reset();
    }
    if (MessageButtonController* c = _buttonController.Get()) {
        Connect(kProgress, c->MessageProgress, &MessagePopup::OnMessageProgress);
        c->InitializeAllyRandomizer(noRoulette);
    }
    _progressCallback = std::move(callbackProgress);
}

// ---- layout ----

void MessagePopup::InitializePopup(const LocalizationPacket& text, const PopupOptions& placement) {
    // The text goes in before InitializePorthole, which chooses pivot and offset from the label's
    // height.
    if (_localizedText) _localizedText->UpdateLocalization(&text);
    InitializePorthole(placement);
    // Copied because the layout coroutine reads it after this call has returned.
    _placement = placement;
    if (Platform::TweenAlpha* tween = _tweenAlpha.Get()) {
        // Holds the fade at its start, and disabled, until OnCameraMoveFinished plays it; the
        // popup is already active while its layout waits.
        tween->SetFactor(0.0f);
        tween->Sample(0.0f);
        tween->SetEnabled(false);
    }
    // Tells a fade-out still in progress that the popup is wanted again, so CoroutineHide will not
    // deactivate it.
    _hiding = false;
    Object().SetActive(true);
    // A new request lays itself out anew; the earlier one's fade-in never comes.
    if (_layout.IsRunning()) StopCoroutine(_layout);
    // Makes camera callbacks of earlier requests stale before the new layout receives its number.
    ++_showSerial;
    _layoutWaiting = true;
    _layout = StartCoroutine(CoroutineLayoutText(_showSerial));
}

void MessagePopup::InitializePorthole(const PopupOptions& options) {
    using Pivot = PopupOptions::PopupCenterOn;
    // All three pictures start hidden because the popup is reused; what an earlier request showed
    // must not remain.
    SetActive(_spriteIconInside.Get(), false);
    SetActive(_spriteIconOutside.Get(), false);
    SetActive(_spriteMessageImage.Get(), false);
    if (Platform::TextureWidget* image = _spriteMessageImage.Get(); image && options.NodeSprite()) {
        const Platform::Sprite& sprite = *options.NodeSprite();
        image->SetTexture(sprite.texture);
        // Guards the divisions below; without a usable size the UV rectangle stays as it was.
        if (sprite.texture && sprite.texture->width > 0 && sprite.texture->height > 0) {
            const float w = static_cast<float>(sprite.texture->width), h = static_cast<float>(sprite.texture->height);
            // Converts pixels to fractions of the texture: a rect of (64, 0, 128, 128) on a 256 by
            // 256 texture becomes (0.25, 0, 0.5, 0.5).
            image->SetUvRect({sprite.rect.x / w, sprite.rect.y / h, sprite.rect.z / w, sprite.rect.w / h});
        }
        image->Object().SetActive(true);
    }
    float offset = 0.0f;
    Platform::Label* label = _localizedText ? _localizedText->GetComponent<Platform::Label>() : nullptr;
    if (label) {
        glm::vec3 position = label->GetTransform().LocalPosition();
        const int minHeight = label->MinHeight();
        // Only a label taller than its minimum is pinned to an edge. With a minimum of 80 the
        // offset is -40 for Bottom and +40 for Top, so the default places become y -240 and y 340.
        if (label->Height() > minHeight) {
            if (options.Pivot() == Pivot::Bottom) {
                label->SetRawPivot(Platform::Pivot::Bottom);
                offset = -0.5f * static_cast<float>(minHeight);
            } else if (options.Pivot() == Pivot::Top) {
                label->SetRawPivot(Platform::Pivot::Top);
                offset = 0.5f * static_cast<float>(minHeight);
                position.y = 0.0f;
            }
        } else {
            label->SetRawPivot(Platform::Pivot::Center);
        }
        const bool porthole = options.Pivot() == Pivot::Porthole;
        // Width and x are written for every pivot, since the previous request may have left the
        // other pair.
        label->SetWidth(porthole ? 392 : 500);
        position.x = porthole ? 60.0f : 0.0f;
        label->SetAlignment(Platform::TextAlignment::Center);
        label->GetTransform().SetLocalPosition(position);
    }
    glm::vec3 place = LocalPositionCenter;
    // A popup tied to a world position stays at the centre whatever its pivot, as do the pivots
    // other than Top and Bottom; the camera moves instead.
    if (!options.UseWorldPosition()) {
        if (options.Pivot() == Pivot::Top) place = LocalPositionTop + glm::vec3(0.0f, offset, 0.0f);
        if (options.Pivot() == Pivot::Bottom) place = LocalPositionBottom + glm::vec3(0.0f, offset, 0.0f);
    }
    GetTransform().SetLocalPosition(place);
}

Platform::Routine MessagePopup::CoroutineLayoutText(int showSerial) {
    co_await Platform::WaitSeconds{kLayoutDelay};
    // From here on the layout counts as done, and OnEnable no longer restarts it.
    _layoutWaiting = false;
    if (Platform::Widget* background = _background.Get()) background->UpdateAnchors();
    if (!_placement.UseWorldPosition()) {
        OnCameraMoveFinished();
        co_return;
    }
    AnchorToBoard(showSerial);
}

void MessagePopup::AnchorToBoard(int showSerial) {
    IBoardCamera* board = BoardCameraLink::Current();
    Platform::Camera* world = Platform::Camera::Main();
    Platform::InterfaceCamera* ui = Platform::InterfaceCamera::FindCameraForLayer(Object().Layer());
    const bool porthole = _placement.Pivot() == PopupOptions::PopupCenterOn::Porthole;
    Platform::Widget* icon = porthole ? _spriteIconInside.Get() : _spriteIconOutside.Get();
    if (!board || !world || !ui || !icon) {
        // Nothing to move: show the popup where it is rather than never.
        OnCameraMoveFinished();
        return;
    }
    Platform::SceneObject* reference = Object().Parent() ? Object().Parent() : ObjectPtr();
    // The offset from icon to reference in viewport units. Focusing the board camera on a point
    // this far from the spot leaves the spot where the icon is, relative to the reference.
    const glm::vec3 d = ui->WorldToViewport(reference->GetTransform().Position()) - ui->WorldToViewport(icon->GetTransform().Position());
    const glm::vec3 spot = _placement.WorldPosition();
    // First estimate, measured with the current view. With the spot at (0.7, 0.5) and d (0.1,
    // -0.1), it is the world point seen at (0.8, 0.4).
    const glm::vec3 trial = world->ViewportToWorldPoint(world->WorldToViewportPoint(spot) + d);
    const glm::vec3 focus = board->FocalPointPosition();
    const float zoom = board->ZoomPercentage();
    // The same viewport offset covers a different world distance at another zoom, so the camera
    // jumps to the estimate at the final zoom and the target is measured again there.
    board->SnapCameraTo(trial, kAnchorZoom);
    const glm::vec3 target = world->ViewportToWorldPoint(world->WorldToViewportPoint(spot) + d);
    // Puts the view back before the visible move, which must start from where the players were
    // looking. Nothing suspends between the two snaps.
    board->SnapCameraTo(focus, zoom);
    Platform::Ref<MessagePopup> self(this);
    board->MoveCameraTo(target, kCameraMoveTime, kAnchorZoom, [self, showSerial] {
        MessagePopup* popup = self.Get();
        // If the move began with serial 4 and a Hide or a new show has since made it 5, the
        // callback is ignored; otherwise it would reactivate a hidden popup.
        if (popup && popup->_showSerial == showSerial) popup->OnCameraMoveFinished();
    });
}

void MessagePopup::OnCameraMoveFinished() {
    if (Platform::TweenAlpha* tween = _tweenAlpha.Get()) {
        tween->SetEnabled(true);
        // Rewinds first, so the fade-in runs in full from its start.
        tween->ResetToBeginning();
        tween->PlayForward();
    }
    Object().SetActive(true);
}

// ---- hide ----

void MessagePopup::ClearCallbacks() {
    _decisionCallback = nullptr;
    _numberedChoiceCallback = nullptr;
    _choiceSelectedCallback = nullptr;
    _challengeValueChangedCallback = nullptr;
    _colorPickChangedCallback = nullptr;
    _challengeCallback = nullptr;
    _colorPickCallback = nullptr;
    _progressCallback = nullptr;
    // With the relays gone, controller events no longer reach this popup. _items may keep its
    // pointer: OnMultipleChoiceResult tests the emptied callback before reading it.
    for (int r = 0; r < kRelayCount; ++r) Disconnect(static_cast<Relay>(r));
    if (MessageButtonController* c = _buttonController.Get()) c->Unregister();
}

void MessagePopup::Hide(bool tween, std::function<void()> finishedCallback) {
    ClearCallbacks();
    ++_showSerial;
    // Keeps OnEnable from restarting a layout whose request has been withdrawn.
    _layoutWaiting = false;
    if (_layout.IsRunning()) StopCoroutine(_layout);
    if (finishedCallback) _hideCallbacks.push_back(std::move(finishedCallback));
    // An inactive popup skips the fade even when tween is true.
    if (tween && Object().ActiveInHierarchy()) {
        // Set before the coroutine starts, because without a tween it goes straight to its test of
        // this flag.
        _hiding = true;
        // A second Hide during a fade joins it: its callback is queued and both run when that one
        // fade ends.
        if (!_hideRoutine.IsRunning()) _hideRoutine = StartCoroutine(CoroutineHide());
        return;
    }
    FinishHide();
}

Platform::Routine MessagePopup::CoroutineHide() {
    if (Platform::TweenAlpha* tween = _tweenAlpha.Get()) {
        // A hide that arrives before the layout is done finds the tween still disabled by
        // InitializePopup.
        tween->SetEnabled(true);
        co_await QRNTools::CoroutinePlay(tween, false);
    }
    // A request shown during the fade keeps the popup; the hide's callers still go on.
    if (_hiding)
        FinishHide();
    else
        CallHideCallbacks();
}

void MessagePopup::FinishHide() {
    _hiding = false;
    SetActive(AllyRoulette.Get(), false);
    if (MessageButtonController* c = _buttonController.Get()) c->HideAll();
    // Keeps OnDisable from running the finished callbacks while the deactivation is still under
    // way.
    _deactivating = true;
    Object().SetActive(false);
    _deactivating = false;
    // Comes last, so a callback that shows the next message is not switched off by the rest of
    // this method.
    CallHideCallbacks();
}

void MessagePopup::CallHideCallbacks() {
    // Walks a separate list, so a callback that calls Hide again can queue into _hideCallbacks
    // without disturbing the loop.
    std::vector<std::function<void()>> callbacks = std::move(_hideCallbacks);
    _hideCallbacks.clear();
    for (auto& callback : callbacks) callback();
}

void MessagePopup::OnEnable() {
    // Begins the whole wait again under the current serial, as the request itself has not changed.
    if (_layoutWaiting && !_layout.IsRunning()) _layout = StartCoroutine(CoroutineLayoutText(_showSerial));
}

void MessagePopup::OnDisable() {
    // Destroyed with its scene: nobody waits any more.
    if (_deactivating || IsDestroyed()) return;
    // A fade cut off from outside still ends in the hidden state. Without one, callbacks may
    // remain from a hide overtaken by a new show, and they are run here.
    if (_hiding)
        FinishHide();
    else
        CallHideCallbacks();
}

void MessagePopup::OnDestroy() {
    // Removes the handlers that captured this popup, so a controller that outlives it does not
    // call into a destroyed object. Queued finished callbacks are not run.
    ClearCallbacks();
    _items = nullptr;
}

} // namespace QRN::Common
