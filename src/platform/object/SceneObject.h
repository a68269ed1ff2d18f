#pragma once
// A node of the scene hierarchy: name, tag, layer, activation, transform, components, children.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Transform.h"

namespace Platform {

class Scene;

class SceneObject final : public Tracked, public LogContext {
public:
    explicit SceneObject(std::string name = "GameObject");
    ~SceneObject() override;

    // Creates an empty object: a root of the active scene, or a child of `parent`.
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);

    // Changes whenever an object or component is added or removed, moved in the tree or between
    // scenes, or a scene is loaded or unloaded: look-ups keep what they found while it stands.
    static uint64_t HierarchyVersion() { return s_hierarchyVersion; }
    static void HierarchyChanged() { ++s_hierarchyVersion; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    // Asked for every component every frame: kept inline.
    bool ActiveInHierarchy() const {
        for (const SceneObject* o = this; o; o = o->_parent)
            if (!o->_activeSelf) return false;
        return true;
    }
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    // Hierarchy.
    SceneObject* Parent() const { return _parent; }
    SceneObject* Root();
    size_t ChildCount() const { return _children.size(); }
    SceneObject* Child(size_t index) const { return index < _children.size() ? _children[index].get() : nullptr; }
    std::vector<SceneObject*> Children() const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Moves under `parent` (null: a root of this object's scene), keeping the world placement or not.
    void SetParent(SceneObject* parent, bool keepWorldPlacement = true);
    bool IsChildOf(const SceneObject* ancestor) const;
    // Direct or deeper child by "/"-joined names relative to this object, inactive ones included.
    SceneObject* FindChild(std::string_view path) const;
    // Names from the root joined by "/" (scene name not included).
    std::string FullPath() const;

    Scene* OwnerScene() const;
    bool DontDestroyOnLoad() const;

    // Components.
    template <class T, class... Args> T* AddComponent(Args&&... args);
    Component* AddComponentInstance(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    // The first component of the named type, or of a type derived from it when the named type is
    // registered.
    Component* GetComponentByTypeName(std::string_view fullTypeName) const;

    // Marked destroyed now (references read empty), removed at the end of the frame.
    bool IsPendingDestroy() const { return _pendingDestroy; }

    std::string LogContextName() const override;

    // Visits this object and every descendant, parents first.
    void Walk(const std::function<void(SceneObject&)>& visit);

private:
    inline static uint64_t s_hierarchyVersion = 0;
    friend class Runtime;
    friend class Lifecycle;
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend class Templates;
    friend class TemplateBuilder;

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _pendingDestroy = false;
    bool _inBatch = false; // created as part of a tree whose hooks have not run yet
    bool _inDestroy = false;
    Transform _transform{*this};
    SceneObject* _parent = nullptr;
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

// Destroys an object or component at the end of the frame; its references read empty at once.
void Destroy(SceneObject* object);
void Destroy(Component* component);
// Destroys now; safe to call from inside a destroy hook.
void DestroyImmediate(SceneObject* object);
void DestroyImmediate(Component* component);
// Keeps a root object (and its tree) across single scene loads.
void DontDestroyOnLoad(SceneObject* object);

// ---- templates ----

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AddComponentInstance(std::move(component));
    return raw;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (auto& c : _components) {
        if (c->IsAlive())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components) {
        if (c->IsAlive())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : _children) {
        if (!child->IsAlive()) continue;
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    auto own = GetComponents<T>();
    out.insert(out.end(), own.begin(), own.end());
    for (auto& child : _children) {
        if (!child->IsAlive()) continue;
        auto sub = child->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->_parent) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return _object ? _object->GetComponent<T>() : nullptr; }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _object ? _object->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T> T* Component::GetComponentInParent() const { return _object ? _object->GetComponentInParent<T>() : nullptr; }

// Component::IsActiveAndEnabled, inline for the frame loop, which asks it of every component
// twice a frame.
inline bool ActiveAndEnabled(const Component& c) {
    return c.Enabled() && c.IsAlive() && c.ObjectPtr() && c.ObjectPtr()->ActiveInHierarchy();
}

} // namespace Platform
