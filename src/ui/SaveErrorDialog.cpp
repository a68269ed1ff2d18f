/*
 * Puts a failed-save message on screen and makes sure a second request does not stack another on
 * top. A static flag remembers that the message is up, and the close callbacks lower it. Because a
 * dialog can also vanish without its callback, the flag is checked against the dialog's real
 * visibility before each use.
 */
#include "ui/SaveErrorDialog.h"

#include "ingame/KX_UI_Game.h"
#include "platform/widgets/Button.h"
#include "platform/world/Runtime.h"
#include "ui/MessagePopup.h"
#include "ui/UIDialogs.h"

namespace QRN::KX {

Common::UIErrorDialog* SaveErrorDialog::ErrorDialog() {
    Platform::Runtime* runtime = Platform::Runtime::Current();
    if (!runtime) return nullptr;
    // Other pages have error dialogs of their own (the save page's load error): this one is named.
    for (Common::UIErrorDialog* dialog : runtime->FindObjectsOfType<Common::UIErrorDialog>(true))
        if (dialog && dialog->Object().Name() == kObjectName) return dialog;
    return nullptr;
}

Common::MessagePopup* SaveErrorDialog::MessageDialog() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (!hub) return nullptr;
    // The ordinary message dialog stands in when the hub has no interrupting one.
    return hub->MessageDialogInterrupt ? hub->MessageDialogInterrupt.Get() : hub->MessageDialog.Get();
}

bool SaveErrorDialog::IsShowing() {
    if (!s_showing) return false;
    // Closed some other way (a scene's reset hides every dialog), it no longer counts as showing.
    Common::UIErrorDialog* error = ErrorDialog();
    Common::MessagePopup* message = MessageDialog();
    // The message dialog counts only when no error dialog exists, the same preference Show
    // follows, so an unrelated open message does not keep the flag up.
    const bool open = (error && error->Object().ActiveInHierarchy()) || (!error && message && message->Object().ActiveInHierarchy());
    if (!open) s_showing = false;
    return s_showing;
}

void SaveErrorDialog::Show() {
    if (IsShowing()) return;
    if (Common::UIErrorDialog* error = ErrorDialog()) {
        s_showing = true;
        error->SetErrorMessage(kTextKey);
        if (auto* tap = error->GetComponent<Platform::Button>())
            tap->onClick.AddOnce(error, [error] {
                s_showing = false;
                error->Hide(true);
            });
        error->Show(true);
        return;
    }
    Common::MessagePopup* dialog = MessageDialog();
    // Leaves the flag down, so the next failed save tries again.
    if (!dialog) return;
    s_showing = true;
    // The callback may run after the dialog is gone, so it holds a reference it can test before
    // hiding.
    Platform::Ref<Common::MessagePopup> shown(dialog);
    dialog->ShowNormalMessage(Common::LocalizationPacket(kTextKey), Common::PopupOptions::Top, true, [shown] {
        s_showing = false;
        if (shown) shown->Hide();
    });
}

} // namespace QRN::KX
