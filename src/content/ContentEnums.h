#pragma once
// The names content files may use for enum values (the integer value works too).

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QRN::KX {

template <class E>
struct EnumNames;

struct EnumTable {
    bool flags = false;
    std::vector<std::pair<const char*, int>> values;

    std::optional<int> ValueOf(const std::string& name) const {
        for (auto& [n, v] : values)
            if (name == n) return v;
        return std::nullopt;
    }
    bool IsMember(int value) const {
        for (auto& entry : values)
            if (entry.second == value) return true;
        return false;
    }
    // A flags value is valid when it has no bit outside the members.
    bool IsValid(int value) const {
        if (!flags) return IsMember(value);
        int all = 0;
        for (auto& entry : values) all |= entry.second;
        return value >= 0 && (value & ~all) == 0;
    }
    std::string NameOf(int value) const {
        for (auto& [n, v] : values)
            if (v == value) return n;
        return std::to_string(value);
    }
};

} // namespace QRN::KX
