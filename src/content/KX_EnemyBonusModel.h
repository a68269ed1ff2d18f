#pragma once
// An enemy bonus line: its text key and the range it adds.

#include <string>

#include "content/ContentBase.h"

namespace QRN::KX {

class KX_EnemyBonusModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_EnemyBonusModel")
public:
    std::string Key;
    int AdditionalRange = 0;
};
PLATFORM_JSON_RECORD(KX_EnemyBonusModel, Key, AdditionalRange)

} // namespace QRN::KX
