/*
 * Picks the main camera and converts points between world, viewport and screen space. The chain
 * goes from world to camera space, then through the view's half extents to the viewport, then
 * through PixelRect to pixels; the inverse functions run it backwards. Both directions share
 * HalfExtentsAt and the same camera matrix, so a change to one side must keep the pair inverse.
 * Rays are built from the same conversions.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/base/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/system/Application.h"
#include "platform/world/Runtime.h"

namespace Platform {

namespace {
Ref<Camera>& ExplicitMain() {
    static Ref<Camera> main;
    return main;
}
constexpr float kMinDepth = 1e-6f;
} // namespace

Camera* Camera::Main() {
    // An explicit camera that is inactive is passed over but not forgotten, so it takes over again
    // once enabled.
    if (Camera* c = ExplicitMain().Get(); c && c->IsActiveAndEnabled()) return c;
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    for (SceneObject* o : rt->FindObjectsWithTag(kMainCameraTag)) {
        if (auto* c = o->GetComponent<Camera>(); c && c->IsActiveAndEnabled()) return c;
    }
    return nullptr;
}

void Camera::SetMain(Camera* camera) { ExplicitMain().Reset(camera); }

glm::vec4 Camera::PixelRect() const {
    float w = static_cast<float>(Device::ScreenWidth());
    float h = static_cast<float>(Device::ScreenHeight());
    return {rect.x * w, rect.y * h, rect.z * w, rect.w * h};
}

float Camera::Aspect() const {
    if (_aspectOverride > 0.0f) return _aspectOverride;
    glm::vec4 px = PixelRect();
    return px.w > 0.0f ? px.z / px.w : 1.0f;
}

glm::vec2 Camera::HalfExtentsAt(float z) const {
    // At 60 degrees and z 10 the half height is 10 * tan(30), about 5.77. In perspective a
    // negative z gives negative extents.
    float halfHeight = orthographic ? orthographicSize : z * std::tan(glm::radians(fieldOfView) * 0.5f);
    return {halfHeight * Aspect(), halfHeight};
}

glm::mat4 Camera::CameraToWorldMatrix() const {
    const Transform& t = GetTransform();
    return glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
}

glm::mat4 Camera::WorldToCameraMatrix() const { return glm::inverse(CameraToWorldMatrix()); }

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec3 c = glm::vec3(WorldToCameraMatrix() * glm::vec4(world, 1.0f));
    float z = c.z;
    // Keeps the divisions below finite for a point level with the camera; v.z still reports the
    // unclamped depth. In perspective a point behind the camera comes out mirrored about the
    // centre, so callers need the sign of z to tell.
    if (!orthographic && std::abs(z) < kMinDepth) z = z < 0 ? -kMinDepth : kMinDepth;
    glm::vec2 half = HalfExtentsAt(z);
    glm::vec3 v;
    v.x = half.x != 0.0f ? 0.5f + c.x / (2.0f * half.x) : 0.5f;
    v.y = half.y != 0.0f ? 0.5f + c.y / (2.0f * half.y) : 0.5f;
    v.z = c.z;
    return v;
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    glm::vec2 half = HalfExtentsAt(viewport.z);
    glm::vec3 c((viewport.x - 0.5f) * 2.0f * half.x, (viewport.y - 0.5f) * 2.0f * half.y, viewport.z);
    return glm::vec3(CameraToWorldMatrix() * glm::vec4(c, 1.0f));
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    glm::vec4 px = PixelRect();
    // With a 1920 by 1080 screen and rect (0.5, 0, 0.5, 1), the pixel rectangle starts at x 960
    // and is 960 wide, so viewport x 0.5 lands on 1440.
    return {px.x + v.x * px.z, px.y + v.y * px.w, v.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    glm::vec4 px = PixelRect();
    return {px.z != 0.0f ? (s.x - px.x) / px.z : 0.0f, px.w != 0.0f ? (s.y - px.y) / px.w : 0.0f, s.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    // The ray starts on the near plane, so distances along it count from there, not from the
    // camera's position.
    glm::vec3 nearPoint = ViewportToWorldPoint(glm::vec3(viewport, nearClipPlane));
    if (orthographic) return Ray(nearPoint, GetTransform().Forward());
    // The direction from a unit depth, so a near plane at 0 still gives one.
    return Ray(nearPoint, ViewportToWorldPoint(glm::vec3(viewport, 1.0f)) - GetTransform().Position());
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint(glm::vec3(screen, 0.0f))));
}

} // namespace Platform
