#pragma once
// An enemy surge priority line: its text key.

#include <string>

#include "content/ContentBase.h"

namespace QRN::KX {

class KX_EnemySurgePriorityModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_EnemySurgePriorityModel")
public:
    std::string Key;
};
PLATFORM_JSON_RECORD(KX_EnemySurgePriorityModel, Key)

} // namespace QRN::KX
