#pragma once
// Mending a record before it is written: JSON has no form for a float that is not finite.

#include <cmath>
#include <string>
#include <string_view>

#include "platform/system/JsonRecord.h"

namespace Platform {

// Puts 0 in place of every float that is not finite (NaN, infinity), which a record cannot hold,
// and calls report(path) for each, with the path a read failure would give ("Items[2].Hp").
// The count of replaced values. Free-form JSON fields are left as they are.
template <class T, class Report>
int ReplaceNonFinite(T& value, Report&& report, const std::string& path = std::string()) {
    using namespace JsonDetail;
    const auto within = [&path](std::string_view segment) {
        if (path.empty() || (!segment.empty() && segment.front() == '[')) return path + std::string(segment);
        return path + "." + std::string(segment);
    };
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isfinite(value)) return 0;
        value = T(0);
        report(path);
        return 1;
    } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
        return value ? ReplaceNonFinite(*value, report, path) : 0;
    } else if constexpr (IsGlmVec<T>::value) {
        int count = 0;
        for (glm::length_t i = 0; i < T::length(); ++i) count += ReplaceNonFinite(value[i], report, within(kVectorKeys[i]));
        return count;
    } else if constexpr (IsVector<T>::value) {
        int count = 0;
        if constexpr (!std::is_same_v<typename T::value_type, bool>)
            for (size_t i = 0; i < value.size(); ++i) count += ReplaceNonFinite(value[i], report, within("[" + std::to_string(i) + "]"));
        return count;
    } else if constexpr (IsStringMap<T>::value) {
        int count = 0;
        for (auto& [key, element] : value) count += ReplaceNonFinite(element, report, within(key));
        return count;
    } else if constexpr (Record<T>) {
        int count = 0;
        ForEachField<T>([&](const auto& field) { count += ReplaceNonFinite(value.*field.member, report, within(field.name)); });
        return count;
    } else {
        return 0;
    }
}

} // namespace Platform
