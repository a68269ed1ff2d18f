#pragma once
// Multicast callback list: add, remove, clear, "has listeners", invoke.
//
// How to listen:
// - Add(owner, fn): the entry belongs to a scene object or component. Once the owner is destroyed
//   the entry is skipped and dropped, so the callback never needs its own "am I still alive" test.
// - AddOnce(owner, fn): "detach, then attach exactly once": the owner's earlier entries on this list
//   are replaced, so calling it again (each OnEnable, each show) never stacks listeners.
// - Subscribe(...): the same entries, answered with a Subscription that removes its entry when it
//   is destroyed or reset; keep it as a member to listen exactly as long as the member lives.
// - Add(fn): an entry without an owner lives until removed or cleared.
//
// Invoke calls the entries listed when it starts, in order; an entry removed by an earlier listener
// is not called, one added during the call waits for the next Invoke. InvokeOnce is the one-shot
// answer: the list is emptied before any listener runs, so a listener may add itself again. A list
// destroyed by one of its listeners (its object destroyed at once) stops calling the rest.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/Ref.h"

namespace Platform {

using DelegateId = int;

// What a Subscription reaches its list through; the list clears it when it goes away.
class DelegateBase {
public:
    virtual ~DelegateBase() = default;
    virtual bool Remove(DelegateId id) = 0;
};

struct DelegateAnchor {
    DelegateBase* list = nullptr;
};

// Owns one entry of a list: destroying or resetting it removes the entry (if the list still exists).
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<DelegateAnchor> anchor, DelegateId id) : _anchor(std::move(anchor)), _id(id) {}
    Subscription(Subscription&& other) noexcept : _anchor(std::move(other._anchor)), _id(std::exchange(other._id, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _anchor = std::move(other._anchor);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the entry now.
    void Reset() {
        if (auto anchor = _anchor.lock(); anchor && anchor->list && _id) anchor->list->Remove(_id);
        _anchor.reset();
        _id = 0;
    }
    // Holds an entry of a list that still exists (the entry may since have been removed).
    bool IsActive() const {
        auto anchor = _anchor.lock();
        return anchor && anchor->list && _id;
    }

private:
    std::weak_ptr<DelegateAnchor> _anchor;
    DelegateId _id = 0;
};

template <class... Args>
class Delegate final : public DelegateBase {
public:
    using Fn = std::function<void(Args...)>;

    Delegate() = default;
    // A copy takes the entries, not the subscriptions: those still belong to the original.
    Delegate(const Delegate& other) : _entries(other._entries), _nextId(other._nextId) {}
    Delegate& operator=(const Delegate& other) {
        if (this != &other) {
            _entries = other._entries;
            _nextId = other._nextId;
        }
        return *this;
    }
    ~Delegate() override {
        if (_anchor) _anchor->list = nullptr;
    }

    DelegateId Add(Fn fn) { return Push(nullptr, std::move(fn)); }
    // Bound to `owner`: skipped and dropped once the owner is destroyed. A null or already
    // destroyed owner adds nothing and answers 0.
    DelegateId Add(const Tracked* owner, Fn fn) {
        if (!owner || !owner->IsAlive()) return 0;
        return Push(owner, std::move(fn));
    }
    // Replaces every earlier entry of `owner` on this list with this one.
    DelegateId AddOnce(const Tracked* owner, Fn fn) {
        RemoveOwnedBy(owner);
        return Add(owner, std::move(fn));
    }
    Subscription Subscribe(Fn fn) { return Hold(Add(std::move(fn))); }
    Subscription Subscribe(const Tracked* owner, Fn fn) { return Hold(Add(owner, std::move(fn))); }

    bool Remove(DelegateId id) override {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if (it->id == id) {
                _entries.erase(it);
                return true;
            }
        }
        return false;
    }
    // Removes the entries of `owner`; answers how many there were.
    size_t RemoveOwnedBy(const Tracked* owner) {
        if (!owner) return 0;
        return std::erase_if(_entries, [owner](const Entry& e) { return e.bound && e.owner.Get() == owner; });
    }
    void Clear() { _entries.clear(); }
    // Entries whose owner (if any) still exists.
    bool HasListeners() const { return Count() > 0; }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : _entries)
            if (e.Live()) ++n;
        return n;
    }
    // Replaces every listener with this one.
    DelegateId Set(Fn fn) {
        Clear();
        return Add(std::move(fn));
    }
    DelegateId Set(const Tracked* owner, Fn fn) {
        Clear();
        return Add(owner, std::move(fn));
    }

    void Invoke(Args... args) {
        DropDead();
        if (_entries.empty()) return;
        auto copy = _entries;
        auto anchor = Anchor(); // tells whether a listener destroyed this list
        for (auto& e : copy) {
            if (!anchor->list) return;
            if (!e.Live()) {
                Remove(e.id);
                continue;
            }
            if (!Contains(e.id)) continue; // removed by an earlier listener
            if (e.fn) e.fn(args...);
        }
    }
    // One-shot answer: the list is cleared before the listeners are called.
    void InvokeOnce(Args... args) {
        auto copy = std::move(_entries);
        _entries.clear();
        for (auto& e : copy)
            if (e.Live() && e.fn) e.fn(args...);
    }

private:
    struct Entry {
        DelegateId id;
        Fn fn;
        bool bound = false;
        Ref<const Tracked> owner;
        bool Live() const { return !bound || owner; }
    };
    DelegateId Push(const Tracked* owner, Fn fn) {
        DelegateId id = ++_nextId;
        _entries.push_back({id, std::move(fn), owner != nullptr, Ref<const Tracked>(owner)});
        return id;
    }
    bool Contains(DelegateId id) const {
        for (auto& e : _entries)
            if (e.id == id) return true;
        return false;
    }
    void DropDead() {
        std::erase_if(_entries, [](const Entry& e) { return !e.Live(); });
    }
    const std::shared_ptr<DelegateAnchor>& Anchor() {
        if (!_anchor) _anchor = std::make_shared<DelegateAnchor>(DelegateAnchor{this});
        return _anchor;
    }
    Subscription Hold(DelegateId id) { return id ? Subscription(Anchor(), id) : Subscription(); }

    std::vector<Entry> _entries;
    DelegateId _nextId = 0;
    std::shared_ptr<DelegateAnchor> _anchor;
};

} // namespace Platform
