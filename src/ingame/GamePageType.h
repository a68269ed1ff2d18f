#pragma once
// The full-screen page the hub has open.

namespace QRN::KX {

enum class GamePageType : int {
    None = 0,
    Skills = 1,
    Inventory = 2,
    Log = 3,
    City = 4,
    Menu = 5,
    City_HeroSelect = 6,
};

} // namespace QRN::KX
