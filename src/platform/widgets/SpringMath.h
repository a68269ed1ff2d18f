#pragma once
// The toolkit's frame-rate independent springs: the step is applied once per millisecond of the
// frame (at most one second), so a spring behaves the same at any frame rate.

#include <cmath>

namespace Platform::SpringMath {

inline int Milliseconds(float dt) { return static_cast<int>(std::lround((dt < 1.0f ? dt : 1.0f) * 1000.0f)); }

// n times x += (to - x) * 0.001 * strength, with n the frame's milliseconds.
inline float Lerp(float from, float to, float strength, float dt) {
    int n = Milliseconds(dt);
    float x = from;
    for (int i = 0; i < n; ++i) x += (to - x) * 0.001f * strength;
    return x;
}

// Share of the way a spring covers in this frame, 0..1.
inline float Factor(float strength, float dt) {
    float f = Lerp(0.0f, 1.0f, strength, dt);
    return f < 0 ? 0 : (f > 1 ? 1 : f);
}

template <class V>
V Lerp(const V& from, const V& to, float strength, float dt) {
    return from + (to - from) * Factor(strength, dt);
}

// Decays `velocity` in place and answers the distance it carries the object this frame.
template <class V>
V Dampen(V& velocity, float strength, float dt) {
    float f = 1.0f - 0.001f * strength;
    int n = Milliseconds(dt);
    float total = std::pow(f, static_cast<float>(n));
    V displacement = velocity * ((total - 1.0f) / std::log(f) * 0.06f);
    velocity = velocity * total;
    return displacement;
}

} // namespace Platform::SpringMath
