/*
 * Draws go through Generator, which creates the generator on demand, and numUses counts them since
 * the last seeding.
 */
#include "framework/QRNRandom.h"

namespace QRN::Common {

void QRNRandom::SetSeed(int seed) {
    _rng = std::make_unique<Platform::SeededRandom>(static_cast<uint32_t>(seed));
    numUses = 0;
}

Platform::SeededRandom& QRNRandom::Generator() {
    // Unseeded, every draw would answer -1 and break the decks' positions.
    if (!_rng) SetSeed(static_cast<int>(Platform::Random::Seed()));
    return *_rng;
}

int QRNRandom::Random(int minIn, int maxEx) {
    // Must come before the increment: a first call seeds the generator, which sets numUses back to
    // 0 and would lose this draw.
    Platform::SeededRandom& rng = Generator();
    ++numUses;
    return rng.Next(minIn, maxEx);
}

float QRNRandom::Random(float minIn, float maxIn) {
    Platform::SeededRandom& rng = Generator();
    ++numUses;
    // With bounds 2 and 6, a draw of 0.25 gives 3.
    return static_cast<float>((maxIn - minIn) * rng.NextDouble() + minIn);
}

bool QRNRandom::RandomBool() { return Random(0, 2) == 0; }

void QRNRandom::LogRandomUse(int) {}

void QRNRandom::ResetForTests() {
    _rng.reset();
    numUses = 0;
}

} // namespace QRN::Common
