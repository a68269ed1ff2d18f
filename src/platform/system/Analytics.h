#pragma once
// Analytics events kept locally: one JSON line per event in PersistentDataPath()/"analytics.jsonl".

#include "platform/system/JsonRecord.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

struct AnalyticsEvent {
    std::string name;
    std::string time;  // local date-time "YYYY-MM-DDTHH:MM:SS" from Clock::Current()
    Json data;         // object in the order given; a repeated key keeps its last value
};

class Analytics {
public:
    using Data = std::vector<std::pair<std::string, Json>>;

    // Appends {"event":..,"time":..,"data":{..}}; false when the name is empty or the write failed
    // (the event is still recorded in memory unless the name was empty).
    static bool CustomEvent(std::string_view name, const Data& data = {});

    // The events of this run, oldest first.
    static std::vector<AnalyticsEvent> Recorded();
    static void ClearRecorded();
};

} // namespace Platform
