#include "framework/FrameworkRegistration.h"

#include "framework/AmbientController.h"
#include "framework/AudioController.h"
#include "framework/CutsceneController.h"
#include "framework/CutsceneModel.h"
#include "framework/IYieldableComponent.h"
#include "platform/fsm/FsmRegistration.h"
#include "platform/object/Reflection.h"

namespace QRN::Common {

void RegisterFrameworkTypes() {
    Platform::RegisterFsmTypes();
    if (Platform::TypeRegistry::Instance().Find(IYieldableComponent::StaticTypeName())) return;
    IYieldableComponent::Register();
    CutsceneModel::Register();
    TileModel::Register();
    TokenModel::Register();
    AudioController::Register();
    AmbientController::Register();
    CutsceneAudio::Register();
    CutsceneController::Register();
}

} // namespace QRN::Common
