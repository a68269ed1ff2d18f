/*
 * Adds the message text, the button labels and the answer callback to the shared popup base, which
 * pairs item i with button i and reports the item after a click has hidden the popup. The reported
 * pointer points into the vector given to Show, so that vector must live and keep its elements
 * until then.
 */
#pragma once
// The simple choice popup over message choice items, and a pair of confirm and cancel labels.

#include <functional>
#include <string>

#include "platform/object/RefCodec.h"
#include "ui/MessagePopupTypes.h"
#include "ui/OptionsPopupBase.h"

namespace QRN::Common {

class MultipleChoicePopup : public OptionsPopupBase<MessageChoiceItem> {
    PLATFORM_TYPE_NAME("QRN.Common.MultipleChoicePopup")
public:
    using ChoiceSelectedDelegate = std::function<void(const MessageChoiceItem* item)>;

    // Every shown button is clickable: the items' requirements are not applied here.
    void Show(const LocalizationPacket& messageLocalization, const std::vector<MessageChoiceItem>* choices, ChoiceSelectedDelegate callback);

    static auto Fields() {
        // Both members are declared in the base class and are listed here under their names; the
        // callback is not, so it has to come from Show.
        return std::make_tuple(Platform::Field("_localizedText", &MultipleChoicePopup::_localizedText),
                               Platform::Field("_linkedButtons", &MultipleChoicePopup::_linkedButtons));
    }

protected:
    void InitializeButton(GameViewButton* button, const MessageChoiceItem* model) override;
    void OnModelSelected(const MessageChoiceItem* model) override;

private:
    ChoiceSelectedDelegate _callback;
};

// Takes two text keys or two ready packets and cannot be changed through its interface afterwards.
// The getters return references, valid as long as the pair lives.
class ConfirmCancelLocalization {
public:
    ConfirmCancelLocalization(std::string keyConfirm, std::string keyCancel)
        : _confirm{std::move(keyConfirm)}, _cancel{std::move(keyCancel)} {}
    ConfirmCancelLocalization(LocalizationPacket confirmLocalization, LocalizationPacket cancelLocalization)
        : _confirm(std::move(confirmLocalization)), _cancel(std::move(cancelLocalization)) {}

    const LocalizationPacket& ConfirmLocalization() const { return _confirm; }
    const LocalizationPacket& CancelLocalization() const { return _cancel; }

private:
    LocalizationPacket _confirm;
    LocalizationPacket _cancel;
};

} // namespace QRN::Common
