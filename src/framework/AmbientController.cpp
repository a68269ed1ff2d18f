#include "framework/AmbientController.h"

#include "framework/AudioController.h"

namespace QRN::Common {

void AmbientController::Start() {
    AudioController* audio = AudioController::Instance();
    if (audio) Object().SetActive(audio->IsMusicON());
}

void AmbientController::Register() { Platform::RegisterType<AmbientController>(); }

} // namespace QRN::Common
