#pragma once
// Product categories of the collection screen.

namespace QRN::KX {

class KX_CollectionManager {
public:
    enum class ProductType : int {
        Expansions = 1,
        Ally = 2,
        Villain = 4,
        Other = 8,
        GameMat = 16,
    };
};

} // namespace QRN::KX
