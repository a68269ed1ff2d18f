#pragma once
// The key names of a record type's field table, recorded once per type: a record's values are then
// found in one walk over its keys, not by one search per field in every pass.

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/system/JsonRecord.h"

namespace QRN::KX::detail {

class FieldNames {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    template <Platform::Record T>
    static const FieldNames& Of() {
        static const FieldNames names = [] {
            FieldNames n;
            Platform::ForEachField<T>([&n](const auto& field) {
                n._sorted.emplace_back(field.name, n._inOrder.size());
                n._inOrder.push_back(field.name);
            });
            std::sort(n._sorted.begin(), n._sorted.end());
            return n;
        }();
        return names;
    }

    size_t Size() const { return _inOrder.size(); }
    // The name at a place of the table, as the table spells it (the same pointer on every walk).
    const char* NameAt(size_t index) const { return _inOrder[index]; }

    // The field's place in its table; npos when the table has no such key.
    size_t IndexOf(std::string_view name) const {
        auto it = std::lower_bound(_sorted.begin(), _sorted.end(), name,
                                   [](const auto& entry, std::string_view n) { return entry.first < n; });
        return it != _sorted.end() && it->first == name ? it->second : npos;
    }
    // The same, trying `hint` first: records mostly list their keys in the table's order.
    size_t IndexOf(std::string_view name, size_t hint) const {
        return hint < _inOrder.size() && name == _inOrder[hint] ? hint : IndexOf(name);
    }

private:
    std::vector<std::pair<std::string_view, size_t>> _sorted;
    std::vector<const char*> _inOrder;
};

} // namespace QRN::KX::detail
