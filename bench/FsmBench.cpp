// Machine costs: events processed through a chain of states, and a frame with a few hundred
// running machines.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
struct RunningMachines {
    Platform::Runtime rt{BenchOptions()};
    explicit RunningMachines(int machines) {
        Platform::RegisterFsmTypes();
        const Platform::Json def = Platform::Json::parse(R"({"variables": [{"name": "T", "type": "float"}, {"name": "I", "type": "int"}],
            "states": [{"name": "Run", "actions": [
                {"type": "Platform.Actions.FloatAdd", "fields": {"floatVariable": {"var": "T"}, "add": 1.0, "perSecond": true, "everyFrame": true}},
                {"type": "Platform.Actions.IntCompare", "fields": {"integer1": {"var": "I"}, "integer2": 1, "equal": "STOP", "everyFrame": true}}],
             "transitions": [{"event": "STOP", "to": "Stopped"}]}, {"name": "Stopped"}]})");
        for (int i = 0; i < machines; ++i)
            Platform::SceneObject::Create("M" + std::to_string(i))->AddComponent<Platform::StateMachineComponent>()->SetDefinition(def, "bench");
        rt.Step();
    }
    void Frame() { rt.Step(); }
};

void BM_FsmRunningMachines(benchmark::State& state) {
    RunningMachines machines(static_cast<int>(state.range(0)));
    for (auto _ : state) machines.Frame();
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FsmRunningMachines)->Arg(300)->Unit(benchmark::kMicrosecond);

// The floor: an interpreter of the same design with nothing else around it. Each machine is its
// own allocation holding its variables and its active state's actions, each action an object
// called through a virtual update that reads and writes the machine's variables by name-resolved
// pointer, and a comparison that would send an event by looking up a transition.
struct FloorMachine;
struct FloorAction {
    virtual ~FloorAction() = default;
    virtual void Update(FloorMachine& m, float dt) = 0;
    bool finished = false;
};
struct FloorMachine {
    std::vector<std::unique_ptr<FloorAction>> actions;
    std::vector<std::pair<std::string, int>> transitions{{"STOP", 1}};
    float t = 0;
    int i = 0;
    int state = 0;
    void Event(const std::string& name) {
        for (auto& [event, to] : transitions)
            if (event == name) state = to;
    }
};
struct FloorFloatAdd : FloorAction {
    float* variable = nullptr;
    float add = 1;
    void Update(FloorMachine&, float dt) override { *variable += add * dt; }
};
struct FloorIntCompare : FloorAction {
    int* a = nullptr;
    int b = 1;
    void Update(FloorMachine& m, float) override {
        if (*a == b) m.Event("STOP");
    }
};
struct FloorMachines {
    std::vector<std::unique_ptr<FloorMachine>> machines;
    explicit FloorMachines(int count) {
        for (int n = 0; n < count; ++n) {
            auto m = std::make_unique<FloorMachine>();
            auto add = std::make_unique<FloorFloatAdd>();
            add->variable = &m->t;
            auto compare = std::make_unique<FloorIntCompare>();
            compare->a = &m->i;
            m->actions.push_back(std::move(add));
            m->actions.push_back(std::move(compare));
            machines.push_back(std::move(m));
        }
    }
    void Frame() {
        for (auto& m : machines) {
            if (m->state != 0) continue;
            for (auto& a : m->actions)
                if (!a->finished) a->Update(*m, 1.0f / 60.0f);
        }
        benchmark::ClobberMemory();
    }
};

void BM_FsmInterpreterFloor(benchmark::State& state) {
    FloorMachines machines(static_cast<int>(state.range(0)));
    for (auto _ : state) machines.Frame();
}
BENCHMARK(BM_FsmInterpreterFloor)->Arg(300)->Unit(benchmark::kMicrosecond);

// The two in turns within each iteration, so that both see the same load of a shared machine:
// "ratio" is a frame of the running machines over a frame of the floor.
void BM_FsmRunningMachinesOverFloor(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    RunningMachines machines(static_cast<int>(state.range(0)));
    FloorMachines floor(static_cast<int>(state.range(0)));
    Clock::duration real{}, bare{};
    bool realFirst = true;
    const auto timed = [](auto& run, Clock::duration& total) {
        const auto start = Clock::now();
        run.Frame();
        total += Clock::now() - start;
    };
    for (auto _ : state) {
        if (realFirst) timed(machines, real);
        timed(floor, bare);
        if (!realFirst) timed(machines, real);
        realFirst = !realFirst;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["ratio"] = bare.count() ? static_cast<double>(real.count()) / static_cast<double>(bare.count()) : 0.0;
    state.counters["machines_us"] = std::chrono::duration<double, std::micro>(real).count() / frames;
    state.counters["floor_us"] = std::chrono::duration<double, std::micro>(bare).count() / frames;
}
BENCHMARK(BM_FsmRunningMachinesOverFloor)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
