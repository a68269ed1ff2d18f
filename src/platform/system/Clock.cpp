#include "platform/system/Clock.h"

#include <chrono>
#include <cmath>
#include <mutex>

namespace Platform {
namespace {

// Days from 1970-01-01 to y-m-d (civil calendar; the usual era-based formula).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// Ticks of 1970-01-01 counted from 0001-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
constexpr int64_t kTicksPerDay = 86400LL * Clock::kTicksPerSecond;

int64_t SteadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct ClockState {
    std::mutex mutex;
    std::shared_ptr<IClock> current = std::make_shared<SystemClock>();
};

ClockState& State() {
    static ClockState state;
    return state;
}

} // namespace

std::tm IClock::LocalNow() const { return Clock::DateFromTicks(NowTicks()); }

SystemClock::SystemClock() : _startNanos(SteadyNanos()) {}

double SystemClock::RealSeconds() const { return static_cast<double>(SteadyNanos() - _startNanos) / 1e9; }

int64_t SystemClock::NowTicks() const {
    using namespace std::chrono;
    auto now = system_clock::now();
    auto sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    return kUnixEpochTicks + sinceEpoch / 100 + static_cast<int64_t>(local.tm_gmtoff) * Clock::kTicksPerSecond;
}

ManualClock::ManualClock() : _ticks(Clock::TicksFromDate(2024, 1, 1)) {}

void ManualClock::Advance(double seconds) {
    _realSeconds += seconds;
    _ticks += static_cast<int64_t>(std::llround(seconds * static_cast<double>(Clock::kTicksPerSecond)));
}

std::shared_ptr<IClock> Clock::Current() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    return s.current;
}

void Clock::SetCurrent(std::shared_ptr<IClock> clock) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.current = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

int64_t Clock::TicksFromDate(int year, int month, int day, int hour, int minute, int second) {
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    int64_t secondsOfDay = int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
    return kUnixEpochTicks + days * kTicksPerDay + secondsOfDay * kTicksPerSecond;
}

std::tm Clock::DateFromTicks(int64_t ticks) {
    int64_t sinceEpoch = ticks - kUnixEpochTicks;
    int64_t days = sinceEpoch / kTicksPerDay;
    int64_t rest = sinceEpoch % kTicksPerDay;
    if (rest < 0) {
        rest += kTicksPerDay;
        --days;
    }
    int64_t seconds = rest / kTicksPerSecond;
    int64_t year = 0;
    unsigned month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    std::tm result{};
    result.tm_year = static_cast<int>(year - 1900);
    result.tm_mon = static_cast<int>(month) - 1;
    result.tm_mday = static_cast<int>(day);
    result.tm_hour = static_cast<int>(seconds / 3600);
    result.tm_min = static_cast<int>(seconds / 60 % 60);
    result.tm_sec = static_cast<int>(seconds % 60);
    // 1970-01-01 was a Thursday.
    result.tm_wday = static_cast<int>(((days % 7) + 11) % 7);
    result.tm_yday = static_cast<int>(days - DaysFromCivil(year, 1, 1));
    result.tm_isdst = -1;
    return result;
}

int32_t Clock::TicksHash(int64_t ticks) {
    auto bits = static_cast<uint64_t>(ticks);
    return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
}

} // namespace Platform
