#pragma once
// The time stamps of a raid: whole seconds of the app's clock, 0 until stamped.

#include "platform/system/JsonRecord.h"

namespace QRN::KX {

class KX_RaidData {
public:
    KX_RaidData() = default;
    explicit KX_RaidData(int selectRaidTime) : SelectRaidTime(selectRaidTime) {}

    int SelectRaidTime = 0;
    int StartCampaignTime = 0;
    int SelectArmoryTime = 0;
    int BeginRaidTime = 0;
    int FinishFirstActivationTime = 0;
    int EndRaidTime = 0;
};

PLATFORM_JSON_RECORD(KX_RaidData, SelectRaidTime, StartCampaignTime, SelectArmoryTime, BeginRaidTime,
                     FinishFirstActivationTime, EndRaidTime)

} // namespace QRN::KX
