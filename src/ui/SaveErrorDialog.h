#pragma once
// Tells the players that the game could not be saved: the interface's error dialog (its whole
// screen is the tap that closes it), or the hub's interrupting message dialog where the scene has
// no error dialog. One such message shows at a time, however many saves fail meanwhile.

namespace QRN::Common {
class MessagePopup;
class UIErrorDialog;
} // namespace QRN::Common

namespace QRN::KX {

struct SaveErrorDialog {
    // The text shown, in every language's table.
    static constexpr const char* kTextKey = "UI_SAVE_FAILED";
    // The interface's error dialog for failed saves is the one of this name.
    static constexpr const char* kObjectName = "SaveErrorDialog";

    // Shows the message unless it is already showing; nothing without a dialog to show it on.
    static void Show();
    static bool IsShowing();
    // Where it shows: the scene's error dialog first, else the hub's message dialog; null without.
    static Common::UIErrorDialog* ErrorDialog();
    static Common::MessagePopup* MessageDialog();

private:
    static inline bool s_showing = false;
};

} // namespace QRN::KX
