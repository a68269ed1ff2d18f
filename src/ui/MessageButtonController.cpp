/*
 * Runs a popup's buttons through one request at a time. A set-up method hides everything, shows
 * and hooks what its mode needs, and starts the input delay. Clicks count only while input is on
 * and the popup is on top, and a deciding click closes the request before raising its event, so a
 * listener can set up the next request from inside that event. Register removes all hooks and the
 * CanProceed gate, so a set-up that calls it must add its own hooks and gate afterwards.
 */
#include "ui/MessageButtonController.h"

#include <algorithm>
#include <cctype>

#include "content/KX_EnemyGroupModel.h"
#include "framework/QRNDebug.h"
#include "platform/object/SceneObject.h"
#include "ingame/KX_UI_Game.h"
#include "ui/MessagePopup.h"

namespace QRN::Common {

namespace {

// The position of a button in the list, or -1. A null button matches nothing, not even an empty
// slot.
int IndexIn(const std::vector<Platform::Ref<GameViewButton>>& buttons, const GameViewButton* button) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (button && buttons[i].Get() == button) return static_cast<int>(i);
    return -1;
}

} // namespace

// The popup is looked up once, here. With none above the controller the reference stays empty, and
// IsPopupOnTop then answers true.
void MessageButtonController::Awake() {
    Register();
    _popupParent.Reset(GetComponentInParent<MessagePopup>());
}

// ---- hooks ----

void MessageButtonController::Hook(GameViewButton* button, Handler handler) {
    // One handler per button: a new hook replaces the controller's earlier one there.
    if (button) button->Clicked.AddOnce(this, [this, handler](GameViewButton* clicked) { (this->*handler)(clicked); });
}

// Removes whatever this controller added to the button's click event, whichever handler it was.
// Hooks of other owners stay.
void MessageButtonController::Unhook(GameViewButton* button) {
    if (button) button->Clicked.RemoveOwnedBy(this);
}

// Unregister relies on this list, so a new button that gets a hook must be added here, or its
// handler outlives the request. Entries may be null for buttons that are not configured.
std::vector<GameViewButton*> MessageButtonController::AllButtons() const {
    std::vector<GameViewButton*> all = {_buttonCancel.Get(),          _buttonConfirm.Get(),   _buttonNext.Get(),
                                        _buttonNextRight.Get(),       _buttonIncrease.Get(),  _buttonDecrease.Get(),
                                        _buttonConfirmChallenge.Get(), _buttonCancelMultipleChoice.Get(), _buttonConfirmColorPick.Get()};
    for (const auto* list : {&_linkedButtons, &_colorButtons})
        for (const auto& b : *list) all.push_back(b.Get());
    return all;
}

// Starts from a clean slate, then hooks the two buttons with a fixed handler. The other buttons
// are hooked by the set-up that shows them.
void MessageButtonController::Register() {
    Unregister();
    Hook(_buttonCancel.Get(), &MessageButtonController::OnCancelClicked);
    Hook(_buttonConfirm.Get(), &MessageButtonController::OnConfirmClicked);
}

void MessageButtonController::Unregister() {
    for (GameViewButton* button : AllButtons()) Unhook(button);
    // The gate belongs to one request. Left in place, it could block the clicks of the next one.
    CanProceed = nullptr;
}

// ---- looks ----

void MessageButtonController::SetVisible(GameViewButton* button, bool visible) {
    // The second argument is the tween flag: set-ups switch buttons at once, without an animation.
    if (button) button->SetVisible(visible, false);
}

void MessageButtonController::SetVisible(Platform::Component* part, bool visible) {
    if (part) part->Object().SetActive(visible);
}

void MessageButtonController::HideAll() {
    SetVisible(_buttonCancel.Get(), false);
    SetVisible(_buttonConfirm.Get(), false);
    SetNextButtonVisibility(false, false);
    SetRightNextButtonVisibility(false, false);
    // The choice and colour buttons also lose their handlers here, because a set-up hooks only as
    // many of them as it has entries to show.
    for (auto& b : _linkedButtons) {
        Unhook(b.Get());
        SetVisible(b.Get(), false);
    }
    for (GameViewButton* b : {_buttonCancelMultipleChoice.Get(), _buttonIncrease.Get(), _buttonDecrease.Get(), _buttonConfirmChallenge.Get()})
        SetVisible(b, false);
    SetVisible(_spriteChallengeValue.Get(), false);
    SetVisible(_labelChallengeValue.Get(), false);
    SetVisible(_spriteContinueFrame.Get(), false);
    SetVisible(_buttonConfirmColorPick.Get(), false);
    for (auto& b : _colorButtons) {
        Unhook(b.Get());
        SetVisible(b.Get(), false);
    }
    SetVisible(_selectedColorPick.Get(), false);
}

