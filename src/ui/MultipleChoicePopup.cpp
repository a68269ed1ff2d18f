/*
 * Shows a message with one labelled button per choice and passes the picked item to the callback
 * of the latest Show. The base class binds the buttons, hides the popup on a click and then calls
 * OnModelSelected.
 */
#include "ui/MultipleChoicePopup.h"

#include "platform/object/SceneObject.h"

namespace QRN::Common {

void MultipleChoicePopup::Show(const LocalizationPacket& messageLocalization, const std::vector<MessageChoiceItem>* choices,
                               ChoiceSelectedDelegate callback) {
    _callback = std::move(callback);
    if (_localizedText) _localizedText->UpdateLocalization(&messageLocalization);
    InitiailzeChoices(choices);
    Object().SetActive(true);
}

void MultipleChoicePopup::InitializeButton(GameViewButton* button, const MessageChoiceItem* model) {
    if (button && model) button->SetLocalization(model->Localization);
}

void MultipleChoicePopup::OnModelSelected(const MessageChoiceItem* model) {
    if (_callback) _callback(model);
}

} // namespace QRN::Common
