#pragma once
// The one way to name an enum's members, written beside the enum in its namespace:
//
//   enum class Rank : int { Regular = 0, Elite = 3 };
//   PLATFORM_ENUM_NAMES(Rank, {Rank::Regular, "Regular"}, {Rank::Elite, "Elite", "An elite unit"})
//   PLATFORM_FLAG_NAMES(Traits, {Traits::Hero, "Hero"}, {Traits::Ally, "Ally"})   // bit flags
//
// The table is found by argument-dependent look-up (a nested enum's table goes in the namespace of
// the class that declares it). Names are the texts content and records may use; the optional
// description is a text for people. Records and content read a member by name or by number.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Platform {

template <class E>
struct EnumMember {
    E value;
    std::string_view name;
    std::string_view description = {};
};

template <class E>
struct EnumNameTable {
    bool flags = false;
    std::span<const EnumMember<E>> members;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumNamesOf(e) } -> std::same_as<EnumNameTable<E>>;
};

template <NamedEnum E>
EnumNameTable<E> EnumNames() {
    return EnumNamesOf(E{});
}

template <NamedEnum E>
const EnumMember<E>* FindEnumMember(E value) {
    for (const auto& m : EnumNames<E>().members)
        if (m.value == value) return &m;
    return nullptr;
}

// The member called exactly `name`.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& m : EnumNames<E>().members)
        if (m.name == name) return m.value;
    return std::nullopt;
}

// The member's name; a value that is no member gives its number.
template <NamedEnum E>
std::string EnumName(E value) {
    if (const auto* m = FindEnumMember(value)) return std::string(m->name);
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

// A member; for flags, any combination of members (no bit outside them).
template <NamedEnum E>
bool IsValidEnum(E value) {
    const auto table = EnumNames<E>();
    if (!table.flags) return FindEnumMember(value) != nullptr;
    using U = std::underlying_type_t<E>;
    U all = 0;
    for (const auto& m : table.members) all |= static_cast<U>(m.value);
    const U raw = static_cast<U>(value);
    return raw >= 0 && (raw & ~all) == 0;
}

} // namespace Platform

#define PLATFORM_ENUM_NAME_TABLE(E, FLAGS, ...)                                     \
    inline ::Platform::EnumNameTable<E> EnumNamesOf(E) {                            \
        static constexpr ::Platform::EnumMember<E> kMembers[] = {__VA_ARGS__};       \
        return {FLAGS, kMembers};                                                   \
    }
#define PLATFORM_ENUM_NAMES(E, ...) PLATFORM_ENUM_NAME_TABLE(E, false, __VA_ARGS__)
#define PLATFORM_FLAG_NAMES(E, ...) PLATFORM_ENUM_NAME_TABLE(E, true, __VA_ARGS__)
