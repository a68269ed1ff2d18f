#pragma once
// The in-game menu page: a column of buttons whose layout follows the buttons shown.

#include "ingame/KX_PageControllerBase.h"
#include "platform/widgets/Layout.h"

namespace QRN::KX {

class KX_MenuPageController : public KX_PageControllerBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_MenuPageController")
public:
    // Resets the board camera's orbit; shown only while the camera is orbited.
    Platform::Ref<Platform::SceneObject> ButtonResetCamera;
    Platform::Ref<Platform::Grid> GridButtons;

    // The column laid out again for the buttons shown.
    void UpdateMenu() {
        if (GridButtons) GridButtons->repositionNow = true;
    }
    void ResetCameraButtonVisibility(bool visible) {
        if (ButtonResetCamera) ButtonResetCamera->SetActive(visible);
        if (Object().ActiveInHierarchy()) UpdateMenu();
    }

    static auto Fields() {
        using P = KX_MenuPageController;
        using Platform::Field;
        return std::tuple_cat(KX_PageControllerBase::Fields(),
                              std::make_tuple(Field("ButtonResetCamera", &P::ButtonResetCamera), Field("GridButtons", &P::GridButtons)));
    }
};

} // namespace QRN::KX
