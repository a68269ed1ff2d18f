// Reading a campaign's language flags.

#include <string>

#include "content/KX_CampaignLanguageSupport.h"
#include "platform/system/JsonRecord.h"

namespace QRN::KX {

bool KX_CampaignLanguageSupport::FromJson(const Platform::Json& json, std::string& error) {
    // The comma expression stores the reason in error first and then yields false, so anything but
    // an object stops here.
    if (!json.is_object()) return error = "expected an object", false;
    return Platform::ReadRecordFrom(json, *this, &error);
}

} // namespace QRN::KX
