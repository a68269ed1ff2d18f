/*
 * Keeps the loaded scenes and the ordered list of scene names, and turns load and unload requests
 * into object trees. Async requests wait in _pending until ProcessPending hands them to Apply,
 * while LoadSceneNow goes straight to DoLoad; both loading paths share DoLoad and get the reason
 * of a failure back as text. DoUnload destroys a scene's roots before it drops the scene itself.
 * Objects kept across single loads live in a separate scene outside _loaded, so look-ups by index
 * or name don't find it.
 */
#include "platform/world/Scene.h"

#include <algorithm>

#include "platform/assets/resources/Resources.h"
#include "platform/object/Lifecycle.h"
#include "platform/object/Template.h"
#include "platform/system/Log.h"
#include "platform/world/Runtime.h"

namespace Platform {

Scene::~Scene() {
    Revoke();
    _roots.clear();
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> out;
    for (auto& r : _roots)
        if (r->IsAlive()) out.push_back(r.get());
    return out;
}

void SceneManager::DestroyRoots(Scene& scene) {
    // Roots already marked for destruction still get their hooks here; a hook may destroy
    // another root, so each is checked before use.
    std::vector<std::pair<std::shared_ptr<const Liveness>, SceneObject*>> roots;
    // Hooks may change _roots while objects are being destroyed, so the loop below runs over a
    // copy; the links are taken up front, while the pointers are still valid.
    for (auto& r : scene._roots) roots.emplace_back(r->Link(), r.get());
    for (auto& [exists, root] : roots)
        if (exists->Exists()) DestroyImmediate(root);
    scene._roots.clear();
}

// The kept scene counts as loaded, yet it never enters _loaded, so a single load, which empties
// that list, leaves its objects alone.
SceneManager::SceneManager() : _kept(std::make_unique<Scene>("DontDestroyOnLoad", -1)) { _kept->_loaded = true; }

SceneManager::~SceneManager() = default;

void SceneManager::LoadSceneList() {
    Resources* res = Resources::Current();
    auto list = res ? res->TryLoad<JsonAsset>("Scenes/SceneList") : nullptr;
    // A missing list is no error here: names can still be added through RegisterScene.
    if (!list) return;
    if (!list->data.is_array()) {
        Log::Error("Scenes/SceneList must be a list of scene names");
        return;
    }
    for (auto& name : list->data)
        if (name.is_string()) RegisterScene(name.get<std::string>());
}

void SceneManager::RegisterScene(const std::string& name) {
    // A name already listed keeps its first position, so registering it again shifts no build
    // index: with A and B listed, A stays 0 and B stays 1.
    if (BuildIndexOf(name) < 0) _sceneList.push_back(name);
}

int SceneManager::BuildIndexOf(const std::string& name) const {
    auto it = std::find(_sceneList.begin(), _sceneList.end(), name);
    return it == _sceneList.end() ? -1 : static_cast<int>(it - _sceneList.begin());
}

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    _pending.push_back({Request::Kind::Load, name, mode, op});
    return op;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    _pending.push_back({Request::Kind::Unload, name, LoadSceneMode::Additive, op});
    return op;
}

Scene* SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    std::string error;
    Scene* s = DoLoad(name, mode, error);
    if (!s) Log::Error(error);
    return s;
}

Scene* SceneManager::CreateScene(const std::string& name) {
    auto scene = std::make_unique<Scene>(name, -1);
    scene->_loaded = true;
    Scene* raw = scene.get();
    _loaded.push_back(std::move(scene));
    SceneObject::HierarchyChanged();
    if (!_active) _active = raw;
    return raw;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    // The kept scene would pass the IsLoaded test, so it needs its own refusal.
    if (!scene || !scene->IsLoaded() || scene == _kept.get()) return false;
    _active = scene;
    return true;
}

Scene* SceneManager::SceneAt(int index) const {
    // The index counts in load order; it is not the build index.
    return (index >= 0 && index < static_cast<int>(_loaded.size())) ? _loaded[index].get() : nullptr;
}

Scene* SceneManager::SceneByName(const std::string& name) const {
    // Additive loads can put the same name in twice; the one loaded earliest wins, here and for
    // unloads by name.
    for (auto& s : _loaded)
        if (s->Name() == name) return s.get();
    return nullptr;
}

