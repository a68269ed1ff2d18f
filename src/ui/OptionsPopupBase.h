#pragma once
// A popup that binds an array of models to a fixed set of answer buttons and reports the model
// whose button was clicked. A click hides the popup and unhooks the buttons before the answer is
// handed on, so one question yields at most one answer. No input delay, no on-top test. The
// models stay the caller's: they must live until the answer or the Hide.

#include <vector>

#include "framework/QRNDebug.h"
#include "ui/PacketTypes.h"
#include "ui/GameViewButton.h"

namespace QRN::Common {

template <class T>
class OptionsPopupBase : public Platform::Component {
public:
    Platform::Ref<UILocalizationPacket> _localizedText;
    std::vector<Platform::Ref<GameViewButton>> _linkedButtons;

    // Nothing without models or buttons; otherwise one shown button per model (as far as the
    // buttons go), every button hooked.
    void InitiailzeChoices(const std::vector<T>* models) {
        if (!models || _linkedButtons.empty()) return;
        HideAllButtons();
        for (size_t i = 0; i < _linkedButtons.size() && i < models->size(); ++i) {
            GameViewButton* button = _linkedButtons[i].Get();
            if (!button) continue;
            InitializeButton(button, &(*models)[i]);
            button->SetVisible(true, false);
        }
        Register();
        _models = models;
    }

    void Register() {
        Unregister();
        for (auto& button : _linkedButtons)
            if (button) button->Clicked.AddOnce(this, [this](GameViewButton* clicked) { OnChoiceClicked(clicked); });
    }
    void Unregister() {
        for (auto& button : _linkedButtons)
            if (button) button->Clicked.RemoveOwnedBy(this);
    }
    void HideAllButtons() {
        for (auto& button : _linkedButtons)
            if (button) button->SetVisible(false, false);
    }
    void Hide() {
        Cleanup();
        Object().SetActive(false);
    }

    void OnChoiceClicked(GameViewButton* buttonClicked) {
        Hide();
        const std::vector<T>* models = _models;
        for (size_t i = 0; i < _linkedButtons.size(); ++i) {
            if (!buttonClicked || _linkedButtons[i].Get() != buttonClicked) continue;
            if (!models || i >= models->size()) break;
            OnModelSelected(&(*models)[i]);
            return;
        }
        QRNDebug::LogError("Unable to find clicked button", this);
    }

protected:
    virtual void OnModelSelected(const T* model) = 0;
    virtual void InitializeButton(GameViewButton* button, const T* model) = 0;
    virtual void Cleanup() { Unregister(); }
    void OnDestroy() override { Unregister(); }

    const std::vector<T>* _models = nullptr;
};

} // namespace QRN::Common
