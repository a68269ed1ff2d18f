#pragma once
// Text keys and colours of fame titles and raid medal tiers, and the tier after a tier.

#include <string>

#include "content/Fame.h"
#include "platform/system/Color.h"

namespace QRN::KX {

class FameHelper {
public:
    // "" for None and values outside the enum.
    static std::string GetKey(Fame fame);
    // The medal colour of a raid tier; white for everything else, campaign titles included.
    static Platform::Color GetColor(Fame fame);
    // Bronze, Silver, Gold, Platinum, then None; None for anything that is not a tier.
    static Fame GetNextFameTier(Fame fame);
    // The medal's name, which its sprites are named after ("Bronze" to "Platinum"); "" for the rest.
    static std::string GetTierName(Fame fame);
};

} // namespace QRN::KX
