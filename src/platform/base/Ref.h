#pragma once
// Weak references to scene objects and components: they read as empty from the
// moment their target is destroyed (marked for destruction or destroyed at once).

#include <cassert>
#include <cstdlib>
#include <memory>

#include "platform/system/Log.h"

namespace Platform {

// The link a tracked object shares with every Ref to it; revoked when the object dies.
struct TrackedLink {
    void* target = nullptr;
    bool alive = true;
};

class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() {
        Revoke();
        if (_exists) *_exists = false;
    }

    // True until the object is deleted (later than Revoke for deferred destruction).
    std::shared_ptr<bool> ExistenceToken() const {
        if (!_exists) _exists = std::make_shared<bool>(true);
        return _exists;
    }

    const std::shared_ptr<TrackedLink>& Link() const {
        if (!_link) {
            _link = std::make_shared<TrackedLink>();
            _link->target = const_cast<Tracked*>(this);
        }
        return _link;
    }
    bool IsAlive() const { return !_revoked; }

protected:
    friend class Lifecycle;
    void Revoke() {
        _revoked = true;
        if (_link) {
            _link->alive = false;
            _link->target = nullptr;
        }
    }

private:
    mutable std::shared_ptr<TrackedLink> _link;
    mutable std::shared_ptr<bool> _exists;
    bool _revoked = false;
};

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
    T* Get() const { return (_link && _link->alive) ? _ptr : nullptr; }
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
    std::shared_ptr<TrackedLink> _link;
    T* _ptr = nullptr;
};

} // namespace Platform
