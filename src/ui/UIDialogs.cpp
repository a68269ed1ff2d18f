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
    _answered = true;
    if (CancelConfirmDecision) {
        // A copy: the handler may set a new decision callback.
        CancelConfirmDecisionDelegate decision = CancelConfirmDecision;
        decision(confirm);
    }
    Hide(true);
}

void UICancelConfirmDialog::Register() {
    Platform::RegisterType<UICancelConfirmDialog>(Platform::Field("Tweener", &UICancelConfirmDialog::Tweener),
                                                  Platform::Field("LabelMessage", &UICancelConfirmDialog::LabelMessage));
}

void UIErrorDialog::SetErrorMessage(const std::string& key) {
    if (LabelErrorMessage) LabelErrorMessage->UpdateLocalization(key);
}

void UIErrorDialog::Register() {
    Platform::RegisterType<UIErrorDialog>(Platform::Field("Tweener", &UIErrorDialog::Tweener),
                                          Platform::Field("LabelErrorMessage", &UIErrorDialog::LabelErrorMessage));
}

} // namespace QRN::Common
