/*
 * Carries a message key to a label and, for the question dialog, one decision back to its owner.
 * Both buttons meet in Answer, which Show arms again for each showing.
 */
#include "ui/UIDialogs.h"

namespace QRN::Common {

void UICancelConfirmDialog::SetMessage(const std::string& key) {
    if (LabelMessage) LabelMessage->UpdateLocalization(key);
}

void UICancelConfirmDialog::Show(bool tween) {
    _answered = false;
    UITweenShowHide::Show(tween);
}

void UICancelConfirmDialog::OnConfirmButtonClicked() { Answer(true); }

void UICancelConfirmDialog::OnCancelButtonClicked() { Answer(false); }

void UICancelConfirmDialog::Answer(bool confirm) {
    if (_answered) return;
    // Raised before the callback, so a handler that triggers a button again cannot deliver a
    // second decision.
    _answered = true;
    if (CancelConfirmDecision) {
        // A copy: the handler may set a new decision callback.
        CancelConfirmDecisionDelegate decision = CancelConfirmDecision;
        decision(confirm);
    }
    Hide(true);
}

void UIErrorDialog::SetErrorMessage(const std::string& key) {
    if (LabelErrorMessage) LabelErrorMessage->UpdateLocalization(key);
}

} // namespace QRN::Common
