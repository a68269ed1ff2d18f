#pragma once
// Product categories and the ownership filter of the collection screen, as flags.

namespace QRN::KX {

enum class ProductType : int {
    Expansions = 1,
    Ally = 2,
    Villain = 4,
    Other = 8,
    GameMat = 16,
};

enum class ProductOwned : int {
    Owned = 1,
    NotOwned = 2,
};

} // namespace QRN::KX