void MessageButtonController::SetNextButtonVisibility(bool isVisible, bool tween) {
    if (_buttonNext) _buttonNext->SetVisible(isVisible, tween);
}

void MessageButtonController::SetRightNextButtonVisibility(bool isVisible, bool tween) {
    if (_buttonNextRight) _buttonNextRight->SetVisible(isVisible, tween);
}

void MessageButtonController::ShowChoiceGrid(Platform::Grid* grid) {
    if (!grid) return;
    grid->Object().SetActive(true);
    grid->Reposition();
}

void MessageButtonController::ShowSum() {
    if (_labelChallengeValue) _labelChallengeValue->SetText(std::to_string(_sum));
}

// Makes the marker a child of the button at its origin, so it moves along with the button when the
// grid is laid out.
void MessageButtonController::PlaceMarkerOn(GameViewButton* button) {
    Platform::Widget* marker = _selectedColorPick.Get();
    if (!marker || !button) return;
    marker->Object().SetParent(button->ObjectPtr(), false);
    marker->GetTransform().SetLocalPosition(glm::vec3(0.0f));
}

// Builds "group_" plus the colour's name in lower case: a name "Red" would give "group_red". The
// cast to unsigned char matters because tolower is undefined for negative values.
std::string MessageButtonController::ColorSpriteName(const Platform::Color& color) {
    const char* name = KX::KX_EnemyGroupModel::ColorName(color);
    if (!name) return "";
    std::string sprite = std::string("group_") + name;
    std::transform(sprite.begin(), sprite.end(), sprite.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return sprite;
}

// ---- set-ups ----

void MessageButtonController::InitializeEmpty(bool fullscreenButtonEnabled) {
    // The next button is hooked either way; the flag decides only whether the button and its frame
    // are shown.
    HideAll();
    Register();
    if (GameViewButton* next = _buttonNext.Get()) {
        next->Object().SetActive(true);
        Hook(next, &MessageButtonController::OnNextClicked);
    }
    SetVisible(_spriteContinueFrame.Get(), fullscreenButtonEnabled);
    SetNextButtonVisibility(fullscreenButtonEnabled, false);
    StartInputDelay(InputDelay);
}

// Register has already hooked both buttons, so only labels and visibility are set here. The answer
// arrives through MessageResult, true for confirm and false for cancel.
void MessageButtonController::InitializeConfirmCancel(const LocalizationPacket& labelConfirm, const LocalizationPacket& labelCancel) {
    HideAll();
    Register();
    if (GameViewButton* confirm = _buttonConfirm.Get()) {
        confirm->SetLocalization(labelConfirm);
        SetVisible(confirm, true);
    }
    if (GameViewButton* cancel = _buttonCancel.Get()) {
        cancel->SetLocalization(labelCancel);
        SetVisible(cancel, true);
    }
    StartInputDelay(InputDelay);
}

void MessageButtonController::InitializePlayerSelect(CanProceedDelegate canProceedCallback, bool canCancel) {
    HideAll();
    Register();
    // Must follow Register, which empties the gate. A null callback means confirm is not held
    // back.
    CanProceed = std::move(canProceedCallback);
    if (GameViewButton* confirm = _buttonConfirm.Get()) {
        confirm->SetLocalization(LocalizationPacket{"UI_CONTINUE"});
        SetVisible(confirm, true);
    }
    if (GameViewButton* cancel = _buttonCancel.Get()) {
        cancel->SetLocalization(LocalizationPacket{"UI_CANCEL"});
        // The cancel button keeps its hook from Register even when canCancel is false; it is
        // merely not shown.
        SetVisible(cancel, canCancel);
    }
    StartInputDelay(InputDelay);
}

void MessageButtonController::InitializeMultipleChoice(const std::vector<MessageChoiceItem>* items, const MessageChoiceItem* cancelChoice,
                                                       CanProceedDelegate canProceedCallback) {
    // Returns before HideAll, so a call without items or choice buttons leaves the current request
    // as it was.
    if (!items || _linkedButtons.empty()) return;
    HideAll();
    Register();
    CanProceed = std::move(canProceedCallback);
    // Button i stands for item i, and a missing button skips its item without shifting the later
    // ones, so the clicked index is also the item index. Items beyond the number of buttons are
    // not shown.
    for (size_t i = 0; i < _linkedButtons.size() && i < items->size(); ++i) {
        GameViewButton* button = _linkedButtons[i].Get();
        if (!button) continue;
        Hook(button, &MessageButtonController::OnMultipleChoiceClicked);
        button->SetLocalization((*items)[i].Localization);
        // A choice with an unmet requirement is still shown, but disabled.
        button->SetEnabled((*items)[i].HasMetRequirement());
        SetVisible(button, true);
    }
    if (GameViewButton* cancel = _buttonCancelMultipleChoice.Get()) {
        // The cancel button appears only for a cancel choice that carries an Event. Its click
        // takes the ordinary cancel path and so raises MessageResult with false, not a choice
        // index.
        if (cancelChoice && cancelChoice->Event) {
            cancel->SetLocalization(cancelChoice->Localization);
            cancel->SetEnabled(cancelChoice->HasMetRequirement());
            Hook(cancel, &MessageButtonController::OnCancelClicked);
            SetVisible(cancel, true);
        } else {
            SetVisible(cancel, false);
        }
    }
    ShowChoiceGrid(_gridMultipleChoice.Get());
    StartInputDelay(InputDelay);
}

void MessageButtonController::InitializeNumberedChoice(int min, int max) {
    if (_linkedButtons.empty()) return;
    HideAll();
    // Computed in long long so that extreme bounds cannot overflow int. With min 3 and max 5 the
    // count is 3 and the labels are 3, 4 and 5; a max below min shows no buttons.
    long long count = static_cast<long long>(max) - min + 1;
    for (size_t i = 0; static_cast<long long>(i) < count && i < _linkedButtons.size(); ++i) {
        GameViewButton* button = _linkedButtons[i].Get();
        if (!button) continue;
        // The event reports the button's index, not its number: with min 3, a click on "5" sends
        // 2, and the listener has to add min back.
        Hook(button, &MessageButtonController::OnMultipleChoiceClicked);
        button->SetLabel(std::to_string(static_cast<long long>(min) + static_cast<long long>(i)));
        button->SetEnabled(true);
        SetVisible(button, true);
    }
    ShowChoiceGrid(_gridMultipleChoice.Get());
    StartInputDelay(InputDelay);
}

void MessageButtonController::InitializeChallenge(int startValue) {
    if (_linkedButtons.empty()) return;
    HideAll();
    Register();
    Hook(_buttonConfirmChallenge.Get(), &MessageButtonController::OnChallengeResultClicked);
    Hook(_buttonIncrease.Get(), &MessageButtonController::OnIncreaseClicked);
    Hook(_buttonDecrease.Get(), &MessageButtonController::OnDecreaseClicked);
    for (GameViewButton* b : {_buttonConfirmChallenge.Get(), _buttonIncrease.Get(), _buttonDecrease.Get()}) SetVisible(b, true);
    SetVisible(_spriteChallengeValue.Get(), true);
    // Clamped before it is shown: a start value of 120 becomes 99 and -4 becomes 0. No change
    // event is raised for the start value, so the listener has to begin from the same number.
    _sum = std::clamp(startValue, 0, kMaxSum);
    SetVisible(_labelChallengeValue.Get(), true);
    ShowSum();
    StartInputDelay(InputDelay);
}

void MessageButtonController::InitializeColorPick(const std::vector<Platform::Color>* colors) {
    if (!colors || _colorButtons.empty()) return;
    HideAll();
    if (GameViewButton* confirm = _buttonConfirmColorPick.Get()) {
        Hook(confirm, &MessageButtonController::OnColorResultClicked);
        SetVisible(confirm, true);
    }
    ShowChoiceGrid(_gridColorPick.Get());
    // Button i offers colour i, and buttons beyond the list stay hidden from HideAll.
    for (size_t i = 0; i < _colorButtons.size() && i < colors->size(); ++i) {
        GameViewButton* button = _colorButtons[i].Get();
        if (!button) continue;
        Hook(button, &MessageButtonController::OnColorClicked);
        SetVisible(button, true);
        button->SetSprite(ColorSpriteName((*colors)[i]));
    }
    SetVisible(_selectedColorPick.Get(), true);
    // The first colour starts out marked, but no MessageColorPickChanged is raised for it. A
    // listener must take index 0 as the choice until another colour is clicked.
    PlaceMarkerOn(_colorButtons.front().Get());
    StartInputDelay(InputDelay);
}

void MessageButtonController::InitializeAllyRandomizer(bool noRoulette) {
    HideAll();
    Register();
    if (GameViewButton* next = _buttonNextRight.Get()) {
        next->Object().SetActive(true);
        Hook(next, &MessageButtonController::OnNextClicked);
    }
    SetRightNextButtonVisibility(true, false);
    // With the roulette, input stays off for 3.5 seconds instead of 2.
    StartInputDelay(noRoulette ? kAllyDelay : kAllyRouletteDelay);
}

// ---- input delay ----

void MessageButtonController::StartInputDelay(float delay) {
    // Activation comes first because it can run OnEnable, which may resume an older delay;
    // StopInputDelay below then discards that one before the new delay starts.
    Object().SetActive(true);
    if (delay == -1.0f) delay = InputDelay;
    StopInputDelay();
    if (delay > 0) {
        _pendingDelay = delay;
        _inputDelay = StartCoroutine(CoroutineWaitForDelay(delay));
        return;
    }
    _inputEnabled = true;
}

// Clears _pendingDelay too, or OnEnable would bring the stopped delay back. It leaves
// _inputEnabled alone, so the caller decides whether clicks count.
void MessageButtonController::StopInputDelay() {
    if (_inputDelay.IsRunning()) StopCoroutine(_inputDelay);
    _inputDelay = {};
    _pendingDelay = 0.0f;
}

void MessageButtonController::OnEnable() {
    // A pending delay without a running routine was cut off midway. It starts over at its full
    // length, not with the time that was left.
    if (_pendingDelay > 0 && !_inputDelay.IsRunning()) _inputDelay = StartCoroutine(CoroutineWaitForDelay(_pendingDelay));
}

Platform::Routine MessageButtonController::CoroutineWaitForDelay(float delay) {
    _inputEnabled = false;
    co_await Platform::WaitSeconds{delay};
    _inputEnabled = true;
    // Reset only after the wait, so a value above 0 tells OnEnable that the delay never finished.
    _pendingDelay = 0.0f;
}

bool MessageButtonController::IsPopupOnTop() const {
    if (!_popupParent) return true;
    // Without the interface hub (a popup on its own) every popup is on top.
    KX::KX_UI_Game* hub = KX::KX_UI_Game::Existing();
    return hub ? hub->IsTopMessagePopup(_popupParent.Get()) : true;
}

// ---- clicks ----

void MessageButtonController::CloseRequest() {
    // Input goes off before the event, so a second click cannot answer the same request. Callers
    // raise their event last; closing after it would wipe out a request set up by the listener.
    _inputEnabled = false;
    StopInputDelay();
    Unregister();
}

// Handles both _buttonNext and _buttonNextRight.
void MessageButtonController::OnNextClicked(GameViewButton*) {
    if (!Gate()) return;
    CloseRequest();
    // Hidden before the event, so that a listener which shows the button for the next message is
    // not undone.
    SetNextButtonVisibility(false, true);
    MessageProgress.Invoke();
}

void MessageButtonController::OnConfirmClicked(GameViewButton*) {
    if (!Gate()) return;
    // A refusal leaves the request open with its hooks and input intact, so the player can change
    // the selection and confirm again.
    if (CanProceed && !CanProceed()) return;
    CloseRequest();
    MessageResult.Invoke(true);
}

// Cancelling does not ask CanProceed, so a gate that refuses cannot trap the player in the popup.
void MessageButtonController::OnCancelClicked(GameViewButton*) {
    if (!Gate()) return;
    CloseRequest();
    MessageResult.Invoke(false);
}

void MessageButtonController::OnMultipleChoiceClicked(GameViewButton* button) {
    if (!_inputEnabled) return;
    if (CanProceed && !CanProceed()) return;
    if (!IsPopupOnTop()) return;
    CloseRequest();
    // Closing the request removes hooks but keeps the button list, so the index can still be found
    // here.
    int index = IndexIn(_linkedButtons, button);
    if (index < 0) {
        QRNDebug::LogError("Unable to find clicked button", this);
        return;
    }
    MessageMultipleChoiceResult.Invoke(index);
}

void MessageButtonController::OnChallengeResultClicked(GameViewButton*) {
    if (!Gate()) return;
    CloseRequest();
    // The event carries no value. The listener uses the total it has kept from the change events.
    MessageChallengeResult.Invoke();
}

void MessageButtonController::OnIncreaseClicked(GameViewButton*) {
    if (!Gate()) return;
    // The event comes before the clamp: the listener keeps and clamps its own total.
    MessageChallengeValueChanged.Invoke(+1);
    // At 99 another press still raises +1, while the counter stays at 99.
    _sum = std::min(_sum + 1, kMaxSum);
    ShowSum();
}

void MessageButtonController::OnDecreaseClicked(GameViewButton*) {
    if (!Gate()) return;
    MessageChallengeValueChanged.Invoke(-1);
    // The counter stops at 0, though the event has already reported -1.
    _sum = std::max(_sum - 1, 0);
    ShowSum();
}

void MessageButtonController::OnColorClicked(GameViewButton* button) {
    if (!Gate()) return;
    int index = IndexIn(_colorButtons, button);
    if (index < 0) {
        QRNDebug::LogError("Unable to find clicked color button", this);
        return;
    }
    // Picking a colour only moves the marker and reports the index. The request stays open until
    // the colour confirm button is clicked.
    PlaceMarkerOn(button);
    MessageColorPickChanged.Invoke(index);
}

void MessageButtonController::OnColorResultClicked(GameViewButton*) {
    if (!Gate()) return;
    CloseRequest();
    // Carries no index: the last one reported by MessageColorPickChanged stands, or the first
    // colour if none was clicked.
    MessageColorPickResult.Invoke();
}

} // namespace QRN::Common
