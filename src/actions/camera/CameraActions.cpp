#include "actions/ScriptActions.h"
#include "actions/camera/FocusCameraBase.h"

namespace QRN::KX::Actions {

void RegisterCameraActions() { RegisterActions<Common::Actions::FocusCameraBase>(); }

} // namespace QRN::KX::Actions
