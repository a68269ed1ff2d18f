// Frame cost over a scene of a few thousand objects with updating components and running sequences.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/object/SceneObject.h"
#include "platform/routine/Routine.h"
#include "platform/world/Runtime.h"

namespace {

// Times whole runtime steps over a scene where each object carries a per-frame update and every
// fourth also runs an endless timed coroutine. The scene is built once per benchmark run, outside
// the timed loop, and its components then do their work inside the steps.
class Spinner : public Platform::Component {
    PLATFORM_TYPE_NAME("Bench.Spinner")
public:
    float angle = 0;

protected:
    void Update() override { angle += Platform::Time::DeltaTime() * 90.0f; }
};

class Pulser : public Platform::Component {
    PLATFORM_TYPE_NAME("Bench.Pulser")
public:
    int pulses = 0;
    Platform::Routine CoroutinePulse() {
        // Never finishes: each pass suspends at the wait, which hands control back to the frame.
        while (true) {
            co_await Platform::WaitSeconds{0.05};
            ++pulses;
        }
    }

protected:
    void Start() override { (void)StartCoroutine(CoroutinePulse()); }
};

void BM_FrameLoop(benchmark::State& state) {
    auto data = std::filesystem::temp_directory_path() / "kx-bench-frame";
    Platform::Runtime::Options options;
    options.persistentDataPath = data;
    options.seed = 1;
    Platform::Runtime rt(options);
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        auto* o = Platform::SceneObject::Create("Object" + std::to_string(i));
        o->AddComponent<Spinner>();
        // With 1000 objects, i = 0, 4, ... 996 gives 250 coroutines.
        if (i % 4 == 0) o->AddComponent<Pulser>();
    }
    // Untimed, so the first frame's one-off work stays out of the measurement.
    rt.Step();
    for (auto _ : state) rt.Step();
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Inverting the rate gives time / (iterations * objects), in seconds: 2 ms steps over 1000
    // objects yield 2e-6.
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * objects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

} // namespace

// Defines main, so no other source linked into this executable may.
BENCHMARK_MAIN();
