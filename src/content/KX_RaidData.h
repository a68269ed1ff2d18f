#pragma once
// The timing record of a raid: whole seconds of the app's clock, 0 until stamped. It also collects
// values handed over by the raid's scripts and sends everything as analytics events when the
// raid's mission ends. Only the stamps are saved.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/JsonRecord.h"

namespace Platform {
class FsmVariable;
}

namespace QRN::KX {

class KX_RaidData {
public:
    // One pack of script values, keyed by display name in the order they arrived.
    using Pack = std::vector<std::pair<std::string, Platform::Json>>;
    static constexpr size_t kPackSize = 10;

    KX_RaidData() = default;
    // StartCampaignTime is now.
    explicit KX_RaidData(int selectRaidTime);

    int SelectRaidTime = 0;
    int StartCampaignTime = 0;
    int SelectArmoryTime = 0;
    int BeginRaidTime = 0;
    int FinishFirstActivationTime = 0;
    int EndRaidTime = 0;

    void SelectArmoryTimeStamp(int time) { SelectArmoryTime = time; }
    void BeginRaidTimeStamp(int time) { BeginRaidTime = time; }
    void EndRaidTimeStamp(int time) { EndRaidTime = time; }
    // The first call wins.
    void FinishFirstActivationTimeStamp(int time) {
        if (FinishFirstActivationTime == 0) FinishFirstActivationTime = time;
    }

    // Collects each variable's display name and current value, ten entries per pack. A name
    // already in the pack being filled takes the newer value in its place.
    void AddData(const std::vector<std::shared_ptr<Platform::FsmVariable>>& variables);
    // Sends the summary, the playtime and one event per filled pack; the packs are emptied, so a
    // second call sends no script values.
    void SendData(bool isVictory);

    const std::vector<Pack>& Packs() const { return _subDataDicts; }
    // The app's clock now, cut to whole seconds.
    static int Now();

private:
    std::vector<Pack> _subDataDicts{Pack{}};
    int _currentDictIndex = 0;
};

PLATFORM_JSON_RECORD(KX_RaidData, SelectRaidTime, StartCampaignTime, SelectArmoryTime, BeginRaidTime,
                     FinishFirstActivationTime, EndRaidTime)

} // namespace QRN::KX
