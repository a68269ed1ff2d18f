/*
 * Wraps a vector and raises each event after the list has changed, so handlers see the new
 * contents. Changes made through Items() or SetItemAtIndex raise none. Items are matched with ==,
 * and T must be copyable and default-constructible.
 */
#pragma once
// An observable list: events on every addition and removal, and when it becomes empty.

#include <vector>

#include "framework/QRNDebug.h"
#include "platform/base/Delegate.h"

namespace QRN::Common {

template <class T>
class Manager {
public:
    using ManagerChangedDelegate = Platform::Delegate<T>;
    using ManagerEmptyDelegate = Platform::Delegate<>;

    // A negative capacity cast to size_t would become a huge number that reserve rejects, so it
    // counts as 0.
    explicit Manager(int capacity = 32) { _allItems.reserve(static_cast<size_t>(capacity > 0 ? capacity : 0)); }

    ManagerChangedDelegate ItemAdded;
    ManagerChangedDelegate ItemRemoved;
    ManagerEmptyDelegate Empty;

    std::vector<T>& Items() { return _allItems; }
    T operator[](int index) const { return GetItemAtIndex(index); }
    // Writes the list directly; an index outside it is logged and ignored.
    void SetItemAtIndex(int index, const T& item) {
        if (!ValidIndex(index)) {
            QRNDebug::LogError("Invalid index: " + std::to_string(index));
            return;
        }
        _allItems[static_cast<size_t>(index)] = item;
    }

    // Returns a copy. A bad index yields T{}, such as null for a pointer, which looks the same as
    // a stored null.
    T GetItemAtIndex(int index) const {
        if (!ValidIndex(index)) {
            QRNDebug::LogError("Invalid index: " + std::to_string(index));
            return T{};
        }
        return _allItems[static_cast<size_t>(index)];
    }

    int Count() const { return static_cast<int>(_allItems.size()); }

    void Add(const T& item) {
        _allItems.push_back(item);
        ItemAdded.Invoke(item);
    }

    // Takes out only the first equal item: removing 4 from {4, 7, 4} leaves {7, 4}.
    void Remove(const T& item) {
        int index = IndexOf(item);
        if (index < 0) return;
        // Copied before the erase, since the argument may refer to an element of this very list.
        T removed = _allItems[static_cast<size_t>(index)];
        _allItems.erase(_allItems.begin() + index);
        ItemRemoved.Invoke(removed);
        // Checked after the ItemRemoved handlers, so a handler that adds an item prevents Empty.
        if (_allItems.empty()) Empty.Invoke();
    }

    // Each item through Remove: one ItemRemoved per item, Empty at the end.
    void Clear() {
        // The count is fixed up front, so items that handlers add meanwhile cannot keep the loop
        // going.
        const int count = Count();
        for (int i = 0; i < count && !_allItems.empty(); ++i) {
            T first = _allItems.front();
            Remove(first);
        }
    }

    int IndexOf(const T& item) const {
        for (size_t i = 0; i < _allItems.size(); ++i)
            if (_allItems[i] == item) return static_cast<int>(i);
        return -1;
    }

private:
    bool ValidIndex(int index) const { return index >= 0 && index < Count(); }
    std::vector<T> _allItems;
};

} // namespace QRN::Common
