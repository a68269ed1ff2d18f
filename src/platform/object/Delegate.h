#pragma once
// Multicast callback list: add, remove, clear, "has listeners", invoke.
// Invoke copies the list first, so listeners may add or remove listeners while called.

#include <functional>
#include <utility>
#include <vector>

namespace Platform {

using DelegateId = int;

template <class... Args>
class Delegate {
public:
    using Fn = std::function<void(Args...)>;

    DelegateId Add(Fn fn) {
        DelegateId id = ++_nextId;
        _entries.push_back({id, std::move(fn)});
        return id;
    }
    bool Remove(DelegateId id) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if (it->id == id) {
                _entries.erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() { _entries.clear(); }
    bool HasListeners() const { return !_entries.empty(); }
    size_t Count() const { return _entries.size(); }
    // Replaces every listener with this one.
    DelegateId Set(Fn fn) {
        Clear();
        return Add(std::move(fn));
    }

    void Invoke(Args... args) const {
        auto copy = _entries;
        for (auto& e : copy) {
            if (!Contains(e.id)) continue; // removed by an earlier listener
            if (e.fn) e.fn(args...);
        }
    }
    // One-shot answer: the list is cleared before the listeners are called.
    void InvokeOnce(Args... args) {
        auto copy = std::move(_entries);
        _entries.clear();
        for (auto& e : copy)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        DelegateId id;
        Fn fn;
    };
    bool Contains(DelegateId id) const {
        for (auto& e : _entries)
            if (e.id == id) return true;
        return false;
    }
    std::vector<Entry> _entries;
    DelegateId _nextId = 0;
};

} // namespace Platform
