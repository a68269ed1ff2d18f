/*
 * Keeps one optional generator for the process: while it exists every seed advances it, otherwise
 * the current clock's ticks are hashed.
 */
#include "platform/system/TimeSeed.h"

#include "platform/system/Clock.h"
#include "platform/system/Random.h"

namespace Platform {
namespace {
std::optional<SeededRandom> s_run;
}

int32_t TimeSeed::Next() {
    if (s_run) return static_cast<int32_t>(s_run->NextUInt());
    return Clock::TicksHash(Clock::Current()->NowTicks());
}

void TimeSeed::SetRunSeed(std::optional<uint32_t> seed) {
    // Setting a seed again, even the same one, restarts the sequence.
    if (seed)
        s_run.emplace(*seed);
    else
        s_run.reset();
}

} // namespace Platform
