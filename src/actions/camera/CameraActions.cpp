/*
 * Enters the camera and sound actions in the catalogue with one call. The using directive lets the
 * list name Common::Actions types unqualified, while RegisterActions is found in the enclosing
 * KX::Actions.
 */
#include "actions/ScriptActions.h"
#include "actions/camera/CameraControlActions.h"
#include "actions/camera/FocusCameraActions.h"
#include "actions/camera/FocusCameraBase.h"
#include "actions/camera/LocationHighlightActions.h"
#include "actions/camera/SoundActions.h"

namespace QRN::KX::Actions {

void RegisterCameraActions() {
    using namespace Common::Actions;
    RegisterActions<FocusCameraBase, FocusCameraOnObjects, FocusCameraOnWorldPositions, RotateCamera, SetCameraInputEnabled, HighlightLocations, ClearLocationHighlights, PlayMusicOrAmbient,
                    StopMusicOrAmbient, PlaySoundFX>();
}

} // namespace QRN::KX::Actions
