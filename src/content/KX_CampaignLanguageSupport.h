#pragma once
// The language flags of one campaign, shipped apart from the campaigns ("CAM_1_SUPPORT").

#include <string>

#include "content/KX_CampaignModel.h"
#include "platform/system/JsonRecord.h"

namespace QRN::KX {

class KX_CampaignLanguageSupport {
public:
    std::string CampaignId;
    LanguageSupport TextLanguagesSupported;

    static std::string RecordName(const std::string& campaignId) { return campaignId + "_SUPPORT"; }
    // False with a reason for wrongly typed fields; the record is then unchanged.
    bool FromJson(const Platform::Json& json, std::string& error);
};
PLATFORM_JSON_RECORD(KX_CampaignLanguageSupport, CampaignId, TextLanguagesSupported)

} // namespace QRN::KX
