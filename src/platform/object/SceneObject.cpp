/*
 * Maintains the scene tree. An object in the tree is owned by a unique_ptr in its parent's child
 * list or, for a root, in its scene's root list, while the parent and scene links are plain back
 * pointers. Structural edits move that unique_ptr between lists and bump the shared hierarchy
 * version, so that look-ups cached against it expire. Activation changes and new components then
 * go to Lifecycle, unless the object is still in a batch. Objects marked destroyed stay in their
 * lists until removal, so searches skip whatever is no longer alive.
 */
#include "platform/object/SceneObject.h"

#include <algorithm>

#include "platform/object/Lifecycle.h"
#include "platform/object/Reflection.h"
#include "platform/world/Runtime.h"
#include "platform/world/Scene.h"

namespace Platform {

SceneObject::SceneObject(std::string name) : _name(std::move(name)) {}

SceneObject::~SceneObject() {
    HierarchyChanged();
    Revoke();
    // Children and components go with their owner; their links are revoked by their destructors.
    _components.clear();
    _children.clear();
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(std::move(name));
    SceneObject* raw = owned.get();
    HierarchyChanged();
    if (parent) {
        raw->_parent = parent;
        raw->_scene = parent->_scene;
        raw->_layer = 0;
        parent->_children.push_back(std::move(owned));
    } else {
        Runtime& rt = Runtime::Get();
        Scene* scene = rt.Scenes().ActiveScene();
        // A root needs a scene to own it, so one is made when none is active.
        if (!scene) scene = rt.Scenes().CreateScene("Untitled");
        raw->_scene = scene;
        scene->_roots.push_back(std::move(owned));
    }
    return raw;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Under an inactive ancestor the flag is stored but the effective state stays off, so no hook
    // runs.
    const bool parentActive = !_parent || _parent->ActiveInHierarchy();
    _activeSelf = active;
    if (!parentActive || _inBatch || !IsAlive()) return;
    if (active) {
        Lifecycle::OnBecameActive(*this);
    } else {
        Lifecycle::OnBecameInactive(*this);
    }
}

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

// Leaves out children marked destroyed, so the result can be shorter than ChildCount() and its
// positions can differ from those of Child() and SiblingIndex().
std::vector<SceneObject*> SceneObject::Children() const {
    std::vector<SceneObject*> out;
    out.reserve(_children.size());
    for (auto& c : _children)
        if (c->IsAlive()) out.push_back(c.get());
    return out;
}

int SceneObject::SiblingIndex() const {
    if (!_parent && !_scene) return -1;
    const auto& list = _parent ? _parent->_children : _scene->_roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// Needs a parent or a scene, since the list comes from one of them.
void SceneObject::SetSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    // Ownership is taken out before the erase, which would otherwise delete this object.
    auto owned = std::move(*it);
    list.erase(it);
    HierarchyChanged();
    // The index counts positions without this object: in [A, B, C], moving A to 1 gives [B, A, C],
    // and 5 is clamped to 2, giving [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(owned));
}

void SceneObject::SetAsLastSibling() {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    SetSiblingIndex(static_cast<int>(list.size()));
}

void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// The walk starts at the object itself, so it counts as its own child; SetParent relies on this to
// refuse parenting an object to itself.
bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (o == ancestor) return true;
    return false;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPlacement) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Cannot parent an object under its own descendant", this);
        return;
    }
    // Activation and world placement are read before the links change, because both depend on the
    // old ancestors.
    const bool wasActive = ActiveInHierarchy();
    glm::vec3 worldPos = _transform.Position();
    glm::quat worldRot = _transform.Rotation();
    glm::vec3 worldScale = _transform.LossyScale();

    std::unique_ptr<SceneObject> owned;
    auto& from = _parent ? _parent->_children : _scene->_roots;
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    owned = std::move(*it);
    from.erase(it);
    HierarchyChanged();

    _parent = parent;
    if (parent) {
        parent->_children.push_back(std::move(owned));
        // Every object holds its own scene pointer, so the whole subtree is updated. Becoming a
        // root keeps the scene and needs no walk.
        Walk([scene = parent->_scene](SceneObject& o) { o._scene = scene; });
    } else {
        _scene->_roots.push_back(std::move(owned));
    }

    if (keepWorldPlacement) {
        _transform.SetPosition(worldPos);
        _transform.SetRotation(worldRot);
        glm::vec3 parentScale = parent ? parent->_transform.LossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 becomes local 3; on an axis where the parent's
        // scale is 0 the world value is used undivided.
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        _transform.SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                                  safeDiv(worldScale.z, parentScale.z)});
    }
    // Moving can flip the effective state though the object's own flag is untouched; hooks run
    // only on such a flip.
    const bool nowActive = ActiveInHierarchy();
    if (!_inBatch && wasActive != nowActive) {
        if (nowActive) {
            Lifecycle::OnBecameActive(*this);
        } else {
            Lifecycle::OnBecameInactive(*this);
        }
    }
}

