#pragma once
// An RGBA colour with float channels; white is the default (and the "unset" value in the game).

#include <optional>
#include <string_view>

namespace Platform {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    // Exact comparison: colours restored from JSON are compared for equality.
    constexpr bool operator==(const Color&) const = default;

    // "rrggbb" or "rrggbbaa" (hex digits of either case, no '#'); nullopt for anything else.
    static std::optional<Color> FromHex(std::string_view hex);
};

} // namespace Platform
