#pragma once
// Seeds that the game takes from the time of day (the armory's stock, for one). A run started
// with a fixed seed takes them from a generator of that seed instead, so that it replays.

#include <cstdint>
#include <optional>

namespace Platform {

class TimeSeed {
public:
    // The current clock's ticks hashed; in a seeded run the next value of the run's own
    // generator, which leaves the global generator's sequence alone.
    static int32_t Next();
    // The runtime sets its seed here; nullopt goes back to the clock.
    static void SetRunSeed(std::optional<uint32_t> seed);
};

} // namespace Platform
