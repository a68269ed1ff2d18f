#pragma once
// Base of every behaviour attached to a scene object, with the lifecycle hooks.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/base/Reflectable.h"
#include "platform/base/TypeName.h"

namespace Platform {

class SceneObject;
class Transform;
class Routine;
class RoutineHandle;
struct RoutineState;

class Component : public Tracked, public LogContext, public Reflectable {
public:
    Component() = default;
    ~Component() override;

    static const char* StaticTypeName() { return "Platform.Component"; }
    const char* TypeName() const override { return "Platform.Component"; }

    SceneObject& Object() const { return *_object; }
    SceneObject* ObjectPtr() const { return _object; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Lifecycle state, readable by the runtime and by tests.
    bool HasAwoken() const { return _awoken; }
    bool HasStarted() const { return _started; }
    bool IsEnabledCalled() const { return _onEnableCalled; }
    bool IsDestroyed() const { return !IsAlive(); }

    // Look-ups relative to this component's object.
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Timed sequences hosted by this component; they end with the object's deactivation.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    std::string LogContextName() const override;

protected:
    // Creation hook: once, after the whole tree it arrives with exists, on an active object.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Once, before the first Update.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    // Only for components whose creation hook ran.
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Runtime;
    friend class Lifecycle;
    friend class RoutineScheduler;
    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _onEnableCalled = false;
    bool _destroying = false;
    bool _destroyHookRan = false;
    std::vector<std::weak_ptr<RoutineState>> _routines;
};

} // namespace Platform
