/*
 * Enters the framework's components and content types into the reflection registry through a
 * single call. The state-machine types go first, then the framework's own list, which is processed
 * only on the first call. A reflected type added to the framework has to be added to this list to
 * be registered here.
 */
#include "framework/FrameworkRegistration.h"

#include "framework/AmbientController.h"
#include "framework/AudioController.h"
#include "framework/CameraController.h"
#include "framework/CameraRotator.h"
#include "framework/DisplayEffects.h"
#include "framework/MapTile.h"
#include "framework/MapTileManager.h"
#include "framework/Node.h"
#include "framework/SpringPositionNew.h"
#include "framework/TweenMaterialProperty.h"
#include "framework/UIDraggableCameraNew.h"
#include "framework/CutsceneController.h"
#include "framework/CutsceneModel.h"
#include "framework/AudioSourceSerializer.h"
#include "framework/FsmSerializer.h"
#include "framework/NodeSerializer.h"
#include "framework/TileSerializer.h"
#include "framework/IYieldableComponent.h"
#include "platform/fsm/FsmRegistration.h"
#include "platform/object/Reflection.h"

namespace QRN::Common {

void RegisterFrameworkTypes() {
    // Stands outside the once-only block, so it runs on every call and has to tolerate repetition.
    Platform::RegisterFsmTypes();
    // Modules that build on the framework register it too: the tables are built once a process.
    static const bool registered = [] {
        // Runs as the initializer of a local static, so simultaneous first callers wait until the
        // whole list is registered.
        Platform::RegisterTypes<IYieldableComponent, CutsceneModel, TileModel, TokenModel, AudioController, AmbientController,
                                CutsceneAudio, CutsceneController, Node, NPC, TweenMaterialProperty, MapTile, MapTileManager, Map,
                                AnimateUV, FakeFlickeringLight, RotateObject, Billboard, AlignToViewPlane, WorldToScreenTest,
                                IncrementRenderQueue, TrackMouseMovement, ParticleScaler, CameraController, CameraEventMask,
                                CameraRotator, SpringPositionNew, UIDraggableCameraNew, UIDragCameraNew, FsmSerializer,
                                NodeSerializer, TileSerializer, AudioSourceSerializer>();
        // The value itself carries nothing; the static needs one so that its initializer runs
        // once.
        return true;
    }();
    (void)registered;
}

} // namespace QRN::Common
