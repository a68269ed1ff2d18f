#pragma once
// Base of scene components that exist once. The first one created (or found by a look-up)
// is the instance; a later copy destroys itself without initializing.
// Subclasses that override Awake or OnDestroy must call the base's.

#include <string>

#include "framework/QRNDebug.h"
#include "platform/base/Ref.h"
#include "platform/base/TypeName.h"
#include "platform/object/SceneObject.h"
#include "platform/world/Runtime.h"

namespace QRN::Common {

template <class T>
class SingletonBehaviour : public Platform::Component {
public:
    // The stored instance; when empty (or destroyed), the first active T in the loaded scenes.
    static T* Instance() {
        if (!s_instance.Get()) s_instance.Reset(FindInstance());
        return s_instance.Get();
    }

    // Whether an instance is stored; never searches.
    static bool IsInitialized() { return s_instance.Get() != nullptr; }

    static T* FindInstance() {
        Platform::Runtime* runtime = Platform::Runtime::Current();
        T* found = runtime ? runtime->FindObjectOfType<T>() : nullptr;
        if (!found) QRNDebug::LogError("Unable to find SingletonBehaviour of type " + Platform::TypeNameOf<T>());
        return found;
    }

    virtual void Initialize() {}
    virtual void Shutdown() {}

protected:
    void Awake() override {
        T* self = static_cast<T*>(this);
        T* stored = s_instance.Get();
        if (stored && stored != self) {
            if (Platform::Runtime::Current())
                Platform::Destroy(this);
            else
                Platform::DestroyImmediate(this);
            return;
        }
        s_instance.Reset(self);
        Initialize();
    }

    void OnDestroy() override {
        T* stored = s_instance.Get();
        if (!stored || stored == static_cast<T*>(this)) s_instance.Reset();
        Shutdown();
    }

private:
    inline static Platform::Ref<T> s_instance;
};

} // namespace QRN::Common
