#pragma once
// Names and descriptive texts of enumeration members, from the enum's name table
// (PLATFORM_ENUM_NAMES beside the enum, platform/system/EnumNames.h).

#include <optional>
#include <string>
#include <string_view>

#include "platform/system/EnumNames.h"

namespace QRN::Common {

template <class E>
concept DescribedEnum = Platform::NamedEnum<E>;

class EnumExtension {
public:
    // The member's name; a value that is no member gives its number.
    template <DescribedEnum E>
    static std::string GetName(E value) {
        return Platform::EnumName(value);
    }

    // The member's description when it has one, else its name.
    template <DescribedEnum E>
    static std::string GetDescription(E value) {
        const auto* m = Platform::FindEnumMember(value);
        if (m && !m->description.empty()) return std::string(m->description);
        return GetName(value);
    }

    // The member with exactly this name (case-sensitive).
    template <DescribedEnum E>
    static std::optional<E> TryParse(std::string_view name) {
        return Platform::EnumFromName<E>(name);
    }
};

} // namespace QRN::Common
