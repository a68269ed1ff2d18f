#pragma once
// The one liveness record of a scene object or component, and the base that owns it.

#include <memory>

namespace Platform {

// Shared by everything that must notice an object's end: its Refs, delegate entries bound to it,
// the sequences it hosts and the walks that run its hooks. Alive until the object is destroyed
// (marked for destruction or destroyed at once); it exists until it is deleted, which for a
// deferred destroy is later, at the end of the frame.
class Liveness {
public:
    bool IsAlive() const { return _state == State::Alive; }
    bool Exists() const { return _state != State::Deleted; }

private:
    friend class Tracked;
    enum class State : unsigned char { Alive, Destroyed, Deleted };
    State _state = State::Alive;
};

class Tracked {
public:
    Tracked() : _liveness(std::make_shared<Liveness>()) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { _liveness->_state = Liveness::State::Deleted; }

    bool IsAlive() const { return _liveness->IsAlive(); }
    // Keep this to ask later whether the object is still alive or still exists.
    std::shared_ptr<const Liveness> Link() const { return _liveness; }

protected:
    friend class Lifecycle;
    // Destroyed: references read empty from now on.
    void Revoke() {
        if (_liveness->_state == Liveness::State::Alive) _liveness->_state = Liveness::State::Destroyed;
    }

private:
    std::shared_ptr<Liveness> _liveness;
};

} // namespace Platform
