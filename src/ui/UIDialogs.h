#pragma once
// Two tweened panels with a localized message: a confirm/cancel question and an error notice.

#include <functional>
#include <string>

#include "platform/object/RefCodec.h"
#include "ui/PacketTypes.h"
#include "ui/UITweenShowHide.h"

namespace QRN::Common {

class UICancelConfirmDialog : public UITweenShowHide {
    PLATFORM_TYPE_NAME("QRN.Common.UICancelConfirmDialog")
public:
    using CancelConfirmDecisionDelegate = std::function<void(bool confirm)>;
    // Set by the dialog's owner; it stays set for the next showing.
    CancelConfirmDecisionDelegate CancelConfirmDecision;
    Platform::Ref<UILocalizationPacket> LabelMessage;

    void SetMessage(const std::string& key);
    // Each answers with the decision, then hides the dialog. Only the first answer of a showing
    // counts, so a decision is delivered once.
    void OnConfirmButtonClicked();
    void OnCancelButtonClicked();

    void Show(bool tween) override;

    static auto Fields() {
        return std::make_tuple(Platform::Field("Tweener", &UICancelConfirmDialog::Tweener),
                               Platform::Field("LabelMessage", &UICancelConfirmDialog::LabelMessage));
    }

private:
    void Answer(bool confirm);
    bool _answered = false;
};

class UIErrorDialog : public UITweenShowHide {
    PLATFORM_TYPE_NAME("QRN.Common.UIErrorDialog")
public:
    Platform::Ref<UILocalizationPacket> LabelErrorMessage;

    void SetErrorMessage(const std::string& key);

    static auto Fields() {
        return std::make_tuple(Platform::Field("Tweener", &UIErrorDialog::Tweener),
                               Platform::Field("LabelErrorMessage", &UIErrorDialog::LabelErrorMessage));
    }
};

} // namespace QRN::Common
