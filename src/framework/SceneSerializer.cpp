/*
 * Gathers the records of a board's serializer components into one scene record, and on a load
 * hands each record to the component found at its path. Registration fills a list per kind, and
 * RegisterAll also notes the root of the tree. Save reads the lists while Load searches only the
 * roots and the given own tree, so a serializer registered singly is saved but is found again only
 * if it lies in one of those trees. Both share one record object, which a load replaces.
 * References may empty at any time, so they are checked at each use.
 */
#include "framework/SceneSerializer.h"

#include <algorithm>
#include <string_view>

#include "framework/QRNDebug.h"
#include "framework/RecordText.h"
#include "platform/system/JsonRecord.h"
#include "platform/world/Runtime.h"

namespace QRN::Common {

using Platform::SceneObject;

namespace {

// Compares by identity. An emptied reference yields null and would match a null item, so callers
// rule out null first.
template <class T>
bool Contains(const std::vector<Platform::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const Platform::Ref<T>& r) { return r.Get() == item; });
}

template <class T>
void Remove(std::vector<Platform::Ref<T>>& list, const T* item) {
    if (!item) return;
    list.erase(std::remove_if(list.begin(), list.end(), [item](const Platform::Ref<T>& r) { return r.Get() == item; }),
               list.end());
}

// The first active object at `path` below `from` that carries what is asked for; same-named
// siblings are each tried in turn, so one without the component does not hide one with it.
SceneObject* FindUnder(SceneObject& from, std::string_view path, const std::function<bool(const SceneObject&)>& carries) {
    // The whole path is used up, so `from` itself is the candidate; this is also how a root
    // matches its own path.
    if (path.empty()) return carries(from) ? &from : nullptr;
    const size_t slash = path.find('/');
    // "Map/Tile" gives the name "Map" and the rest "Tile"; "Tile" has no slash, so substr takes
    // all of it and the rest is empty.
    const std::string_view name = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (slash != std::string_view::npos && rest.empty()) return nullptr; // a trailing "/" names nothing
    for (SceneObject* child : from.Children()) {
        // An inactive child is not entered, so it hides everything below it as well.
        if (child->Name() != name || !child->IsAlive() || !child->ActiveSelf()) continue;
        if (SceneObject* found = FindUnder(*child, rest, carries)) return found;
    }
    return nullptr;
}

// Every object of the tree, parents first, inactive ones included: its first serializer of each
// kind, in the order machines, nodes, tiles, audio sources.
template <class F>
void VisitSerializers(SceneObject& root, F&& visit) {
    root.Walk([&visit](SceneObject& o) {
        // Each call passes a pointer of another type, so the generic lambda given as `visit` picks
        // the matching Register, Unregister or Add overload at compile time.
        if (auto* s = o.GetComponent<FsmSerializer>()) visit(s);
        if (auto* s = o.GetComponent<NodeSerializer>()) visit(s);
        if (auto* s = o.GetComponent<TileSerializer>()) visit(s);
        if (auto* s = o.GetComponent<AudioSourceSerializer>()) visit(s);
    });
}

// Tiles are told apart by path, not identity: two components whose cached paths are equal count as
// one. Emptied references match nothing.
bool HoldsTileAt(const std::vector<Platform::Ref<TileSerializer>>& list, const std::string& path) {
    return std::any_of(list.begin(), list.end(), [&path](const Platform::Ref<TileSerializer>& r) {
        return r.Get() && r.Get()->FullObjectName() == path;
    });
}

// What one save writes: the registered serializers in order, then those of the board's own tree
// that are not registered, taken as a registration would take them but left unregistered.
struct SaveLists {
    std::vector<Platform::Ref<FsmSerializer>> fsms;
    std::vector<Platform::Ref<NodeSerializer>> nodes;
    std::vector<Platform::Ref<TileSerializer>> tiles;
    std::vector<Platform::Ref<AudioSourceSerializer>> audio;

    // Unlike Register, the Add overloads pass over a duplicate without logging and leave the
    // serializer's RegisteredSceneSerializer as it is.
    void Add(FsmSerializer* s) {
        if (!Contains(fsms, s)) fsms.emplace_back(s);
    }
    void Add(NodeSerializer* s) {
        if (!Contains(nodes, s)) nodes.emplace_back(s);
    }
    void Add(TileSerializer* s) {
        if (!HoldsTileAt(tiles, s->FullObjectName())) tiles.emplace_back(s);
    }
    void Add(AudioSourceSerializer* s) {
        if (!Contains(audio, s)) audio.emplace_back(s);
    }
};

