#pragma once
// Wall-clock time behind an interface, so tests can set the date and let time pass.

#include <cstdint>
#include <ctime>
#include <memory>

namespace Platform {

class IClock {
public:
    virtual ~IClock() = default;
    // Seconds of real time since the clock was made; never goes back.
    virtual double RealSeconds() const = 0;
    // The local date-time as 100-ns ticks since 0001-01-01 00:00 (proleptic Gregorian, no time zone).
    virtual int64_t NowTicks() const = 0;
    // The local date-time broken down (tm_mon 0-11, tm_year since 1900); derived from NowTicks.
    virtual std::tm LocalNow() const;
};

class SystemClock : public IClock {
public:
    SystemClock();
    double RealSeconds() const override;
    int64_t NowTicks() const override;

private:
    int64_t _startNanos;
};

// Time moves only when told to.
class ManualClock : public IClock {
public:
    // Starts at 2024-01-01 00:00 with zero real seconds.
    ManualClock();
    double RealSeconds() const override { return _realSeconds; }
    int64_t NowTicks() const override { return _ticks; }
    // Moves real time and the date-time forward together.
    void Advance(double seconds);
    void SetNow(int64_t ticks) { _ticks = ticks; }

private:
    double _realSeconds = 0.0;
    int64_t _ticks;
};

class Clock {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;

    // The clock the app reads (a SystemClock unless replaced). nullptr restores the system clock.
    static std::shared_ptr<IClock> Current();
    static void SetCurrent(std::shared_ptr<IClock> clock);

    // month 1-12, day 1-31; no range checks beyond what the arithmetic needs.
    static int64_t TicksFromDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static std::tm DateFromTicks(int64_t ticks);
    // A 32-bit value that changes with the time: the low and high words of the ticks xor-ed.
    static int32_t TicksHash(int64_t ticks);
};

} // namespace Platform
