#pragma once
// An enemy action card line: its text key, default range and secondary priority.

#include <string>

#include "content/ContentBase.h"

namespace QRN::KX {

class KX_EnemyActionModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_EnemyActionModel")
public:
    std::string Key;
    int DefaultRange = 3;
    std::string SecondaryPriority;
};
PLATFORM_JSON_RECORD(KX_EnemyActionModel, Key, DefaultRange, SecondaryPriority)

} // namespace QRN::KX
