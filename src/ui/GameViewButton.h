#pragma once
// The app's button: a click event raised after the soft click sound, and setters for its look.
// The parts it drives are looked up on its object when it is made (or on the first setter).

#include <string>

#include "platform/base/Delegate.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/SpriteWidget.h"
#include "ui/PacketTypes.h"

namespace QRN::Common {

class GameViewButton : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.GameViewButton")
public:
    using ClickedDelegate = Platform::Delegate<GameViewButton* /*button*/>;
    ClickedDelegate Clicked;

    void Initialize();
    // Hooks OnButtonClicked as the toolkit button's only click callback.
    void Register();
    // Empties the toolkit button's click list (every callback in it).
    void Unregister();
    // Without a Clicked handler nothing happens, not even the sound.
    void OnButtonClicked();

    void SetEnabled(bool isEnabled);
    // Untweened: shows or hides the button's object. The button has no tween of its own, so a
    // tweened change leaves it as it is.
    void SetVisible(bool isVisible, bool tween);
    // Default, hover and pressed colours; the disabled colour stays.
    void SetColor(const Platform::Color& color);
    void SetSprite(const std::string& spriteName);
    void SetLabel(const std::string& labelText);
    void SetLocalization(const LocalizationPacket& labelLocalization);

    Platform::Button* ToolkitButton() const { return _button.Get(); }
    Platform::Label* PlainLabel() const { return _label.Get(); }


protected:
    void Awake() override { Initialize(); }
    void Start() override { Register(); }
    void OnDestroy() override { Unregister(); }

private:
    void EnsureInitialized() {
        if (!_initialized) Initialize();
    }
    Platform::Ref<Platform::Button> _button;
    Platform::Ref<UILocalizationPacket> _localizedButtonText;
    Platform::Ref<Platform::SpriteWidget> _sprite;
    Platform::Ref<Platform::Label> _label;
    bool _initialized = false;
};

} // namespace QRN::Common
