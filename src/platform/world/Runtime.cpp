/*
 * Runs the program's frames and owns what they need: clock, resources, scenes, routines, hooks and
 * the destroy queue. The constructor makes the runtime current and remembers the one before it,
 * which the destructor restores, so runtimes can be nested if they end in reverse order. Step
 * carries one frame through a fixed sequence of phases, and the other stepping methods are loops
 * around it. Component and destroy entries pair a raw pointer with a link, which is checked before
 * the pointer is followed.
 */
#include "platform/world/Runtime.h"

#include <algorithm>
#include <cstdlib>

#include "platform/assets/resources/Resources.h"
#include "platform/object/Lifecycle.h"
#include "platform/system/Clock.h"
#include "platform/system/FileWriteQueue.h"
#include "platform/system/Log.h"
#include "platform/system/Paths.h"
#include "platform/system/PlayerPrefs.h"
#include "platform/system/Random.h"
#include "platform/system/TimeSeed.h"
#include "platform/world/Scene.h"

namespace Platform {
namespace {
Runtime* s_runtime = nullptr;
}

Runtime::Runtime() : Runtime(Options{}) {}

Runtime::Runtime(Options options) : _options(std::move(options)), _previous(s_runtime) {
    // Made current before the rest of the setup, so code called below that asks for Current gets
    // this runtime.
    s_runtime = this;
    Time::Reset();
    if (!_options.assetsRoot.empty()) Paths::SetAssetsRoot(_options.assetsRoot);
    if (!_options.persistentDataPath.empty()) Paths::SetPersistentDataPath(_options.persistentDataPath);
    PlayerPrefs::Reload();
    if (_options.seed) Random::InitState(*_options.seed);
    TimeSeed::SetRunSeed(_options.seed);

    if (_options.realTime) {
        _clock = std::make_shared<SystemClock>();
    } else {
        _clock = std::make_shared<ManualClock>();
    }
    Clock::SetCurrent(_clock);
    // Elapsed time is counted from this reading, so it starts at zero whatever the clock shows.
    _startReal = _clock->RealSeconds();

    // Takes its path from Paths, so the overrides above must already be in place.
    _resources = std::make_unique<Resources>(Paths::ResourcesPath());
    _scenes = std::make_unique<SceneManager>();
    _scenes->LoadSceneList();
}

Runtime::~Runtime() {
    // The end of a run writes what it queued, and its failures still reach the game's handlers.
    FileWriteQueue::WaitForAll();
    FileWriteQueue::DeliverFailures();
    _quitting = true;
    _routines.StopEverything();
    // Scenes are unloaded while the resources still exist. The destroy queue is cleared
    // afterwards, since unloading may add entries whose objects are then gone.
    _scenes->UnloadAll();
    _destroyQueue.clear();
    _operations.clear();
    PlayerPrefs::Save(); // at once: nothing waits for the queue after this
    _scenes.reset();
    _resources.reset();
    if (s_runtime == this) s_runtime = _previous;
    TimeSeed::SetRunSeed(_previous ? _previous->_options.seed : std::nullopt);
}

Runtime* Runtime::Current() { return s_runtime; }

Runtime& Runtime::Get() {
    if (!s_runtime) {
        Log::Exception("No runtime exists");
        std::abort();
    }
    return *s_runtime;
}

void Runtime::Step(float deltaSeconds) {
    if (deltaSeconds < 0) deltaSeconds = 0;
    // Clocks.
    if (auto* manual = dynamic_cast<ManualClock*>(_clock.get())) manual->Advance(deltaSeconds);
    TimeState& t = Time::Mutable();
    const double real = _clock->RealSeconds() - _startReal;
    // In real time the argument is ignored and the step is the time since the last frame: 2.000
    // then 2.016 gives 0.016. It has to be computed before realtimeSinceStartup is overwritten
    // below.
    const float unscaled = _options.realTime ? static_cast<float>(real - t.realtimeSinceStartup) : deltaSeconds;
    t.frameCount += 1;
    t.realtimeSinceStartup = real;
    t.unscaledDeltaTime = unscaled;
    t.unscaledTime += unscaled;
    // Only the scaled time follows timeScale: a step of 0.02 at scale 0.5 adds 0.01. At scale 0
    // the scaled time stands still while frames go on running.
    t.deltaTime = unscaled * t.timeScale;
    t.time += t.deltaTime;

    RunPhaseHooks(FramePhase::Input);

    // Start, then Update, over the components there were when the frame began: what is added
    // during a pass waits for the next frame. The list only grows until the next frame's sweep,
    // so the first `count` entries stay put (read by index: an addition may move the storage).
    std::erase_if(_behaviours, [](auto& e) { return !e.first->IsAlive(); });
    const size_t count = _behaviours.size();
    // Asked again for each entry in each pass, because an earlier callback in the same frame may
    // have destroyed or disabled the component.
    const auto live = [this](size_t i) -> Component* {
        const auto& [link, c] = _behaviours[i];
        return link->IsAlive() && ActiveAndEnabled(*c) ? c : nullptr;
    };
    for (size_t i = 0; i < count; ++i) {
        // Most components started long ago: ask that before the walk up their object's parents.
        Component* c = _behaviours[i].second;
        if (!_behaviours[i].first->IsAlive() || c->_started || !c->IsActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws or steps the runtime itself is not run
        // twice. A disabled component stays unmarked and is started in the first frame whose pass
        // finds it enabled.
        c->_started = true;
        c->Start();
    }
    for (size_t i = 0; i < count; ++i)
        if (Component* c = live(i); c && c->_started) c->Update();

    _routines.Resume(RoutineScheduler::Phase::Frame);

    for (size_t i = 0; i < count; ++i)
        if (Component* c = live(i); c && c->_started) c->LateUpdate();

    RunPhaseHooks(FramePhase::Render);
    _routines.Resume(RoutineScheduler::Phase::EndOfFrame);
    RunDestroyQueue();

    _scenes->ProcessPending();
    // Polls a copy, since a callback may add operations and move the storage. Those added
    // meanwhile are first polled in the next frame.
    auto ops = _operations;
    for (auto& op : ops) op->Poll();
    std::erase_if(_operations, [](auto& op) { return op->IsDone(); });

    RunPhaseHooks(FramePhase::FrameEnd);
    PlayerPrefs::Flush();
    FileWriteQueue::DeliverFailures();
}

void Runtime::StepFrames(int frames, float deltaSeconds) {
    for (int i = 0; i < frames; ++i) Step(deltaSeconds);
}

void Runtime::StepSeconds(double seconds, float deltaSeconds) {
    // The small allowance keeps a rounding error in the summed time from costing one extra frame.
    const double end = Time::TimeSinceStart() + seconds - 1e-9;
    while (Time::TimeSinceStart() < end) Step(deltaSeconds);
}

// The condition is tested before each step and once more after the last, so success in the final
// frame counts. If it already holds, nothing is stepped, and a maxFrames of 0 merely tests it.
bool Runtime::StepUntil(const std::function<bool()>& condition, int maxFrames, float deltaSeconds) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Step(deltaSeconds);
    }
    return condition();
}

