// How products are ordered, grouped and weighed.

#include "content/KX_ProductModel.h"
#include "platform/widgets/Culture.h"

namespace QRN::KX {

// A null other sorts last. The core set is settled before the numbers are compared, so it precedes
// even a product whose Type is 0. Otherwise the lower type number wins, as 20 before 40, and equal
// types go by their displayed names.
int KX_ProductModel::CompareTo(const KX_ProductModel* other) const {
    if (!other) return -1;
    const bool core = Type == ExpansionType::CoreSet;
    const bool otherCore = other->Type == ExpansionType::CoreSet;
    if (core || otherCore) return core == otherCore ? 0 : (core ? -1 : 1);
    if (Type != other->Type) return static_cast<int>(Type) < static_cast<int>(other->Type) ? -1 : 1;
    return Platform::Culture::Compare(ContentText::Get(NameKey), ContentText::Get(other->NameKey));
}

// The core set has no flag of its own and falls under Other, as does an unset type.
ProductType KX_ProductModel::ProductMask() const {
    using P = ProductType;
    switch (Type) {
    case ExpansionType::BigExpansion:
    case ExpansionType::SmallExpansion: return P::Expansions;
    case ExpansionType::AllyPack: return P::Ally;
    case ExpansionType::VillainPack: return P::Villain;
    case ExpansionType::GameMat: return P::GameMat;
    default: return P::Other;
    }
}

// Reached with 0 for a type outside the enum's names.
int KX_ProductModel::PowerMeterValue() const {
    switch (Type) {
    case ExpansionType::CoreSet: return 100;
    case ExpansionType::BigExpansion: return 60;
    case ExpansionType::SmallExpansion: return 40;
    case ExpansionType::AllyPack: return 10;
    case ExpansionType::VillainPack: return 10;
    case ExpansionType::GameMat: return 20;
    }
    return 0;
}

} // namespace QRN::KX
