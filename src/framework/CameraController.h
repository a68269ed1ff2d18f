#pragma once
// The board camera rig: a focus point that pans in the board plane and orbits about its normal
// (world z), and a camera parent placed between a zoomed-out and a zoomed-in pose. Animated moves
// report their end through a callback; after a pan the focus is kept over the revealed tiles.

#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "framework/SingletonBehaviour.h"
#include "platform/base/Ref.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Transform.h"
#include "platform/physics/Geometry.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/AnimationCurve.h"
#include "ui/BoardCameraLink.h"

namespace QRN::Common {

class SpringPositionNew;
class UIDraggableCameraNew;

class CameraController : public SingletonBehaviour<CameraController> {
    PLATFORM_TYPE_NAME("QRN.Common.CameraController")
public:
    using CameraMoveFinishedDelegate = std::function<void()>;
    static constexpr float kDefaultMoveDuration = 1.5f;
    static constexpr float kMaxOrbitStep = 10.0f;
    static constexpr float kSpringStrength = 4.0f;

    glm::vec2 PanScale{1.0f, 1.0f};
    float ZoomScale = 1.0f;
    float OrbitSpeed = 1.0f;
    bool SpringConstrain = true;
    Platform::Bounds CameraBounds;
    Platform::Ref<Platform::SceneObject> ClosestRestTransform;
    bool CanMove = true;

    // Rig parts, set in the scene.
    Platform::Ref<Platform::SceneObject> _focusPoint;
    Platform::Ref<Platform::SceneObject> _cameraParent;
    Platform::Ref<Platform::SceneObject> _zoomInMax;
    Platform::Ref<Platform::SceneObject> _zoomOutMax;
    Platform::AnimationCurve _animationCurve = Platform::AnimationCurve::EaseInOut();

    // ---- static forms: act on the instance, nothing (false, 0, null) without one ----
    static Platform::Transform* FocalPoint();
    static float GetZoomPercentage();
    static bool IsCameraMoving();
    static bool IsActive();
    static void SetActive(bool active);
    static bool InputEnabled();
    static void SetInputEnabled(bool enabled);
    static void Drag(glm::vec2 delta);
    static void Scroll(float delta);
    static void ForceZoom(float percentage);
    static void SnapCameraTo(glm::vec3 worldPos);
    static void SnapCameraTo(glm::vec3 worldPos, float zoomPercentage);
    static void MoveCameraTo(glm::vec3 worldPos) { MoveCameraTo(worldPos, kDefaultMoveDuration); }
    static void MoveCameraTo(glm::vec3 worldPos, float duration);
    static void MoveCameraTo(glm::vec3 worldPos, float duration, float zoomPercentage);
    static void MoveCameraTo(glm::vec3 worldPos, float duration, CameraMoveFinishedDelegate callbackFinished);
    static void MoveCameraTo(glm::vec3 worldPos, float duration, float zoomPercentage, CameraMoveFinishedDelegate callbackFinished);
    static bool ConstrainToBounds(bool immediate);
    static void SetSpringEnable(bool isEnabled);
    static glm::vec3 TokenFaceCamera(const Platform::Transform* t, bool isSquare);

    // ---- instance forms ----
    void ImplForceZoom(float percentage);
    void ImplMoveCameraTo(glm::vec3 worldPos, float duration, float zoomPercentage, CameraMoveFinishedDelegate callbackFinished);
    bool ImplConstrainToPoint(bool immediate);
    void ClampToBounds(glm::vec3 translationWorldSpace);
    void OrbitCamera(float deltaAngle);
    Platform::Routine CoroutineOrbitCamera(float targetAngle, float rotationTime);
    Platform::RoutineHandle ResetOrbit(float duration);
    Platform::Routine CoroutineResetOrbit(float duration);
    Platform::Routine CoroutineMoveCameraTo(glm::vec3 worldPos, float duration, float zoomPercentage);
    float ZoomPercentage() const { return _curZoom; }
    SpringPositionNew* Spring() const { return _spring.Get(); }
    glm::quat RotationDefault() const { return _rotationDefault; }

    void Initialize() override;
    void Shutdown() override;
    static auto Fields() {
        return std::make_tuple(Platform::Field("_focusPoint", &CameraController::_focusPoint),
                               Platform::Field("_cameraParent", &CameraController::_cameraParent),
                               Platform::Field("_zoomInMax", &CameraController::_zoomInMax),
                               Platform::Field("_zoomOutMax", &CameraController::_zoomOutMax),
                               Platform::Field("_animationCurve", &CameraController::_animationCurve),
                               Platform::Field("PanScale", &CameraController::PanScale),
                               Platform::Field("ZoomScale", &CameraController::ZoomScale),
                               Platform::Field("OrbitSpeed", &CameraController::OrbitSpeed),
                               Platform::Field("SpringConstrain", &CameraController::SpringConstrain),
                               Platform::Field("CanMove", &CameraController::CanMove));
    }

protected:
    void OnDisable() override;

private:
    static CameraController* Self() { return IsInitialized() ? Instance() : nullptr; }
    // Stops a running move, clears the moving mark and answers its callback once.
    void CutMove();
    void UpdateResetButton();
    static void ShowResetCameraButton(bool visible);

    // The interface's view of the board camera (popups anchored to the board).
    struct Link : IBoardCamera {
        glm::vec3 FocalPointPosition() const override;
        float ZoomPercentage() const override { return CameraController::GetZoomPercentage(); }
        void SnapCameraTo(const glm::vec3& worldPos, float zoomPercentage) override { CameraController::SnapCameraTo(worldPos, zoomPercentage); }
        void MoveCameraTo(const glm::vec3& worldPos, float duration, float zoomPercentage, std::function<void()> finished) override {
            CameraController::MoveCameraTo(worldPos, duration, zoomPercentage, std::move(finished));
        }
    };
    Link _link;
    Platform::Ref<SpringPositionNew> _spring;
    float _curZoom = 0.0f;
    Platform::RoutineHandle _movingCoroutine;
    bool _isMoving = false;
    CameraMoveFinishedDelegate _callbackFinished;
    glm::quat _rotationDefault{1, 0, 0, 0};
};

// Lines a transform's x tilt up with the board camera's focus.
struct CameraAlignment {
    static void AlignToViewPlane(Platform::Transform* transformToAlign, bool localRotation);
};

// Sets which layers receive pointer events through the camera on its object.
class CameraEventMask : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.CameraEventMask")
public:
    int Mask = 0;
    static auto Fields() {
        return std::make_tuple(Platform::Field("Mask", &CameraEventMask::Mask));
    }

protected:
    void Awake() override;
};

} // namespace QRN::Common
