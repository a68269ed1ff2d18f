/*
 * Start fills the slots with instances of the template's T component, parked under a new child
 * object, and until then a spawn returns null. A spawn advances _index, moves that slot's copy to
 * the requested world pose and passes it to StartNewObject, the hook for derived pools. Nothing
 * marks a copy as busy, so a caller can count on one only until the ring comes round to it again.
 */
#pragma once
// A ring of pre-made copies of a template, handed out in turn whether or not still in use.

#include <memory>
#include <string>
#include <vector>

#include "framework/QRNDebug.h"
#include "framework/QRNTools.h"
#include "platform/assets/resources/Asset.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Template.h"

namespace QRN::Common {

template <class T>
class Pool : public Platform::Component {
public:
    // Re-parents the copy under the pool parent at local position 0 and scale 1 (it stays active).
    virtual void ResetObject(T* objectToReset) {
        // Start passes null here for a slot whose clone has no T, so null has to be accepted.
        if (!objectToReset || !_poolParent) return;
        Platform::SceneObject& obj = objectToReset->Object();
        obj.SetParent(_poolParent.Get(), true);
        obj.GetTransform().SetLocalPosition(glm::vec3(0.0f));
        obj.GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
    virtual void StartNewObject(T* newObject) { (void)newObject; }
    virtual void InitializePool(Platform::SceneObject* poolParent) { (void)poolParent; }

    T* SpawnObject(const glm::vec3& worldPosition, const glm::quat& rotation) {
        return SpawnObjectFromPool(worldPosition, rotation);
    }

    // Starts with the second copy and wraps around.
    T* SpawnObjectFromPool(const glm::vec3& worldPosition, const glm::quat& rotation) {
        if (_pool.empty()) return nullptr;
        // Advancing before reading means that three copies come out as 1, 2, 0, 1. A null slot
        // still uses up its turn, so the next call tries the following copy.
        _index = (_index + 1) % static_cast<int>(_pool.size());
        T* copy = _pool[static_cast<size_t>(_index)].Get();
        if (!copy) return nullptr;
        copy->GetTransform().SetPosition(worldPosition);
        copy->GetTransform().SetRotation(rotation);
        StartNewObject(copy);
        return copy;
    }

    // Parks the copies whether or not they are in use, and leaves _index where it is.
    void ResetPool() {
        for (auto& copy : _pool) ResetObject(copy.Get());
    }

    // Configured fields, for the registration of each concrete pool.
    static Platform::FieldSpec<Pool> TemplateField() { return Platform::Field("_template", &Pool::_template); }
    static Platform::FieldSpec<Pool> PoolSizeField() { return Platform::Field("_poolSize", &Pool::_poolSize); }

    std::shared_ptr<Platform::TemplateAsset> _template;
    int _poolSize = 10;

protected:
    void Start() override {
        if (!_template) {
            QRNDebug::LogWarning("Pool has no template", this);
            return;
        }
        if (_poolSize <= 0) {
            QRNDebug::LogWarning("Invalid Pool Size given", this);
            return;
        }
        // The slots are sized up front, so a failed clone leaves a null slot and the ring length
        // stays _poolSize.
        _pool.assign(static_cast<size_t>(_poolSize), Platform::Ref<T>());
        Platform::SceneObject* parent =
            Platform::SceneObject::Create(QRNDebug::Format("Pool Parent: {0}", Platform::TypeNameOf<T>()), &Object());
        // ResetObject returns early while _poolParent is empty, so this must be set before the
        // loop parks the copies.
        _poolParent.Reset(parent);
        const glm::vec3 position = GetTransform().Position();
        for (int i = 0; i < _poolSize; ++i) {
            Platform::SceneObject* clone =
                QRNTools::Instantiate(_template.get(), position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), false);
            T* component = clone ? clone->GetComponent<T>() : nullptr;
            _pool[static_cast<size_t>(i)].Reset(component);
            ResetObject(component);
        }
        _index = 0;
        // Runs last so that an override finds the slots filled and the copies parked.
        InitializePool(_poolParent.Get());
    }

    void OnDestroy() override {
        for (auto& copy : _pool)
            if (T* c = copy.Get()) Platform::Destroy(c);
        _pool.clear();
        _template.reset();
        _poolParent.Reset();
    }

    std::vector<Platform::Ref<T>> _pool;
    int _index = 0;
    Platform::Ref<Platform::SceneObject> _poolParent;
};

} // namespace QRN::Common
