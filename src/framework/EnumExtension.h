#pragma once
// Names and descriptive texts of enumeration members. An enumeration takes part by specialising
// EnumInfo<E> with a `static constexpr std::array Members` of EnumMember<E>.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace QRN::Common {

template <class E>
struct EnumMember {
    E value;
    std::string_view name;
    std::string_view description = {};
};

template <class E>
struct EnumInfo;

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires { EnumInfo<E>::Members; };

class EnumExtension {
public:
    // The member's name; a value that is no member gives its number.
    template <DescribedEnum E>
    static std::string GetName(E value) {
        for (const auto& m : EnumInfo<E>::Members)
            if (m.value == value) return std::string(m.name);
        return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
    }

    // The member's description when it has one, else its name.
    template <DescribedEnum E>
    static std::string GetDescription(E value) {
        for (const auto& m : EnumInfo<E>::Members)
            if (m.value == value) return std::string(m.description.empty() ? m.name : m.description);
        return GetName(value);
    }

    // The member with exactly this name (case-sensitive).
    template <DescribedEnum E>
    static std::optional<E> TryParse(std::string_view name) {
        for (const auto& m : EnumInfo<E>::Members)
            if (m.name == name) return m.value;
        return std::nullopt;
    }
};

} // namespace QRN::Common
