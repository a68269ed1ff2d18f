#pragma once
// The runtime owns the world: scenes, the frame loop, timed sequences, resources, operations.
//
// A frame, in this order:
//   clocks -> input -> Start of new components -> Update -> timed sequences -> LateUpdate
//   -> render -> end-of-frame sequences -> deferred destruction -> scene loads and other operations
// Sequences run after Update so a sequence started in Update sees that frame's state; end-of-frame
// waits resume after rendering; destruction comes last so nothing in the frame sees a half-removed
// object; operations finish after everything so an awaiting sequence resumes on the next frame.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/object/SceneObject.h"
#include "platform/routine/AsyncOperation.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/time/Time.h"
#include "platform/world/Scene.h"

namespace Platform {

class SceneManager;
class Resources;
class IClock;

enum class FramePhase { Input, Render, FrameEnd };

class Runtime {
public:
    struct Options {
        std::filesystem::path assetsRoot;         // the app's assets/ folder (Resources/ under it)
        std::filesystem::path persistentDataPath; // empty: keep the current setting
        std::optional<uint32_t> seed;             // seeds the global random generator
        bool realTime = false;                    // true: the real clock; false: a manual clock stepped by frames
    };

    Runtime();
    explicit Runtime(Options options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();
    static Runtime& Get(); // aborts when no runtime exists

    // One frame of `deltaSeconds` (manual clock: real time advances by the same amount).
    void Step(float deltaSeconds = 1.0f / 60.0f);
    void StepFrames(int frames, float deltaSeconds = 1.0f / 60.0f);
    void StepSeconds(double seconds, float deltaSeconds = 1.0f / 60.0f);
    // Steps until the condition holds or `maxFrames` pass; returns whether it held.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 10000, float deltaSeconds = 1.0f / 60.0f);

    SceneManager& Scenes() { return *_scenes; }
    Resources& GetResources() { return *_resources; }
    RoutineScheduler& Routines() { return _routines; }
    const std::shared_ptr<IClock>& Clock() const { return _clock; }

    // Hooks for platform services that run in a fixed phase (input, render, frame end).
    int AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(int id);

    // Operations polled once per frame in the last phase until they finish.
    void AddOperation(const AsyncOperationPtr& op);

    // Sequences that belong to no component (platform services).
    RoutineHandle StartRoutine(Routine routine) { return _routines.Start(std::move(routine), nullptr); }

    // Look-ups over the loaded scenes (and the objects kept across loads), in hierarchy order. Each
    // type keeps the list of its components found by its last search while the hierarchy stands
    // (SceneObject::HierarchyVersion), so a frame that changes nothing searches nothing.
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // An object by "/"-joined path from a root ("Root/Child/Leaf"; a leading "/" is allowed); by
    // default only through active objects, with `includeInactive` through inactive ones too.
    SceneObject* Find(std::string_view path, bool includeInactive = false) const;
    // The first object with that bare name anywhere in the tree (roots in order, each depth first,
    // parents before children); by default only an object active in the hierarchy.
    SceneObject* FindByName(std::string_view name, bool includeInactive = false) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
    std::vector<SceneObject*> AllRootObjects() const;

    // Lifecycle bookkeeping (used by the object model).
    void RegisterBehaviour(Component* component);
    void QueueDestroy(SceneObject* object);
    void QueueDestroy(Component* component);
    bool IsQuitting() const { return _quitting; }

private:
    // Every component of a type in the loaded scenes, whether alive and active or not, with the
    // pointer to it as that type.
    struct TypeList {
        uint64_t version = 0;
        bool built = false;
        std::vector<std::pair<Component*, void*>> entries;
    };
    template <class T> const TypeList& ComponentsOfType() const;
    // Found by a search from the roots: alive, under alive objects, and active unless inactive ones count.
    static bool IsFound(const Component& component, bool includeInactive);

    void RunDestroyQueue();
    void RunPhaseHooks(FramePhase phase);

    struct PendingDestroy {
        std::shared_ptr<const Liveness> exists;
        SceneObject* object = nullptr;
        Component* component = nullptr;
    };

    Options _options;
    std::shared_ptr<IClock> _clock;
    RoutineScheduler _routines;
    std::unique_ptr<SceneManager> _scenes;
    std::unique_ptr<Resources> _resources;
    std::vector<std::pair<std::shared_ptr<const Liveness>, Component*>> _behaviours;
    std::vector<PendingDestroy> _destroyQueue;
    std::vector<AsyncOperationPtr> _operations;
    std::map<int, std::pair<FramePhase, std::function<void()>>> _hooks;
    mutable std::map<std::type_index, TypeList> _typeLists;
    int _nextHookId = 1;
    bool _quitting = false;
    double _startReal = 0;
    Runtime* _previous = nullptr;
};


template <class T>
const Runtime::TypeList& Runtime::ComponentsOfType() const {
    TypeList& list = _typeLists[std::type_index(typeid(T))];
    if (list.built && list.version == SceneObject::HierarchyVersion()) return list;
    list.entries.clear();
    for (SceneObject* root : AllRootObjects()) {
        root->Walk([&list](SceneObject& o) {
            for (auto& c : o.Components())
                if (T* t = dynamic_cast<T*>(c.get())) list.entries.emplace_back(c.get(), t);
        });
    }
    list.version = SceneObject::HierarchyVersion();
    list.built = true;
    return list;
}

template <class T>
T* Runtime::FindObjectOfType(bool includeInactive) const {
    for (auto& [component, typed] : ComponentsOfType<T>().entries)
        if (IsFound(*component, includeInactive)) return static_cast<T*>(typed);
    return nullptr;
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& [component, typed] : ComponentsOfType<T>().entries)
        if (IsFound(*component, includeInactive)) out.push_back(static_cast<T*>(typed));
    return out;
}

} // namespace Platform
