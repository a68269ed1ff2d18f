#pragma once
// The full-screen page the hub has open.

#include "platform/system/EnumNames.h"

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

// Beside the enum, as for the gated elements: scripts name pages by these integers.
PLATFORM_ENUM_NAMES(GamePageType, {GamePageType::None, "None"}, {GamePageType::Skills, "Skills"}, {GamePageType::Inventory, "Inventory"},
                    {GamePageType::Log, "Log"}, {GamePageType::City, "City"}, {GamePageType::Menu, "Menu"},
                    {GamePageType::City_HeroSelect, "City_HeroSelect"})

} // namespace QRN::KX
