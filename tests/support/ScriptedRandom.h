#pragma once
// Stand-ins for the global generator in tests.
//
// ScriptedRandom answers the values it is given, in order, and records every
// call with its kind and range. It takes the generator's place while it lives.
//
//   TestSupport::ScriptedRandom random({1, 4});   // the next two draws answer 1, then 4
//   ... code under test ...
//   EXPECT_EQ(random.Calls()[1].max, 8);
//
// An answer outside a call's range is clamped into it (and counted), so code under test never sees
// an impossible draw; an exhausted script answers the call's min argument (and is counted too).

#include <algorithm>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/system/Random.h"

namespace TestSupport {

class ScriptedRandom : public Platform::RandomSource {
public:
    enum class Kind { Int, Float, UInt };
    struct Call {
        Kind kind;
        double min;
        double max;
        double answer;
        std::string ToString() const {
            const char* k = kind == Kind::Int ? "int" : kind == Kind::Float ? "float" : "uint";
            return std::string(k) + "[" + std::to_string(min) + "," + std::to_string(max) + ")=" + std::to_string(answer);
        }
    };

    explicit ScriptedRandom(std::initializer_list<double> answers = {}) : _answers(answers) {
        _previous = Platform::Random::Source();
        Platform::Random::SetSource(this);
    }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;
    ~ScriptedRandom() override { Platform::Random::SetSource(_previous); }

    void Push(double answer) { _answers.push_back(answer); }
    void Push(std::initializer_list<double> answers) { _answers.insert(_answers.end(), answers); }
    // Forgets the calls and the answers left.
    void Reset(std::initializer_list<double> answers = {}) {
        _calls.clear();
        _answers.assign(answers);
        _clamped = 0;
        _unscripted = 0;
    }

    const std::vector<Call>& Calls() const { return _calls; }
    size_t Remaining() const { return _answers.size(); }
    // Answers that had to be moved into their call's range, and calls made after the script ran out.
    int Clamped() const { return _clamped; }
    int Unscripted() const { return _unscripted; }

    // [min, max) as the generator gives it: min for an empty range, still one call.
    int Range(int min, int max) override {
        // [min, max - 1]; a reversed range holds (max, min]; an empty one answers min.
        const int low = min == max ? min : min < max ? min : max + 1;
        const int high = min == max ? min : min < max ? max - 1 : min;
        double answer = Next(min);
        int value = static_cast<int>(answer);
        if (value < low || value > high) {
            ++_clamped;
            value = std::clamp(value, low, high);
        }
        _calls.push_back({Kind::Int, static_cast<double>(min), static_cast<double>(max), static_cast<double>(value)});
        return value;
    }

    // Both ends possible.
    float Range(float min, float max) override {
        const float lo = std::min(min, max), hi = std::max(min, max);
        float value = static_cast<float>(Next(min));
        if (value < lo || value > hi) {
            ++_clamped;
            value = std::clamp(value, lo, hi);
        }
        _calls.push_back({Kind::Float, min, max, value});
        return value;
    }

    uint32_t NextUInt() override {
        const auto value = static_cast<uint32_t>(Next(0));
        _calls.push_back({Kind::UInt, 0, 4294967296.0, static_cast<double>(value)});
        return value;
    }

private:
    double Next(double fallback) {
        if (_answers.empty()) {
            ++_unscripted;
            return fallback;
        }
        double v = _answers.front();
        _answers.pop_front();
        return v;
    }

    Platform::RandomSource* _previous = nullptr;
    std::deque<double> _answers;
    std::vector<Call> _calls;
    int _clamped = 0;
    int _unscripted = 0;
};

// Lets the global generator answer every draw and records each call, so two runs can be compared
// draw for draw. It takes the generator's place while it lives.
class RecordingRandom : public Platform::RandomSource {
public:
    using Call = ScriptedRandom::Call;
    using Kind = ScriptedRandom::Kind;

    RecordingRandom() {
        _previous = Platform::Random::Source();
        Platform::Random::SetSource(this);
    }
    RecordingRandom(const RecordingRandom&) = delete;
    RecordingRandom& operator=(const RecordingRandom&) = delete;
    ~RecordingRandom() override { Platform::Random::SetSource(_previous); }

    const std::vector<Call>& Calls() const { return _calls; }

    int Range(int min, int max) override {
        const int value = Draw([&] { return Platform::Random::Range(min, max); });
        _calls.push_back({Kind::Int, static_cast<double>(min), static_cast<double>(max), static_cast<double>(value)});
        return value;
    }
    float Range(float min, float max) override {
        const float value = Draw([&] { return Platform::Random::Range(min, max); });
        _calls.push_back({Kind::Float, min, max, value});
        return value;
    }
    uint32_t NextUInt() override {
        const uint32_t value = Draw([] { return Platform::Random::NextUInt(); });
        _calls.push_back({Kind::UInt, 0, 4294967296.0, static_cast<double>(value)});
        return value;
    }

private:
    // The generator itself answers, with this source out of the way for the one call.
    template <class F>
    auto Draw(F draw) -> decltype(draw()) {
        Platform::Random::SetSource(nullptr);
        auto value = draw();
        Platform::Random::SetSource(this);
        return value;
    }

    Platform::RandomSource* _previous = nullptr;
    std::vector<Call> _calls;
};

} // namespace TestSupport
