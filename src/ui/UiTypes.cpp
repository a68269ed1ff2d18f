#include "ui/UiTypes.h"

#include "platform/object/Reflection.h"
#include "ui/GameViewButton.h"
#include "ui/GameViewManager.h"
#include "ui/KX_AssetLoader.h"
#include "ui/UIDialogs.h"
#include "ui/UITweenShowHide.h"

namespace QRN::KX {

void RegisterUiTypes() {
    Platform::RegisterType<KX_AssetLoader>();
    Common::UITweenShowHide::Register();
    Common::UICancelConfirmDialog::Register();
    Common::UIErrorDialog::Register();
    Common::GameViewButton::RegisterComponentType();
    Common::GameViewManager::RegisterComponentType();
}

} // namespace QRN::KX
