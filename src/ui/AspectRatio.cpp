/*
 * Searches for the smallest height at which a resolution's width comes out whole to two decimals,
 * and returns that pair.
 */
#include "ui/AspectRatio.h"

#include <cmath>

#include "framework/QRNDebug.h"

namespace QRN::Common {

glm::vec2 AspectRatio::GetAspectRatio(int x, int y, bool debug) {
    glm::vec2 result{static_cast<float>(x), static_cast<float>(y)};
    if (x > 0 && y > 0) {
        const float r = static_cast<float>(x) / static_cast<float>(y);
        for (int m = 1; m <= y; ++m) {
            // For 1280 by 800, r is 1.6: m from 1 to 4 gives 1.6, 3.2, 4.8 and 6.4, and m = 5
            // gives 8, so the result is 8:5, not 16:10.
            const double v = static_cast<double>(r * static_cast<float>(m));
            const double twoDecimals = std::nearbyint(v * 100.0) / 100.0;
            if (twoDecimals == std::nearbyint(v)) {
                result = {static_cast<float>(twoDecimals), static_cast<float>(m)};
                break;
            }
        }
    }
    if (debug)
        QRNDebug::Log("Aspect ratio is " + QRNDebug::ToText(result.x) + ":" + QRNDebug::ToText(result.y) + " (Resolution: " + std::to_string(x) +
                      "x" + std::to_string(y) + ")");
    return result;
}

// The casts drop fractions, so 1919.9 counts as 1919.
glm::vec2 AspectRatio::GetAspectRatio(glm::vec2 xy, bool debug) { return GetAspectRatio(static_cast<int>(xy.x), static_cast<int>(xy.y), debug); }

} // namespace QRN::Common
