#pragma once
// The in-game menu page: a column of buttons (rules, options, reset camera, quit to the title
// screen, surrender) whose background follows the buttons shown.

#include "ingame/KX_OptionsPage.h"
#include "ingame/KX_PageControllerBase.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SpriteWidget.h"

namespace QRN::KX {

class KX_MenuPageController : public KX_PageControllerBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_MenuPageController")
public:
    Platform::Ref<KX_OptionsPage> OptionsPage;
    // Resets the board camera's orbit; shown only while the camera is orbited.
    Platform::Ref<Platform::SceneObject> ButtonResetCamera;
    // Shown only in a mission that can be lost.
    Platform::Ref<Platform::SceneObject> ButtonSurrender;
    // Quit to the title screen; hidden while the story dialog is open.
    Platform::Ref<Platform::SceneObject> ButtonSaveQuit;
    Platform::Ref<Platform::Grid> GridButtons;
    // Its bottom edge is anchored to the last button shown.
    Platform::Ref<Platform::SpriteWidget> SpriteBackground;
    Platform::Ref<Platform::Label> LabelTitle;
    Platform::Ref<KX_PageControllerBase> DialogSurrenderConfirmation;
    // The buttons without a field of their own above, and the confirmation's confirm.
    Platform::Ref<Platform::SceneObject> ButtonRules;
    Platform::Ref<Platform::SceneObject> ButtonOptions;
    Platform::Ref<Platform::SceneObject> ButtonSurrenderConfirm;

    void Show(bool tween) override;
    void OnButtonCloseClicked() override;
    // Surrender only in a mission that can fail; quitting not over the story dialog.
    void LoadMenuButtons();
    // The column and its background laid out again for the buttons shown.
    void UpdateMenu();
    void ResetCameraButtonVisibility(bool visible);

    void OnRulesButtonClicked();
    void OnOptionsButtonClicked();
    void OnResetCameraClicked();
    void OnQuitCampaignButtonClicked();
    void OnSurrenderButtonClicked();
    void OnSurrenderConfirmation();
    void OnDebugQuestVictoryButtonClicked() {}

    static auto Fields() {
        using P = KX_MenuPageController;
        using Platform::Field;
        return std::tuple_cat(KX_PageControllerBase::Fields(),
                              std::make_tuple(Field("OptionsPage", &P::OptionsPage), Field("ButtonResetCamera", &P::ButtonResetCamera),
                                              Field("ButtonSurrender", &P::ButtonSurrender), Field("ButtonSaveQuit", &P::ButtonSaveQuit),
                                              Field("GridButtons", &P::GridButtons), Field("SpriteBackground", &P::SpriteBackground),
                                              Field("LabelTitle", &P::LabelTitle),
                                              Field("DialogSurrenderConfirmation", &P::DialogSurrenderConfirmation),
                                              Field("ButtonRules", &P::ButtonRules), Field("ButtonOptions", &P::ButtonOptions),
                                              Field("ButtonSurrenderConfirm", &P::ButtonSurrenderConfirm)));
    }

protected:
    void Awake() override;
};

} // namespace QRN::KX
