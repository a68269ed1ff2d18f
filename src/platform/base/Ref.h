#pragma once
// Weak references to scene objects and components: they read as empty from the
// moment their target is destroyed (marked for destruction or destroyed at once).

#include <cassert>
#include <cstdlib>
#include <memory>

#include "platform/base/Tracked.h"
#include "platform/system/Log.h"

namespace Platform {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { Reset(other.Get()); }

    void Reset(T* target = nullptr) {
        if (target && static_cast<const Tracked*>(target)->IsAlive()) {
            _link = static_cast<const Tracked*>(target)->Link();
            _ptr = target;
        } else {
            _link.reset();
            _ptr = nullptr;
        }
    }

    // The target, or null when empty or destroyed.
    T* Get() const { return (_link && _link->IsAlive()) ? _ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }

    T* operator->() const {
        T* p = Get();
        if (!p) {
            Log::Exception("Dereferenced an empty or destroyed reference");
            std::abort();
        }
        return p;
    }
    T& operator*() const { return *operator->(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    std::shared_ptr<const Liveness> _link;
    T* _ptr = nullptr;
};

} // namespace Platform
