#pragma once
// Helpers the script actions share: the component behind an object field, and callbacks that act
// only for the state entry that started them and never after the action is gone.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/fsm/FsmFields.h"
#include "platform/fsm/FsmStateAction.h"
#include "platform/object/SceneObject.h"

namespace QRN::KX::Actions {

// "Rounded" in the scripts: the nearest integer, halves to the even neighbour (2.5 gives 2).
// Clamped to the int range (a NaN gives 0), so the conversion is always defined.
inline int RoundHalfEven(float value) {
    const double r = std::nearbyint(static_cast<double>(value));
    if (!(r == r)) return 0;
    if (r >= 2147483647.0) return 2147483647;
    if (r <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(r);
}

// The T on the object a field holds; null when the field is unset or holds no object.
template <class T>
T* ComponentOf(const Platform::FsmObject& field) {
    if (field.IsNone()) return nullptr;
    Platform::SceneObject* obj = field.Get();
    return obj ? obj->GetComponent<T>() : nullptr;
}

// Writes an output field that holds a variable or a constant; an unset field stays unset.
template <class Field, class Value>
void SetIfSet(Field& field, Value value) {
    if (!field.IsNone()) field.SetValue(std::move(value));
}

// A member of an action. Calls wrapped by Guard run only while the action exists and is still in
// the state entry that made the wrapper: a dialog or camera callback that arrives after its state
// was left (or left and entered again) does nothing.
class EntryGuard {
public:
    explicit EntryGuard(const Platform::FsmStateAction& action) : _action(&action) {}
    EntryGuard(const EntryGuard&) = delete;
    EntryGuard& operator=(const EntryGuard&) = delete;

    // Callable with any arguments the wrapped function takes (a dialog's answer, for instance).
    template <class F>
    auto Guard(F fn) const {
        std::weak_ptr<const Platform::FsmStateAction*> alive = _alive;
        const uint64_t entry = _action->EntrySerial();
        return [alive, entry, fn = std::move(fn)](auto... args) mutable {
            auto action = alive.lock();
            if (!action || !(*action)->Entered() || (*action)->EntrySerial() != entry) return;
            fn(args...);
        };
    }

private:
    const Platform::FsmStateAction* _action;
    std::shared_ptr<const Platform::FsmStateAction*> _alive = std::make_shared<const Platform::FsmStateAction*>(_action);
};

} // namespace QRN::KX::Actions
