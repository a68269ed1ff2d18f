#pragma once
// A random generator of its own, apart from the global one; the decks draw from it.
// It seeds itself from the run's start seed on first use when nobody seeded it.

#include <memory>

#include "platform/system/Random.h"

namespace QRN::Common {

class QRNRandom {
public:
    static void SetSeed(int seed);
    static int Count() { return numUses; }

    // [minIn, maxEx).
    static int Random(int minIn, int maxEx);
    // (maxIn - minIn) * [0, 1) + minIn.
    static float Random(float minIn, float maxIn);
    static bool RandomBool();
    static void LogRandomUse(int numUses);

    // Drops the generator (tests).
    static void ResetForTests();

private:
    static Platform::SeededRandom& Generator();
    static inline std::unique_ptr<Platform::SeededRandom> _rng;
    static inline int numUses = 0;
};

} // namespace QRN::Common
