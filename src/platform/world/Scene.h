#pragma once
// Scenes: named trees of objects made from scene templates, loaded single or additive.

#include <memory>
#include <string>
#include <vector>

#include "platform/object/SceneObject.h"
#include "platform/routine/AsyncOperation.h"

namespace Platform {

class Scene final : public Tracked {
public:
    Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
    ~Scene() override;

    const std::string& Name() const { return _name; }
    // Position in the scene list; -1 for scenes made at run time.
    int BuildIndex() const { return _buildIndex; }
    bool IsLoaded() const { return _loaded; }
    std::vector<SceneObject*> RootObjects() const;
    size_t RootCount() const { return _roots.size(); }

private:
    friend class SceneManager;
    friend class SceneObject;
    friend class Runtime;
    friend class Lifecycle;
    friend class Templates;
    friend class TemplateBuilder;
    std::string _name;
    int _buildIndex = -1;
    bool _loaded = false;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    // The ordered scene list (Resources/Scenes/SceneList.json: an array of names); a scene's
    // template is Resources/Scenes/<name>.json.
    void LoadSceneList();
    void RegisterScene(const std::string& name); // appends to the list (tests, run-time content)
    int BuildIndexOf(const std::string& name) const;
    const std::vector<std::string>& SceneList() const { return _sceneList; }

    // Queued; applied in request order in the operations phase of this frame.
    AsyncOperationPtr LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    AsyncOperationPtr UnloadSceneAsync(const std::string& name);
    // Applies a load at once (start-up and tests).
    Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // An empty scene made at run time, loaded additively.
    Scene* CreateScene(const std::string& name);

    Scene* ActiveScene() const { return _active; }
    bool SetActiveScene(Scene* scene);
    int SceneCount() const { return static_cast<int>(_loaded.size()); }
    Scene* SceneAt(int index) const;
    Scene* SceneByName(const std::string& name) const;
    bool IsLoaded(const std::string& name) const { return SceneByName(name) != nullptr; }
    // The reasons of the loads that failed so far, in order.
    const std::vector<std::string>& FailedLoads() const { return _failedLoads; }
    // Holds the objects kept across single loads; not counted among the loaded scenes.
    Scene* KeptScene() const { return _kept.get(); }

    // Every root of the loaded scenes, then the kept objects.
    std::vector<SceneObject*> AllRoots() const;

    // Called by the runtime in the operations phase.
    void ProcessPending();
    // Moves a root object into another scene.
    void MoveToScene(SceneObject* root, Scene* scene);
    void UnloadAll();

private:
    struct Request {
        enum class Kind { Load, Unload } kind;
        std::string name;
        LoadSceneMode mode;
        AsyncOperationPtr op;
    };
    void Apply(Request& request);
    Scene* DoLoad(const std::string& name, LoadSceneMode mode, std::string& error);
    bool DoUnload(Scene* scene);
    static void DestroyRoots(Scene& scene);

    std::vector<std::string> _sceneList;
    std::vector<std::unique_ptr<Scene>> _loaded;
    std::unique_ptr<Scene> _kept;
    Scene* _active = nullptr;
    std::vector<Request> _pending;
    std::vector<std::string> _failedLoads;
};

} // namespace Platform