std::vector<SceneObject*> SceneManager::AllRoots() const {
    std::vector<SceneObject*> out;
    for (auto& s : _loaded) {
        auto roots = s->RootObjects();
        out.insert(out.end(), roots.begin(), roots.end());
    }
    auto kept = _kept->RootObjects();
    out.insert(out.end(), kept.begin(), kept.end());
    return out;
}

void SceneManager::ProcessPending() {
    // Requests made while applying these (from creation hooks) wait for the next frame.
    auto pending = std::move(_pending);
    // A moved-from vector has no guaranteed content, so it is emptied before new requests can be
    // queued.
    _pending.clear();
    for (auto& r : pending) Apply(r);
}

void SceneManager::Apply(Request& request) {
    if (request.kind == Request::Kind::Load) {
        std::string error;
        Scene* s = DoLoad(request.name, request.mode, error);
        if (!s) Log::Error(error);
        request.op->Finish(s ? "" : error);
    } else {
        Scene* s = SceneByName(request.name);
        if (!s) {
            std::string error = "Scene to unload is not loaded: " + request.name;
            Log::Error(error);
            request.op->Finish(error);
            return;
        }
        DoUnload(s);
        request.op->Finish();
    }
}

Scene* SceneManager::DoLoad(const std::string& name, LoadSceneMode mode, std::string& error) {
    int index = BuildIndexOf(name);
    Resources* res = Resources::Current();
    // The template is fetched before anything is unloaded, so a single load that fails here leaves
    // the current scenes standing.
    auto asset = res ? res->TryLoad<TemplateAsset>("Scenes/" + name) : nullptr;
    if (!asset) {
        // The resource loader has logged why: no such file, or one that cannot be read.
        error = "Scene '" + name + "' couldn't be loaded: Scenes/" + name + ".json is missing from the resources or unusable";
        _failedLoads.push_back(error);
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        // The old scenes' objects are gone before the new scene's objects are created.
        while (!_loaded.empty()) DoUnload(_loaded.back().get());
    }
    auto scene = std::make_unique<Scene>(name, index);
    Scene* raw = scene.get();
    _loaded.push_back(std::move(scene));
    SceneObject::HierarchyChanged();
    // The active scene and the loaded flag are set before the objects are made, so code run by
    // their creation already finds this scene in place.
    if (mode == LoadSceneMode::Single || !_active) _active = raw;
    raw->_loaded = true;
    Templates::InstantiateScene(*asset, *raw);
    return raw;
}

bool SceneManager::DoUnload(Scene* scene) {
    auto it = std::find_if(_loaded.begin(), _loaded.end(), [&](auto& p) { return p.get() == scene; });
    if (it == _loaded.end()) return false;
    DestroyRoots(*scene);
    scene->_loaded = false;
    // Holds the scene past the erase, until the function returns.
    std::unique_ptr<Scene> owned = std::move(*it);
    _loaded.erase(it);
    SceneObject::HierarchyChanged();
    // Falls back to the earliest scene left: with A, B and C loaded and A active, unloading A
    // makes B active, while unloading C changes nothing.
    if (_active == scene) _active = _loaded.empty() ? nullptr : _loaded.front().get();
    return true;
}

void SceneManager::MoveToScene(SceneObject* root, Scene* scene) {
    if (!root || !scene || root->Parent()) return;
    Scene* from = root->OwnerScene();
    if (from == scene) return;
    std::unique_ptr<SceneObject> owned;
    auto& list = from->_roots;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == root; });
    if (it == list.end()) return;
    // Ownership passes through this local, so erasing the slot doesn't destroy the object.
    owned = std::move(*it);
    list.erase(it);
    SceneObject::HierarchyChanged();
    root->Walk([scene](SceneObject& o) { o._scene = scene; });
    scene->_roots.push_back(std::move(owned));
}

void SceneManager::UnloadAll() {
    while (!_loaded.empty()) DoUnload(_loaded.back().get());
    DestroyRoots(*_kept);
    _pending.clear();
}

} // namespace Platform
