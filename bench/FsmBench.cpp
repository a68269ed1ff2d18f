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

// The bare actions: the same machines' actions with nothing else around them. Each machine is its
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

// The floor of the same design as ours, the one the ratio is taken against: machines are
// components of scene objects, each its own allocation with an enabled flag and a liveness link,
// walked by a frame loop in a start, an update and a late-update pass that each ask whether the
// component is alive, enabled and active up its object's parents; the component holds its machine,
// the machine its states, the active state its actions, each action an object with a virtual
// update called while entered and not finished, reading its variables through shared handles
// that fall back to constants, and the state checked for all its actions finished after the walk.
namespace same {
struct Link {
    bool alive = true;
};
struct Object {
    Object* parent = nullptr;
    bool activeSelf = true;
    bool ActiveInHierarchy() const {
        for (const Object* o = this; o; o = o->parent)
            if (!o->activeSelf) return false;
        return true;
    }
};
struct Component {
    virtual ~Component() = default;
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    std::shared_ptr<Link> link = std::make_shared<Link>();
    Object* object = nullptr;
    bool enabled = true;
    bool started = false;
    bool IsActiveAndEnabled() const { return enabled && link->alive && object && object->ActiveInHierarchy(); }
};
template <class T>
struct Var {
    std::shared_ptr<T> var;
    T constant{};
    T Value() const { return var ? *var : constant; }
    void Set(T v) {
        if (var) *var = v;
        else constant = v;
    }
};
struct Machine;
struct State;
struct Action {
    virtual ~Action() = default;
    virtual void OnUpdate() {}
    Machine* machine = nullptr;
    bool entered = true;
    bool finished = false;
};
struct State {
    std::vector<std::unique_ptr<Action>> actions;
    std::vector<std::pair<const void*, State*>> transitions;
};
float g_delta = 1.0f / 60.0f;
struct Machine {
    std::vector<std::unique_ptr<State>> states;
    State* active = nullptr;
    void Event(const void* event) {
        for (auto& [e, to] : active->transitions)
            if (e == event) active = to;
    }
    void Update() {
        State* s = active;
        if (!s) return;
        for (size_t i = 0; i < s->actions.size(); ++i) {
            Action* a = s->actions[i].get();
            if (!a->entered || a->finished) continue;
            a->OnUpdate();
            if (active != s) return;
        }
        for (auto& a : s->actions)
            if (!a->finished) return;
    }
};
const char kStop = 0;
struct FloatAdd : Action {
    Var<float> variable, add;
    void OnUpdate() override { variable.Set(variable.Value() + add.Value() * g_delta); }
};
struct IntCompare : Action {
    Var<int> a, b;
    void OnUpdate() override {
        if (a.Value() == b.Value()) machine->Event(&kStop);
    }
};
struct MachineComponent : Component {
    std::unique_ptr<Machine> machine;
    void Update() override { machine->Update(); }
    void LateUpdate() override {}
};
struct Frame {
    std::vector<std::unique_ptr<Object>> objects;
    std::vector<std::unique_ptr<MachineComponent>> owned;
    std::vector<std::pair<std::shared_ptr<Link>, Component*>> behaviours;
    explicit Frame(int count) {
        for (int n = 0; n < count; ++n) {
            objects.push_back(std::make_unique<Object>());
            auto c = std::make_unique<MachineComponent>();
            c->object = objects.back().get();
            c->machine = std::make_unique<Machine>();
            auto run = std::make_unique<State>();
            auto stopped = std::make_unique<State>();
            run->transitions.emplace_back(&kStop, stopped.get());
            auto add = std::make_unique<FloatAdd>();
            add->variable.var = std::make_shared<float>(0.0f);
            add->add.constant = 1.0f;
            auto compare = std::make_unique<IntCompare>();
            compare->a.var = std::make_shared<int>(0);
            compare->b.constant = 1;
            add->machine = compare->machine = c->machine.get();
            run->actions.push_back(std::move(add));
            run->actions.push_back(std::move(compare));
            c->machine->active = run.get();
            c->machine->states.push_back(std::move(run));
            c->machine->states.push_back(std::move(stopped));
            behaviours.emplace_back(c->link, c.get());
            owned.push_back(std::move(c));
        }
    }
    void Step() {
        std::erase_if(behaviours, [](auto& e) { return !e.first->alive; });
        const size_t count = behaviours.size();
        const auto live = [this](size_t i) -> Component* {
            const auto& [link, c] = behaviours[i];
            return link->alive && c->IsActiveAndEnabled() ? c : nullptr;
        };
        for (size_t i = 0; i < count; ++i) {
            Component* c = behaviours[i].second;
            if (!behaviours[i].first->alive || c->started || !c->IsActiveAndEnabled()) continue;
            c->started = true;
            c->Start();
        }
        for (size_t i = 0; i < count; ++i)
            if (Component* c = live(i); c && c->started) c->Update();
        for (size_t i = 0; i < count; ++i)
            if (Component* c = live(i); c && c->started) c->LateUpdate();
        benchmark::ClobberMemory();
    }
};
} // namespace same

struct SameDesignFloor {
    same::Frame frame;
    explicit SameDesignFloor(int count) : frame(count) {}
    void Frame() { frame.Step(); }
};

void BM_FsmSameDesignFloor(benchmark::State& state) {
    SameDesignFloor machines(static_cast<int>(state.range(0)));
    for (auto _ : state) machines.Frame();
}
BENCHMARK(BM_FsmSameDesignFloor)->Arg(300)->Unit(benchmark::kMicrosecond);

// The two in turns within each iteration, so that both see the same load of a shared machine:
// "ratio" is a frame of the running machines over a frame of the floor (/300/0: the floor of the
// same design, the goal's; /300/1: the bare actions alone).
template <class Floor>
void RunningMachinesOverFloor(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    RunningMachines machines(static_cast<int>(state.range(0)));
    Floor floor(static_cast<int>(state.range(0)));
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
void BM_FsmRunningMachinesOverFloor(benchmark::State& state) {
    if (state.range(1) == 0) RunningMachinesOverFloor<SameDesignFloor>(state);
    else RunningMachinesOverFloor<FloorMachines>(state);
}
BENCHMARK(BM_FsmRunningMachinesOverFloor)->Args({300, 0})->Args({300, 1})->Unit(benchmark::kMicrosecond);

} // namespace