// Gives -1, the default SceneId of a record, when there is no runtime or no active scene.
int ActiveSceneBuildIndex() {
    Platform::Runtime* runtime = Platform::Runtime::Current();
    Platform::Scene* scene = runtime ? runtime->Scenes().ActiveScene() : nullptr;
    return scene ? scene->BuildIndex() : -1;
}

} // namespace

// The record is made here so that the first Save has one to fill. The reserved sizes are starting
// capacities, not limits.
SceneSerializer::SceneSerializer() : _serializedScene(std::make_shared<SerializedScene>()) {
    _fsmSerializers.reserve(32);
    _nodeSerializers.reserve(32);
    _tileSerializers.reserve(16);
    _audioSourceSerializers.reserve(8);
}

void SceneSerializer::RegisterAll(SceneObject* root) {
    if (!root) return;
    // A second call for the same tree adds no second root but still visits it, so machines and
    // tiles already held log the duplicate error.
    if (!Contains(_roots, root)) _roots.emplace_back(root);
    VisitSerializers(*root, [this](auto* serializer) { Register(serializer); });
}

void SceneSerializer::UnregisterAll(SceneObject* root) {
    if (!root) return;
    Remove(_roots, root);
    // Walks the tree as it stands now, not as it was when registered.
    VisitSerializers(*root, [this](auto* serializer) { Unregister(serializer); });
}

void SceneSerializer::Register(FsmSerializer* serializer) {
    if (!serializer) return;
    if (Contains(_fsmSerializers, serializer)) {
        QRNDebug::LogError("Trying to add duplicate of serializer on " + serializer->FullObjectName());
        return;
    }
    _fsmSerializers.emplace_back(serializer);
    serializer->RegisteredSceneSerializer.Reset(this);
}

void SceneSerializer::Register(NodeSerializer* serializer) {
    if (serializer && !Contains(_nodeSerializers, serializer)) _nodeSerializers.emplace_back(serializer);
}

void SceneSerializer::Register(TileSerializer* serializer) {
    if (!serializer) return;
    const std::string& path = serializer->FullObjectName();
    if (HoldsTileAt(_tileSerializers, path)) {
        QRNDebug::LogError("Trying to add duplicate of serializer on " + path);
        return;
    }
    if (!Contains(_tileSerializers, serializer)) _tileSerializers.emplace_back(serializer);
}

void SceneSerializer::Register(AudioSourceSerializer* serializer) {
    if (!serializer || Contains(_audioSourceSerializers, serializer)) return;
    _audioSourceSerializers.emplace_back(serializer);
    serializer->RegisteredSceneSerializer.Reset(this);
}

void SceneSerializer::Unregister(FsmSerializer* serializer) { Remove(_fsmSerializers, serializer); }
void SceneSerializer::Unregister(NodeSerializer* serializer) { Remove(_nodeSerializers, serializer); }
void SceneSerializer::Unregister(TileSerializer* serializer) { Remove(_tileSerializers, serializer); }
void SceneSerializer::Unregister(AudioSourceSerializer* serializer) { Remove(_audioSourceSerializers, serializer); }

bool SceneSerializer::IsRegistered(const FsmSerializer* serializer) const {
    return serializer && Contains(_fsmSerializers, serializer);
}

std::shared_ptr<SerializedScene> SceneSerializer::Save(SceneObject* ownTree) {
    if (!_serializedScene) {
        QRNDebug::LogError("No saved data");
        return nullptr;
    }
    SerializedScene& scene = *_serializedScene;
    scene.SceneId = ActiveSceneBuildIndex();

    // Copies of the lists: a save hook may register or unregister.
    SaveLists lists{_fsmSerializers, _nodeSerializers, _tileSerializers, _audioSourceSerializers};
    // A registered root is not walked again: what is written from it is what the registry holds.
    if (ownTree && !Contains(_roots, ownTree)) VisitSerializers(*ownTree, [&lists](auto* serializer) { lists.Add(serializer); });

    // The record is reused from save to save, so each list is emptied before it is refilled;
    // otherwise old entries would pile up.
    scene.TileSaveData.clear();
    for (const auto& ref : lists.tiles)
        if (TileSerializer* s = ref.Get()) scene.TileSaveData.push_back(s->Save());

    scene.FSMSaveData.clear();
    for (const auto& ref : lists.fsms) {
        FsmSerializer* s = ref.Get();
        if (!s) continue;
        // One serializer can give several records, appended here as a run; null adds nothing.
        if (const FsmSerializer::Records* records = s->Save())
            scene.FSMSaveData.insert(scene.FSMSaveData.end(), records->begin(), records->end());
    }

    scene.NodeSaveData.clear();
    for (const auto& ref : lists.nodes) {
        NodeSerializer* s = ref.Get();
        if (!s) continue;
        // A node without a record is left out, whereas tiles and audio sources add whatever their
        // Save returns.
        if (auto record = s->Save()) scene.NodeSaveData.push_back(std::move(record));
    }

    scene.AudioSourceSaveData.clear();
    for (const auto& ref : lists.audio)
        if (AudioSourceSerializer* s = ref.Get()) scene.AudioSourceSaveData.push_back(s->Save());

    return _serializedScene;
}

