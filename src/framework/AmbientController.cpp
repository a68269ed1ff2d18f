/*
 * Sets the object's active state at start from the music switch; without an audio controller it
 * stays unchanged.
 */
#include "framework/AmbientController.h"

#include "framework/AudioController.h"

namespace QRN::Common {

void AmbientController::Start() {
    AudioController* audio = AudioController::Instance();
    if (audio) Object().SetActive(audio->IsMusicON());
}

} // namespace QRN::Common
