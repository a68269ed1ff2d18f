#pragma once
// Metadata that only the scene editor reads; nothing acts on it at run time.

#include <typeindex>
#include <typeinfo>

namespace QRN::Common {

struct MinMaxRangeAttribute {
    float minLimit = 0.0f;
    float maxLimit = 0.0f;
    MinMaxRangeAttribute(float minLimitValue, float maxLimitValue) : minLimit(minLimitValue), maxLimit(maxLimitValue) {}
};

struct BitMaskAttribute {
    std::type_index EnumType;
    explicit BitMaskAttribute(std::type_index enumType) : EnumType(enumType) {}
};

struct SortingLayerAttribute {};

class BitMask {};

} // namespace QRN::Common