void SceneSerializer::Load(const std::shared_ptr<SerializedScene>& scene, SceneObject* ownTree) {
    if (!scene) return;
    // Held while the components load: a hook may replace this registry's record.
    const std::shared_ptr<SerializedScene> record = scene;
    // Should a hook destroy the tree during the load, this empties and later lookups go on in the
    // registered roots alone.
    const Platform::Ref<SceneObject> tree(ownTree);

    // Each path is looked up when its turn comes, so a lookup sees what earlier steps did to the
    // objects.
    for (const auto& tile : record->TileSaveData)
        if (tile)
            if (auto* s = FindComponent<TileSerializer>(tile->SceneObjectPath, tree.Get())) s->Load(tile.get());

    for (const auto& fsm : record->FSMSaveData)
        if (fsm)
            if (auto* s = FindComponent<FsmSerializer>(fsm->SceneObjectPath, tree.Get())) s->Load(fsm.get());

    for (const auto& node : record->NodeSaveData)
        if (node)
            if (auto* s = FindComponent<NodeSerializer>(node->SceneObjectPath, tree.Get())) s->Load(node.get());

    // Machines start in a second pass, when tiles, nodes and all machine states are in place, so
    // none runs against a half-restored board. Records sharing a path each lead to the same
    // component, so StartFSMs may be called on it more than once.
    for (const auto& fsm : record->FSMSaveData) {
        if (!fsm) continue;
        if (auto* s = FindComponent<FsmSerializer>(fsm->SceneObjectPath, tree.Get())) {
            // Activation can run hooks that destroy the component, so it is checked again before
            // the start.
            Platform::Ref<FsmSerializer> alive(s);
            s->Object().SetActive(true);
            if (alive) s->StartFSMs();
        }
    }

    // Comes after the restart so that the saved audio state is applied over whatever a starting
    // machine did.
    for (const auto& audio : record->AudioSourceSaveData)
        if (audio)
            if (auto* s = FindComponent<AudioSourceSerializer>(audio->SceneObjectPath, tree.Get())) s->Load(audio.get());

    // From here on the caller's record is the one that Save rewrites.
    _serializedScene = record;
}

bool SceneSerializer::WriteJSONToDisk(std::string* writer, const SerializedScene* scene) {
    return AppendRecordText(writer, scene, "Scene data is null", true);
}

SceneObject* SceneSerializer::FindObject(const std::string& path, const std::function<bool(const SceneObject&)>& carries,
                                         SceneObject* ownTree) const {
    if (path.empty()) return nullptr;
    // A copy, so that the own tree can be searched last without being registered.
    std::vector<Platform::Ref<SceneObject>> roots = _roots;
    if (ownTree) roots.emplace_back(ownTree);
    for (const auto& ref : roots) {
        SceneObject* root = ref.Get();
        // Covers the root's ancestors too; below the root, testing each child's own flag is then
        // enough.
        if (!root || !root->ActiveInHierarchy()) continue;
        const std::string rootPath = root->FullPath();
        // For the root "Mission" and the path "Mission/Map/Tile", the rest is "/Map/Tile" and,
        // without its slash, "Map/Tile". A path equal to the root's leaves nothing, and the root
        // itself is tested.
        if (path.size() < rootPath.size() || path.compare(0, rootPath.size(), rootPath) != 0) continue;
        std::string_view rest(path);
        rest.remove_prefix(rootPath.size());
        if (!rest.empty()) {
            if (rest.front() != '/') continue; // "Mission2/..." is not under "Mission"
            rest.remove_prefix(1);
            if (rest.empty()) continue;
        }
        // A miss moves on to the next root, since several may share a path.
        if (SceneObject* found = FindUnder(*root, rest, carries)) return found;
    }
    return nullptr;
}

} // namespace QRN::Common