// Takes the first living match at each level and never backtracks: with two children named A,
// "A/B" searches only the first. An empty path returns this object.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& c : current->_children) {
            if (c->IsAlive() && c->_name == part) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

std::string SceneObject::FullPath() const {
    // Sized once, then filled from the end: no copy of the growing path for each ancestor.
    size_t size = _name.size();
    for (const SceneObject* o = _parent; o; o = o->_parent) size += o->_name.size() + 1;
    std::string path(size, '/');
    size_t end = size;
    // For BC under A the size is 4: BC goes in at 2, the slash at 1 is stepped over, and A goes in
    // at 0.
    for (const SceneObject* o = this; o; o = o->_parent) {
        end -= o->_name.size();
        path.replace(end, o->_name.size(), o->_name);
        if (end > 0) --end;
    }
    return path;
}

Scene* SceneObject::OwnerScene() const { return _scene; }

bool SceneObject::DontDestroyOnLoad() const {
    Runtime* rt = Runtime::Current();
    return rt && _scene == rt->Scenes().KeptScene();
}

Component* SceneObject::AddComponentInstance(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* raw = component.get();
    raw->_object = this;
    _components.push_back(std::move(component));
    HierarchyChanged();
    // The hook runs last, when the component already knows its object and can be found on it.
    if (!_inBatch) Lifecycle::OnComponentAdded(*raw);
    return raw;
}

Component* SceneObject::GetComponentByTypeName(std::string_view fullTypeName) const {
    // A registered type also finds the types derived from it, as the typed look-up does.
    const TypeInfo* type = TypeRegistry::Instance().Find(std::string(fullTypeName));
    // The name comparison also finds types that were never registered.
    for (auto& c : _components)
        if (c->IsAlive() && (fullTypeName == c->TypeName() || (type && type->isInstance(c.get())))) return c.get();
    return nullptr;
}

std::string SceneObject::LogContextName() const { return FullPath() + " (SceneObject)"; }

void SceneObject::Walk(const std::function<void(SceneObject&)>& visit) {
    visit(*this);
    // Indexing with a fresh size lets the visitor append children, which are then visited too;
    // removing or reordering them here would skip or repeat some.
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->Walk(visit);
}

// ---- destruction ----

void Destroy(SceneObject* object) {
    if (!object || !object->IsAlive()) return;
    // Marking comes before queueing, so a second call in the same frame stops at the alive check.
    Lifecycle::MarkDestroyed(*object);
    Runtime::Get().QueueDestroy(object);
}

void Destroy(Component* component) {
    if (!component || !component->IsAlive()) return;
    Lifecycle::MarkDestroyed(*component);
    Runtime::Get().QueueDestroy(component);
}

// Has no alive check, so an object already marked by Destroy can still be removed at once.
void DestroyImmediate(SceneObject* object) {
    if (!object) return;
    Lifecycle::DestroyNow(*object);
}

void DestroyImmediate(Component* component) {
    if (!component) return;
    Lifecycle::DestroyNow(*component);
}

void DontDestroyOnLoad(SceneObject* object) {
    if (!object || !object->IsAlive()) return;
    SceneObject* root = object->Root();
    if (root != object) Log::Warning("DontDestroyOnLoad only works for root objects; keeping its root", object);
    // The root is moved because scenes own only roots, so a child takes its whole tree along.
    Runtime::Get().Scenes().MoveToScene(root, Runtime::Get().Scenes().KeptScene());
}

} // namespace Platform
