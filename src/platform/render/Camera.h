#pragma once
// Cameras: perspective or orthographic projection and the conversions between world, viewport
// (0..1 from the bottom left) and screen space (pixels from the bottom left). A camera looks along
// its object's forward (+z); the z of a viewport or screen point is the distance in front of the
// camera in world units. The camera's own scale plays no part.

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/physics/Geometry.h"

namespace Platform {

class Camera : public Component {
    PLATFORM_TYPE_NAME("Platform.Camera")
public:
    static auto Fields() {
        return std::make_tuple(Field("orthographic", &Camera::orthographic), Field("fieldOfView", &Camera::fieldOfView),
                               Field("orthographicSize", &Camera::orthographicSize), Field("nearClipPlane", &Camera::nearClipPlane),
                               Field("farClipPlane", &Camera::farClipPlane), Field("rect", &Camera::rect), Field("depth", &Camera::depth),
                               Field("eventMask", &Camera::eventMask), Field("cullingMask", &Camera::cullingMask));
    }
    static constexpr const char* kMainCameraTag = "MainCamera";

    // The explicit main camera when set and active, else the first active, enabled camera whose
    // object is tagged "MainCamera"; null when there is none.
    static Camera* Main();
    static void SetMain(Camera* camera);

    bool Orthographic() const { return orthographic; }
    void SetOrthographic(bool value) { orthographic = value; }
    // Vertical field of view in degrees (perspective).
    float FieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float degrees) { fieldOfView = degrees; }
    // Half the view height in world units (orthographic).
    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float size) { orthographicSize = size; }
    float NearClipPlane() const { return nearClipPlane; }
    float FarClipPlane() const { return farClipPlane; }
    void SetClipPlanes(float nearPlane, float farPlane) {
        nearClipPlane = nearPlane;
        farClipPlane = farPlane;
    }
    // Width over height: the pixel rectangle's unless set explicitly.
    float Aspect() const;
    void SetAspect(float aspect) { _aspectOverride = aspect; }
    void ResetAspect() { _aspectOverride = 0.0f; }

    // The viewport rectangle in normalised screen coordinates (x, y, width, height).
    glm::vec4 Rect() const { return rect; }
    void SetRect(const glm::vec4& r) { rect = r; }
    // The rectangle in pixels of the current screen size (Device::ScreenWidth/Height).
    glm::vec4 PixelRect() const;
    float PixelWidth() const { return PixelRect().z; }
    float PixelHeight() const { return PixelRect().w; }

    // Layers whose objects receive pointer events through this camera (bit per layer).
    int EventMask() const { return eventMask; }
    void SetEventMask(int mask) { eventMask = mask; }
    int CullingMask() const { return cullingMask; }
    void SetCullingMask(int mask) { cullingMask = mask; }
    float Depth() const { return depth; }

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    // A ray from the near plane through the point (perspective: from the eye's direction;
    // orthographic: along the forward axis).
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    // World to camera space (camera looks along +z, y up) and back.
    glm::mat4 WorldToCameraMatrix() const;
    glm::mat4 CameraToWorldMatrix() const;

    // Configured fields.
    bool orthographic = false;
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    float depth = 0.0f;
    int eventMask = ~0;
    int cullingMask = ~0;

private:
    // Half width and half height of the view at camera depth z.
    glm::vec2 HalfExtentsAt(float z) const;
    float _aspectOverride = 0.0f;
};

} // namespace Platform
