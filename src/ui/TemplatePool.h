#pragma once
// A fixed number of copies of one template, made when the pool is created and handed out and
// taken back, first returned first reused. Free copies are inactive children of the pool at its
// origin; copies handed out stay children and are placed by the caller.

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/assets/resources/Asset.h"
#include "platform/assets/resources/AssetCodec.h"
#include "platform/object/RefCodec.h"
#include "platform/object/SceneObject.h"

namespace QRN::Common {

class TemplatePool : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.TemplatePool")
public:
    std::shared_ptr<Platform::TemplateAsset> Template;
    int Size = 0;

    // The first free copy, placed and activated; null when every copy is out (the pool never grows).
    Platform::SceneObject* Spawn(const glm::vec3& worldPos, const glm::quat& worldRot);
    Platform::SceneObject* Spawn() { return Spawn(glm::vec3(0.0f), glm::quat(1, 0, 0, 0)); }
    template <class T>
    T* Spawn(const glm::vec3& worldPos, const glm::quat& worldRot) {
        Platform::SceneObject* copy = Spawn(worldPos, worldRot);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* Spawn() {
        return Spawn<T>(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    }
    // Takes a copy back. A copy that is already free, or an object that is not one of this pool's
    // copies, is refused with an error, so no copy is ever handed out twice.
    void Return(Platform::SceneObject* toReturn);
    void ReturnAll();
    // Inactive, under the pool at its origin with the template's own scale.
    void ResetObject(Platform::SceneObject* toReset);
    // Copies handed out.
    int Count() const;
    int AvailableCount() const;

    static auto Fields() {
        return std::make_tuple(Platform::Field("Template", &TemplatePool::Template),
                               Platform::Field("Size", &TemplatePool::Size));
    }

protected:
    void Awake() override;

private:
    static void Prune(std::vector<Platform::Ref<Platform::SceneObject>>& list);
    static bool Holds(const std::vector<Platform::Ref<Platform::SceneObject>>& list, const Platform::SceneObject* object);

    std::vector<Platform::Ref<Platform::SceneObject>> _availableItems;
    std::vector<Platform::Ref<Platform::SceneObject>> _spawnedItems;
    glm::vec3 _templateScale{1.0f};
};

} // namespace QRN::Common
