#pragma once
// Comparing JSON trees kind by kind: shared by the JSON reader's tests and its fuzz target.

#include <cstddef>

#include "platform/system/Json.h"

namespace TestSupport {

// Neither == nor the dump tells an unsigned number from a signed one of the same value: this
// compares the kind of every value, and the names of each object in order.
inline bool SameKinds(const Platform::Json& a, const Platform::Json& b) {
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_object())
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !SameKinds(*i, *j)) return false;
    if (a.is_array())
        for (std::size_t k = 0; k < a.size(); ++k)
            if (!SameKinds(a[k], b[k])) return false;
    return true;
}

} // namespace TestSupport
