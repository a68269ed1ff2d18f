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
    Node::Register();
    NPC::Register();
    TweenMaterialProperty::Register();
    MapTile::Register();
    MapTileManager::Register();
    Map::Register();
    AnimateUV::Register();
    FakeFlickeringLight::Register();
    RotateObject::Register();
    Billboard::Register();
    AlignToViewPlane::Register();
    WorldToScreenTest::Register();
    IncrementRenderQueue::Register();
    TrackMouseMovement::Register();
    ParticleScaler::Register();
    CameraController::Register();
    CameraEventMask::Register();
    CameraRotator::Register();
    SpringPositionNew::Register();
    UIDraggableCameraNew::Register();
    UIDragCameraNew::Register();
    FsmSerializer::Register();
    NodeSerializer::Register();
    TileSerializer::Register();
    AudioSourceSerializer::Register();
}

} // namespace QRN::Common
