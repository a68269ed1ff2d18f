// Machine costs: events processed through a chain of states, and a frame with a few hundred
// running machines.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/fsm/FsmRegistration.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/world/Runtime.h"

namespace {

Platform::Runtime::Options BenchOptions() {
    Platform::Runtime::Options options;
    options.persistentDataPath = std::filesystem::temp_directory_path() / "kx-bench-fsm";
    options.seed = 1;
    return options;
}

// A ring of states, each with an int add and a transition on NEXT to the following state.
Platform::Json Chain(int states) {
    Platform::Json def = {{"variables", Platform::Json::parse(R"([{"name": "Count", "type": "int"}])")}, {"states", Platform::Json::array()}};
    for (int i = 0; i < states; ++i) {
        def["states"].push_back({{"name", "S" + std::to_string(i)},
                                 {"actions", Platform::Json::parse(R"([{"type": "Platform.Actions.IntAdd",
                                      "fields": {"intVariable": {"var": "Count"}, "add": 1}}])")},
                                 {"transitions", {{{"event", "NEXT"}, {"to", "S" + std::to_string((i + 1) % states)}}}}});
    }
    return def;
}

void BM_FsmEventChain(benchmark::State& state) {
    Platform::Runtime rt(BenchOptions());
    Platform::RegisterFsmTypes();
    auto* c = Platform::SceneObject::Create("Chain")->AddComponent<Platform::StateMachineComponent>();
    c->SetDefinition(Chain(static_cast<int>(state.range(0))), "bench");
    rt.Step();
    Platform::FsmEvent* next = Platform::FsmEvent::Find("NEXT");
    Platform::Fsm& m = *c->Machine();
    for (auto _ : state) benchmark::DoNotOptimize(m.Event(next));
    state.counters["events_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FsmEventChain)->Arg(8)->Arg(64);

// Each machine waits in a state with an every-frame comparison and a float accumulating frame time.
void BM_FsmRunningMachines(benchmark::State& state) {
    Platform::Runtime rt(BenchOptions());
    Platform::RegisterFsmTypes();
    const Platform::Json def = Platform::Json::parse(R"({"variables": [{"name": "T", "type": "float"}, {"name": "I", "type": "int"}],
        "states": [{"name": "Run", "actions": [
            {"type": "Platform.Actions.FloatAdd", "fields": {"floatVariable": {"var": "T"}, "add": 1.0, "perSecond": true, "everyFrame": true}},
            {"type": "Platform.Actions.IntCompare", "fields": {"integer1": {"var": "I"}, "integer2": 1, "equal": "STOP", "everyFrame": true}}],
         "transitions": [{"event": "STOP", "to": "Stopped"}]}, {"name": "Stopped"}]})");
    const int machines = static_cast<int>(state.range(0));
    for (int i = 0; i < machines; ++i)
        Platform::SceneObject::Create("M" + std::to_string(i))->AddComponent<Platform::StateMachineComponent>()->SetDefinition(def, "bench");
    rt.Step();
    for (auto _ : state) rt.Step();
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FsmRunningMachines)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
