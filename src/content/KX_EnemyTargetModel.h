#pragma once
// An enemy target line: its text key.

#include <string>

#include "content/ContentBase.h"

namespace QRN::KX {

class KX_EnemyTargetModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_EnemyTargetModel")
public:
    std::string Key;
};
PLATFORM_JSON_RECORD(KX_EnemyTargetModel, Key)

} // namespace QRN::KX
