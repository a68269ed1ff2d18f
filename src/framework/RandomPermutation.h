#pragma once
// A random order of 0..size-1 handed out one number at a time, reshuffled when used up.

#include <cstddef>
#include <vector>

namespace QRN::Common {

class RandomPermutation {
public:
    explicit RandomPermutation(int size);

    // Draws on the global generator: one real draw per position.
    void Randomize();
    // -1 for a permutation of no numbers.
    int GetNextNumber();

private:
    std::vector<int> _tokens;
    size_t _current = 0;
};

} // namespace QRN::Common
