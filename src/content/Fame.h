#pragma once
// Fame titles of a campaign and medal tiers of a raid.

namespace QRN::KX {

enum class Fame : int {
    None = 0,
    Insignificant = 1,
    Noteworthy = 2,
    Impressive = 3,
    Celebrated = 4,
    Heroic = 5,
    Legendary = 6,
    Bronze = 7,
    Silver = 8,
    Gold = 9,
    Platinum = 10,
};

} // namespace QRN::KX
