/*
 * Passes a toolkit button's clicks on through Clicked and pushes changes of look to the parts
 * cached by Initialize. Awake caches the parts, Start hooks the click and OnDestroy empties the
 * click list. Setters that need a part call EnsureInitialized first and skip a part that wasn't
 * found.
 */
#include "ui/GameViewButton.h"

#include "ingame/KX_AudioExtension.h"
#include "platform/object/SceneObject.h"

namespace QRN::Common {

void GameViewButton::Initialize() {
    _button.Reset(GetComponent<Platform::Button>());
    _localizedButtonText.Reset(GetComponentInChildren<UILocalizationPacket>(true));
    _sprite.Reset(GetComponent<Platform::SpriteWidget>());
    _label.Reset(GetComponentInChildren<Platform::Label>(false));
    // Set even when a part is missing, so EnsureInitialized doesn't repeat the search on later
    // calls.
    _initialized = true;
}

void GameViewButton::Register() {
    EnsureInitialized();
    // Emptying the list first means that repeated calls still leave one callback, so one click
    // raises Clicked once.
    Unregister();
    if (!_button) return;
    _button->onClick.Add(this, [this] { OnButtonClicked(); });
}

void GameViewButton::Unregister() {
    if (_button) _button->onClick.Clear();
}

void GameViewButton::OnButtonClicked() {
    if (!Clicked.HasListeners()) return;
    KX::KX_AudioExtension::PlaySoftClickSound();
    Clicked.Invoke(this);
}

void GameViewButton::SetEnabled(bool isEnabled) {
    // Setters run on hidden buttons before their first frame too.
    EnsureInitialized();
    // Runs before the button check, so the component itself is switched even when there is no
    // toolkit button.
    Component::SetEnabled(isEnabled);
    Platform::Button* button = _button.Get();
    if (!button) return;
    button->SetButtonEnabled(isEnabled);
    // The tinted label is the one on the localized text's own object, which is looked up
    // separately from _label; without localized text no label is recoloured.
    UILocalizationPacket* text = _localizedButtonText.Get();
    if (Platform::Label* label = text ? text->GetComponent<Platform::Label>() : nullptr)
        label->SetColor(button->StateColor(isEnabled ? Platform::ButtonState::Normal : Platform::ButtonState::Disabled));
}

void GameViewButton::SetVisible(bool isVisible, bool tween) {
    if (!tween) Object().SetActive(isVisible);
}

void GameViewButton::SetColor(const Platform::Color& color) {
    EnsureInitialized();
    Platform::Button* button = _button.Get();
    if (!button) return;
    button->SetStateColor(Platform::ButtonState::Normal, color);
    button->SetStateColor(Platform::ButtonState::Hover, color);
    button->SetStateColor(Platform::ButtonState::Pressed, color);
}

void GameViewButton::SetSprite(const std::string& spriteName) {
    EnsureInitialized();
    if (_sprite) _sprite->SetSpriteName(spriteName);
    if (_button) _button->SetNormalSprite(spriteName);
}

void GameViewButton::SetLabel(const std::string& labelText) {
    EnsureInitialized();
    if (_label) _label->SetText(labelText);
}

void GameViewButton::SetLocalization(const LocalizationPacket& labelLocalization) {
    EnsureInitialized();
    if (_localizedButtonText) _localizedButtonText->UpdateLocalization(&labelLocalization);
}

} // namespace QRN::Common
