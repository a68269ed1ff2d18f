/*
 * Gives callers a new component whose object already has its parent and its local position,
 * rotation and scale.
 */
#pragma once
// Makes an empty object named after a component type, with that one component.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/TypeName.h"
#include "platform/object/SceneObject.h"

namespace QRN::Common {

class ObjectFactory {
public:
    template <class T>
    static T* CreateObject(Platform::SceneObject* parent, const glm::vec3& localPosition, const glm::quat& localRotation,
                           const glm::vec3& localScale) {
        Platform::SceneObject* obj = Platform::SceneObject::Create(Platform::TypeNameOf<T>());
        // The parent comes first because the local values below are relative to it. The component
        // is added last, so it finds its object in place.
        obj->SetParent(parent, true);
        obj->GetTransform().SetLocalPosition(localPosition);
        obj->GetTransform().SetLocalRotation(localRotation);
        obj->GetTransform().SetLocalScale(localScale);
        return obj->AddComponent<T>();
    }
};

} // namespace QRN::Common
