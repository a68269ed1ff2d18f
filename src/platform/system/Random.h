#pragma once
// Random numbers that are the same for a seed on every run and platform: our own xorshift128,
// no std distributions (their results differ between library versions).

#include <cstdint>

namespace Platform {

// xorshift128, seeded from 32 bits by s[i+1] = s[i] * 1812433253 + 1 (never an all-zero state).
class Xorshift128 {
public:
    explicit Xorshift128(uint32_t seed = 0) { SetSeed(seed); }
    void SetSeed(uint32_t seed);
    uint32_t Next();

    // Maps one draw to an integer: [min, max); min when min == max; for max < min, a value in
    // (max, min]. The spread uses a modulo, so every call of a range costs exactly one draw.
    static int IntRange(uint32_t draw, int min, int max);

private:
    uint32_t _x = 0, _y = 0, _z = 0, _w = 0;
};

// What the global generator answers through while one is set: tests put a source there that
// answers given values and records each call.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int Range(int min, int max) = 0;
    virtual float Range(float min, float max) = 0;
    virtual uint32_t NextUInt() = 0;
};

// The one global generator.
class Random {
public:
    // Every draw goes to the source while it is set; null restores the generator (its sequence
    // untouched meanwhile). The source must outlive its use.
    static void SetSource(RandomSource* source);
    static RandomSource* Source();

    // Restart the sequence from seed; Seed() reads it back.
    static void InitState(uint32_t seed);
    // The seed the generator started with or was last given. When never set, it is taken from the
    // clock at first use.
    static uint32_t Seed();

    // [min, max); for max < min, a value in (max, min]. Always one draw, so a seeded game replays
    // draw for draw: min == max answers min after its draw.
    static int Range(int min, int max);
    // Both ends possible, always one draw; a reversed range gives a value between max and min.
    static float Range(float min, float max);
    // [0, 1], both ends possible.
    static float Value();
    static uint32_t NextUInt();

    // The low 23 bits k of a draw mapped to k / 8388607, so 0 and 1 are both reachable.
    static float UnitInclusiveFromBits(uint32_t bits);
};

// A generator of its own, for code that keeps one apart from the global sequence.
class SeededRandom {
public:
    explicit SeededRandom(uint32_t seed) : _engine(seed) {}
    // [min, maxExclusive); for maxExclusive < min, a value in (maxExclusive, min]. Always one draw;
    // min when equal.
    int Next(int min, int maxExclusive);
    // [0, 1), 53 bits from two draws.
    double NextDouble();
    uint32_t NextUInt() { return _engine.Next(); }

private:
    Xorshift128 _engine;
};

} // namespace Platform
