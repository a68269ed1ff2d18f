#pragma once
// Reduces a screen resolution to its aspect ratio: (16, 9) for 1920 by 1080.

#include <glm/glm.hpp>

namespace QRN::Common {

class AspectRatio {
public:
    // (r x m rounded to 2 decimals, m) for the first m from 1 at which that rounding (halves to
    // even) equals r x m rounded to a whole number, r = x / y. A width or height of 0 or below
    // comes back unchanged, as does a size with no such m up to y. With debug the result is logged.
    static glm::vec2 GetAspectRatio(int x, int y, bool debug = false);
    static glm::vec2 GetAspectRatio(glm::vec2 xy, bool debug = false);
};

} // namespace QRN::Common
