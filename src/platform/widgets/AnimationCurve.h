#pragma once
// A keyframed curve: between two keys, cubic Hermite with the keys' out- and in-tangents.
// Outside the keys the curve holds the first or last value; no keys is the identity.

#include <vector>

#include "platform/object/Reflection.h"

namespace Platform {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

PLATFORM_JSON_RECORD(Keyframe, time, value, inTangent, outTangent)

struct AnimationCurve {
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}
    // Slow start and end from (0, 0) to (1, 1).
    static AnimationCurve EaseInOut();
    float Evaluate(float t) const;
    bool Empty() const { return keys.empty(); }
};

PLATFORM_JSON_RECORD(AnimationCurve, keys)

} // namespace Platform
