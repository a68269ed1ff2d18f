/*
 * Deals out a shuffled run of numbers and shuffles again once the run is used up.
 */
#include "framework/RandomPermutation.h"

#include "framework/QRNDebug.h"
#include "platform/system/Random.h"

namespace QRN::Common {

RandomPermutation::RandomPermutation(int size) : _tokens(static_cast<size_t>(size > 0 ? size : 0), 0) { Randomize(); }

void RandomPermutation::Randomize() {
    for (size_t i = 0; i < _tokens.size(); ++i) {
        // Number i goes to slot j, whose old number moves to slot i. For size 3, draws giving j =
        // 0, 0, 1 build [0], [1, 0], [1, 2, 0].
        size_t j = static_cast<size_t>(Platform::Random::Value() * static_cast<float>(i));
        if (j > i) j = i;
        if (j != i) _tokens[i] = _tokens[j];
        _tokens[j] = static_cast<int>(i);
    }
    _current = 0;
}

int RandomPermutation::GetNextNumber() {
    if (_tokens.empty()) {
        QRNDebug::LogError("RandomPermutation has no numbers");
        return -1;
    }
    if (_current >= _tokens.size()) {
        _tokens.assign(_tokens.size(), 0);
        Randomize();
    }
    return _tokens[_current++];
}

} // namespace QRN::Common