int Runtime::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    int id = _nextHookId++;
    _hooks[id] = {phase, std::move(hook)};
    return id;
}

void Runtime::RemovePhaseHook(int id) { _hooks.erase(id); }

void Runtime::RunPhaseHooks(FramePhase phase) {
    // Hooks may add or remove hooks, so the loop runs over a copy. The count check skips one
    // removed earlier in this pass, and one added now waits for the phase's next run. Ids are
    // handed out in rising order, so a new hook does not pass for a removed one.
    auto hooks = _hooks;
    for (auto& [id, entry] : hooks) {
        if (entry.first == phase && _hooks.count(id) && entry.second) entry.second();
    }
}

void Runtime::AddOperation(const AsyncOperationPtr& op) {
    if (op && !op->IsDone()) _operations.push_back(op);
}

namespace {
// The first active object at `path` below `from`; same-named siblings are each tried in turn, so an
// inactive one does not hide an active one of the same name.
SceneObject* FindUnder(SceneObject& from, std::string_view path, bool includeInactive) {
    // An empty path means every name has been matched, so a trailing slash is harmless: "Menu/"
    // finds the same object as "Menu".
    if (path.empty()) return &from;
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (SceneObject* child : from.Children()) {
        if (child->Name() != name || !child->IsAlive() || (!includeInactive && !child->ActiveSelf())) continue;
        if (SceneObject* found = FindUnder(*child, rest, includeInactive)) return found;
    }
    return nullptr;
}
} // namespace

