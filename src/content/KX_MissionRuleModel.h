#pragma once
// A mission rule card: its name, text key and picture.

#include <string>

#include "content/ContentBase.h"

namespace QRN::KX {

class KX_MissionRuleModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_MissionRuleModel")
public:
    std::string Name;
    std::string Key;
    RuntimeSprite Image;
};
PLATFORM_JSON_RECORD(KX_MissionRuleModel, Name, Key, Image)

} // namespace QRN::KX
