#pragma once
// The registry of one board's serializer components (state machines, nodes, tiles, audio
// sources): turns their state into one scene record and back. Objects are matched between save and
// load by their hierarchy path, and a load looks only inside the trees registered here (and the
// board's own tree when its owner names it), among active objects, for an object carrying the
// matching serializer.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/AudioSourceSerializer.h"
#include "framework/FsmSerializer.h"
#include "framework/NodeSerializer.h"
#include "framework/SerializedScene.h"
#include "framework/TileSerializer.h"
#include "platform/base/Ref.h"
#include "platform/base/Tracked.h"
#include "platform/object/SceneObject.h"

namespace QRN::Common {

// Tracked so that the components it registered can keep a reference that empties when it goes.
class SceneSerializer : public Platform::Tracked {
public:
    SceneSerializer();

    // Registers the serializers of the whole tree (inactive objects included, parents first) and
    // makes the tree a place where saved paths are looked up; a null root does nothing.
    void RegisterAll(Platform::SceneObject* root);
    // Unregisters the same serializers, and the tree stops being looked in.
    void UnregisterAll(Platform::SceneObject* root);

    void Register(FsmSerializer* serializer);
    void Register(NodeSerializer* serializer);
    void Register(TileSerializer* serializer);
    void Register(AudioSourceSerializer* serializer);
    void Unregister(FsmSerializer* serializer);
    void Unregister(NodeSerializer* serializer);
    void Unregister(TileSerializer* serializer);
    void Unregister(AudioSourceSerializer* serializer);
    bool IsRegistered(const FsmSerializer* serializer) const;

    // Fills the record (tiles, machines, nodes, audio sources) and returns it: the same record
    // every time. When given, `ownTree` (the board's own tree, which its way in may leave
    // unregistered) is written as if registered, after the registered serializers and without
    // writing any of them twice; it is not registered.
    std::shared_ptr<SerializedScene> Save(Platform::SceneObject* ownTree = nullptr);
    // Restores tiles, machines (stopped in their saved state), nodes, then restarts the machines,
    // then audio sources; the record becomes this registry's. Null is ignored. Saved paths are
    // looked up in the registered trees and, when given, in `ownTree`: the board's own tree, which
    // a load must reach even where its way in registers nothing.
    void Load(const std::shared_ptr<SerializedScene>& scene, Platform::SceneObject* ownTree = nullptr);

    // Appends the record as indented JSON to the writer; false (logged) when nothing was written.
    static bool WriteJSONToDisk(std::string* writer, const SerializedScene* scene);

    // The component of that type on the first active object at `path` inside the registered trees
    // that carries one; null when there is none. Every saved path of the board is resolved so.
    template <class T>
    T* FindComponent(const std::string& path, Platform::SceneObject* ownTree = nullptr) const {
        Platform::SceneObject* object =
            FindObject(path, [](const Platform::SceneObject& o) { return o.GetComponent<T>() != nullptr; }, ownTree);
        return object ? object->GetComponent<T>() : nullptr;
    }

    // The first active object at `path` inside the registered trees (and `ownTree`), whatever it
    // carries; for telling a missing object from one that lacks the component asked for.
    Platform::SceneObject* FindObjectAt(const std::string& path, Platform::SceneObject* ownTree = nullptr) const {
        return FindObject(path, [](const Platform::SceneObject&) { return true; }, ownTree);
    }

    const std::vector<Platform::Ref<FsmSerializer>>& FsmSerializers() const { return _fsmSerializers; }
    const std::vector<Platform::Ref<NodeSerializer>>& NodeSerializers() const { return _nodeSerializers; }
    const std::vector<Platform::Ref<TileSerializer>>& TileSerializers() const { return _tileSerializers; }
    const std::vector<Platform::Ref<AudioSourceSerializer>>& AudioSourceSerializers() const { return _audioSourceSerializers; }

private:
    Platform::SceneObject* FindObject(const std::string& path, const std::function<bool(const Platform::SceneObject&)>& carries,
                                      Platform::SceneObject* ownTree) const;

    std::vector<Platform::Ref<FsmSerializer>> _fsmSerializers;
    std::vector<Platform::Ref<NodeSerializer>> _nodeSerializers;
    std::vector<Platform::Ref<TileSerializer>> _tileSerializers;
    std::vector<Platform::Ref<AudioSourceSerializer>> _audioSourceSerializers;
    // The trees registered as a whole: saved paths resolve only inside them.
    std::vector<Platform::Ref<Platform::SceneObject>> _roots;
    std::shared_ptr<SerializedScene> _serializedScene;
};

} // namespace QRN::Common
