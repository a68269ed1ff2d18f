#pragma once
// Frame clocks: game time (frame time x time scale) and unscaled real time.

#include <cstdint>

namespace Platform {

struct TimeState {
    double time = 0;               // game time since start
    float deltaTime = 0;           // game time of this frame
    double unscaledTime = 0;       // unscaled frame time summed
    float unscaledDeltaTime = 0;
    double realtimeSinceStartup = 0;
    float timeScale = 1.0f;
    int64_t frameCount = 0;        // frames begun so far; the first frame is 1
};

class Time {
public:
    static float DeltaTime() { return s_state.deltaTime; }
    static double TimeSinceStart() { return s_state.time; }
    static float UnscaledDeltaTime() { return s_state.unscaledDeltaTime; }
    static double UnscaledTime() { return s_state.unscaledTime; }
    static double RealtimeSinceStartup() { return s_state.realtimeSinceStartup; }
    static float TimeScale() { return s_state.timeScale; }
    static void SetTimeScale(float scale) { s_state.timeScale = scale < 0 ? 0 : scale; }
    static int64_t FrameCount() { return s_state.frameCount; }

    // Driven by the runtime only.
    static TimeState& Mutable() { return s_state; }
    static void Reset() { s_state = TimeState{}; }

private:
    static inline TimeState s_state{};
};

} // namespace Platform
