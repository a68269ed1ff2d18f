/*
 * Turns raw 32-bit draws of a xorshift128 engine into integers and floats, for one global
 * generator and for separate SeededRandom objects. A global call first looks for a substitute
 * source and passes it the request; without one it takes a draw under the mutex and maps it after
 * the lock is released. The global engine is seeded from the clock at its first use unless
 * InitState came earlier.
 */
#include "platform/system/Random.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace Platform {

void Xorshift128::SetSeed(uint32_t seed) {
    _x = seed;
    _y = _x * 1812433253u + 1u;
    _z = _y * 1812433253u + 1u;
    _w = _z * 1812433253u + 1u;
}

uint32_t Xorshift128::Next() {
    // Must be taken before the words move down, as the old _x is lost in the next step.
    uint32_t t = _x ^ (_x << 11);
    _x = _y;
    _y = _z;
    _z = _w;
    _w = _w ^ (_w >> 19) ^ t ^ (t >> 8);
    return _w;
}

int Xorshift128::IntRange(uint32_t draw, int min, int max) {
    if (min == max) return min;
    if (min < max) {
        // Subtracted in 64 bits, since the distance can exceed int: the full int range gives
        // 4294967295, which still fits uint32_t. With draw 17, min 3 and max 10 the span is 7, 17
        // % 7 is 3 and the result 6; with min 10 and max 3 it is 7.
        auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
        return static_cast<int>(static_cast<int64_t>(min) + draw % span);
    }
    auto span = static_cast<uint32_t>(static_cast<int64_t>(min) - max);
    return static_cast<int>(static_cast<int64_t>(min) - draw % span);
}

namespace {

struct GlobalRandom {
    std::mutex mutex;
    RandomSource* source = nullptr;
    bool seeded = false;
    // Kept for Seed(), because the engine's own words change with each draw.
    uint32_t seed = 0;
    Xorshift128 engine;
};

GlobalRandom& Global() {
    static GlobalRandom state;
    return state;
}

void EnsureSeeded(GlobalRandom& g) {
    if (g.seeded) return;
    auto now = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    g.seed = static_cast<uint32_t>(now ^ (now >> 32));
    g.engine.SetSeed(g.seed);
    g.seeded = true;
}

uint32_t Draw() {
    GlobalRandom& g = Global();
    std::lock_guard lock(g.mutex);
    EnsureSeeded(g);
    return g.engine.Next();
}

} // namespace

void Random::InitState(uint32_t seed) {
    GlobalRandom& g = Global();
    std::lock_guard lock(g.mutex);
    g.seed = seed;
    g.engine.SetSeed(seed);
    g.seeded = true;
}

uint32_t Random::Seed() {
    GlobalRandom& g = Global();
    std::lock_guard lock(g.mutex);
    EnsureSeeded(g);
    return g.seed;
}

void Random::SetSource(RandomSource* source) {
    GlobalRandom& g = Global();
    std::lock_guard lock(g.mutex);
    g.source = source;
}

RandomSource* Random::Source() {
    GlobalRandom& g = Global();
    std::lock_guard lock(g.mutex);
    return g.source;
}

int Random::Range(int min, int max) {
    // Source() has released the mutex by now, so a source may call SetSource without deadlock.
    if (RandomSource* source = Source()) return source->Range(min, max);
    return Xorshift128::IntRange(Draw(), min, max);
}

float Random::Range(float min, float max) {
    if (RandomSource* source = Source()) return source->Range(min, max);
    float t = Value();
    // t == 0 gives min and t == 1 gives max exactly; the clamp keeps rounding inside the range.
    float value = min * (1.0f - t) + max * t;
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

float Random::Value() {
    // A source sees this as a float Range call from 0 to 1.
    if (RandomSource* source = Source()) return source->Range(0.0f, 1.0f);
    return UnitInclusiveFromBits(Draw());
}

uint32_t Random::NextUInt() {
    if (RandomSource* source = Source()) return source->NextUInt();
    return Draw();
}

float Random::UnitInclusiveFromBits(uint32_t bits) {
    return static_cast<float>(bits & 0x7FFFFFu) / 8388607.0f;
}

int SeededRandom::Next(int min, int maxExclusive) {
    return Xorshift128::IntRange(_engine.Next(), min, maxExclusive);
}

double SeededRandom::NextDouble() {
    // The first draw supplies the high bits; swapping these two lines would change the results for
    // a given seed.
    uint64_t high = _engine.Next() >> 5;  // 27 bits
    uint64_t low = _engine.Next() >> 6;   // 26 bits
    // The divisor is 2^53 and the largest numerator 2^53 - 1, so the result stays below 1.
    return static_cast<double>((high << 26) | low) / 9007199254740992.0;
}

} // namespace Platform
