/*
 * Finds the screen point where a tap would reach a named object, and can send that tap. The path
 * is looked up first, then the object goes one of two ways: under a widget or interface root the
 * interface camera gives the point, otherwise the main camera does. Board points must also pass
 * checks for being on screen and not covered. A tap is sent only after a point was found.
 */
#include "app/ScriptTargets.h"

#include "platform/input/Input.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/InterfaceRoot.h"
#include "platform/widgets/Widget.h"
#include "platform/world/Runtime.h"

namespace App {
namespace {

// Tested in both directions, because the collider hit may sit on a parent or on a child of the
// named object.
bool Related(const Platform::SceneObject& a, const Platform::SceneObject& b) { return a.IsChildOf(&b) || b.IsChildOf(&a); }

bool BoardPoint(const Platform::SceneObject& o, glm::vec2& point, std::string& why) {
    Platform::Camera* camera = Platform::Camera::Main();
    if (!camera) {
        why = "no board camera to see it";
        return false;
    }
    // The collider is what a touch's ray hits; an object without one is tapped where it stands.
    auto* collider = o.GetComponent<Platform::Collider>();
    // The object's own collider comes first; one on a child stands in for it.
    if (!collider) collider = o.GetComponentInChildren<Platform::Collider>();
    const glm::vec3 world = collider && collider->IsCastable() ? collider->WorldBounds().center : o.GetTransform().Position();
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    const glm::vec4 rect = camera->PixelRect();
    // A depth of zero or less is refused even if x and y fall inside the view. The rectangle holds
    // x, y, width and height, so 0, 0, 1280, 720 accepts x from 0 to 1280, edges included.
    if (screen.z <= 0.0f || screen.x < rect.x || screen.y < rect.y || screen.x > rect.x + rect.z || screen.y > rect.y + rect.w) {
        why = "it is off screen";
        return false;
    }
    point = glm::vec2(screen.x, screen.y);
    // Asked before the physics ray, since an interface object over the point rules it out whatever
    // lies on the board.
    if (Platform::SceneObject* over = Platform::InterfaceCamera::Raycast(point)) {
        why = "the interface object " + over->FullPath() + " covers it";
        return false;
    }
    // The touch's own ray must reach the object first (an object without a collider takes what lies under it).
    Platform::RaycastHit hit;
    // A ray that hits nothing does not refuse the point; only an unrelated object in front does.
    if (collider && Platform::Physics::Raycast(camera->ScreenPointToRay(point), hit) && hit.Object() && !Related(*hit.Object(), o)) {
        why = hit.Object()->FullPath() + " is in front of it";
        return false;
    }
    return true;
}

} // namespace

bool TapPointOfObject(const Platform::Runtime& runtime, const std::string& path, glm::vec2& point, std::string& why) {
    Platform::SceneObject* o = runtime.Find(path, true);
    if (!o) {
        why = "no object has that path";
        return false;
    }
    if (!o->ActiveInHierarchy()) {
        why = "it is switched off";
        return false;
    }
    // Looking through the parents also catches plain objects nested inside the interface. These
    // skip the board's covering checks.
    if (o->GetComponentInParent<Platform::Widget>() || o->GetComponentInParent<Platform::InterfaceRoot>()) {
        if (Platform::InterfaceCamera::ScreenPointOf(*o, point)) return true;
        why = "no interface camera sees it";
        return false;
    }
    return BoardPoint(*o, point, why);
}

bool TapObject(const Platform::Runtime& runtime, const std::string& path, std::string& why) {
    glm::vec2 point;
    if (!TapPointOfObject(runtime, path, point, why)) return false;
    Platform::Input::Tap(point.x, point.y);
    return true;
}

} // namespace App
