/*
 * Records named events in memory and appends each as one JSON line to a file in the persistent
 * data folder. One mutex guards both the list and the append, so calls from several threads keep
 * the same order in each.
 */
#include "platform/system/Analytics.h"

#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Log.h"
#include "platform/system/Paths.h"

#include <fmt/format.h>

#include <mutex>

namespace Platform {
namespace {

struct AnalyticsState {
    std::mutex mutex;
    std::vector<AnalyticsEvent> recorded;
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

std::string FormatTime(const std::tm& t) {
    // The tm fields count years from 1900 and months from 0, so 124 and 0 print as 2024-01.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                       t.tm_min, t.tm_sec);
}

} // namespace

bool Analytics::CustomEvent(std::string_view name, const Data& data) {
    if (name.empty()) {
        Log::Error("Analytics: an event needs a name");
        return false;
    }
    AnalyticsEvent event;
    event.name = std::string(name);
    event.time = FormatTime(Clock::Current()->LocalNow());
    event.data = Json::object();
    for (const auto& [key, value] : data) event.data[key] = value;

    Json line = Json::object();
    line["event"] = event.name;
    line["time"] = event.time;
    line["data"] = event.data;
    std::string text = DumpJson(line, false) + "\n";

    AnalyticsState& s = State();
    // Taken only after the line is built, then held through the file write.
    std::lock_guard lock(s.mutex);
    s.recorded.push_back(std::move(event));
    return FileSystem::AppendText(Paths::PersistentDataPath() / "analytics.jsonl", text);
}

std::vector<AnalyticsEvent> Analytics::Recorded() {
    AnalyticsState& s = State();
    std::lock_guard lock(s.mutex);
    // Returns a copy made under the lock, so later events don't alter what the caller holds.
    return s.recorded;
}

void Analytics::ClearRecorded() {
    AnalyticsState& s = State();
    std::lock_guard lock(s.mutex);
    s.recorded.clear();
}

} // namespace Platform