SceneObject* Runtime::Find(std::string_view path, bool includeInactive) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    // "Menu/Panel/Ok" splits into the root name "Menu" and the rest "Panel/Ok", which FindUnder
    // splits further. Each object on the way must itself be active, so a match is active in the
    // hierarchy too.
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (SceneObject* root : AllRootObjects()) {
        if (root->Name() != rootName || !root->IsAlive() || (!includeInactive && !root->ActiveSelf())) continue;
        if (SceneObject* found = FindUnder(*root, rest, includeInactive)) return found;
    }
    return nullptr;
}

SceneObject* Runtime::FindByName(std::string_view name, bool includeInactive) const {
    SceneObject* found = nullptr;
    for (SceneObject* root : AllRootObjects()) {
        root->Walk([&](SceneObject& o) {
            // The callback cannot end the walk, so the test on `found` keeps the first match from
            // being replaced.
            if (!found && o.IsAlive() && o.Name() == name && (includeInactive || o.ActiveInHierarchy())) found = &o;
        });
        if (found) return found;
    }
    return nullptr;
}

SceneObject* Runtime::FindWithTag(std::string_view tag) const {
    auto all = FindObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> Runtime::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (SceneObject* root : AllRootObjects()) {
        root->Walk([&](SceneObject& o) {
            if (o.IsAlive() && o.ActiveInHierarchy() && o.CompareTag(tag)) out.push_back(&o);
        });
    }
    return out;
}

std::vector<SceneObject*> Runtime::AllRootObjects() const { return _scenes->AllRoots(); }

// Checks the component's object and everything above it. Whether the component itself is enabled
// plays no part.
bool Runtime::IsFound(const Component& component, bool includeInactive) {
    if (!component.IsAlive()) return false;
    for (const SceneObject* o = component.ObjectPtr(); o; o = o->Parent())
        if (!o->IsAlive() || (!includeInactive && !o->ActiveSelf())) return false;
    return true;
}

void Runtime::RegisterBehaviour(Component* component) { _behaviours.emplace_back(component->Link(), component); }

void Runtime::QueueDestroy(SceneObject* object) { _destroyQueue.push_back({object->Link(), object, nullptr}); }

void Runtime::QueueDestroy(Component* component) { _destroyQueue.push_back({component->Link(), nullptr, component}); }

void Runtime::RunDestroyQueue() {
    // Destroying may queue more (destroy hooks); those go in the same pass.
    while (!_destroyQueue.empty()) {
        // The batch is taken out first because DestroyNow may push to _destroyQueue, which would
        // disturb a loop running over it.
        auto queue = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& entry : queue) {
            // An object can be queued twice, or go along with a parent destroyed earlier in the
            // batch. The link tells this without touching the raw pointer.
            if (!entry.exists || !entry.exists->Exists()) continue; // already gone
            if (entry.object) {
                Lifecycle::DestroyNow(*entry.object);
            } else if (entry.component) {
                Lifecycle::DestroyNow(*entry.component);
            }
        }
    }
}

} // namespace Platform
