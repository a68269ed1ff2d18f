#include "platform/object/Lifecycle.h"

#include <algorithm>

#include "platform/object/SceneObject.h"
#include "platform/world/Runtime.h"
#include "platform/world/Scene.h"

namespace Platform {
namespace {
using Entry = std::pair<std::shared_ptr<const Liveness>, Component*>;
bool Live(const Entry& e) { return e.first->IsAlive(); }
} // namespace

void Lifecycle::CollectComponents(SceneObject& root, std::vector<Entry>& out, bool activeOnly) {
    if (!root.IsAlive() || (activeOnly && !root.ActiveInHierarchy())) return;
    for (auto& c : root._components)
        if (c->IsAlive()) out.emplace_back(c->Link(), c.get());
    for (size_t i = 0; i < root._children.size(); ++i) CollectComponents(*root._children[i], out, activeOnly);
}

void Lifecycle::Wake(Component& c) {
    if (c._awoken) return;
    c._awoken = true;
    if (Runtime* rt = Runtime::Current()) rt->RegisterBehaviour(&c);
    c.Awake();
}

void Lifecycle::Enable(Component& c) {
    if (c._onEnableCalled || !c._enabled || !c.IsAlive()) return;
    c._onEnableCalled = true;
    c.OnEnable();
}

void Lifecycle::Disable(Component& c) {
    if (!c._onEnableCalled) return;
    c._onEnableCalled = false;
    c.OnDisable();
}

void Lifecycle::ActivateTree(SceneObject& root) {
    // Clear the batch marks first: hooks may add components, which then wake at once.
    root.Walk([](SceneObject& o) { o._inBatch = false; });
    OnBecameActive(root);
}

void Lifecycle::OnBecameActive(SceneObject& root) {
    std::vector<Entry> entries;
    CollectComponents(root, entries, true);
    for (auto& e : entries) {
        // A hook earlier in the walk may have destroyed or deactivated this one.
        if (!Live(e) || !e.second->Object().ActiveInHierarchy()) continue;
        Wake(*e.second);
        if (Live(e) && e.second->Object().ActiveInHierarchy()) Enable(*e.second);
    }
}

void Lifecycle::OnBecameInactive(SceneObject& root) {
    std::vector<Entry> entries;
    CollectComponents(root, entries, false);
    for (auto& e : entries) {
        // A disable hook earlier in the walk may have re-activated the object.
        if (!Live(e) || e.second->Object().ActiveInHierarchy()) continue;
        Component& c = *e.second;
        c.StopAllCoroutines();
        Disable(c);
    }
}

void Lifecycle::OnComponentAdded(Component& component) {
    if (!component.Object().ActiveInHierarchy()) return;
    auto link = component.Link();
    Wake(component);
    if (link->IsAlive() && component.Object().ActiveInHierarchy()) Enable(component);
}

void Lifecycle::SetComponentEnabled(Component& c, bool enabled) {
    if (c._enabled == enabled) return;
    c._enabled = enabled;
    if (!c._object || c._object->_inBatch || !c._object->ActiveInHierarchy() || !c.IsAlive()) return;
    if (enabled) {
        auto link = c.Link();
        Wake(c);
        if (link->IsAlive()) Enable(c);
    } else {
        Disable(c);
    }
}

void Lifecycle::MarkDestroyed(SceneObject& root) {
    root.Walk([](SceneObject& o) {
        o._pendingDestroy = true;
        for (auto& c : o._components) {
            c->StopAllCoroutines();
            c->_destroying = true;
        }
    });
    // Revoke after the walk so the walk itself can still see the tree.
    root.Walk([](SceneObject& o) {
        for (auto& c : o._components) c->Revoke();
        o.Revoke();
    });
}

void Lifecycle::MarkDestroyed(Component& component) {
    component.StopAllCoroutines();
    component._destroying = true;
    component.Revoke();
}

void Lifecycle::DestroyNow(SceneObject& object) {
    // Tolerate a second destroy of the same tree from inside its destroy hooks.
    if (object._inDestroy) return;
    // A hook may destroy an ancestor (or a sibling component) at once, taking part of this tree
    // with it: every pointer is checked against its existence token after hooks run.
    const auto exists = object.Link();
    object.Walk([](SceneObject& o) { o._inDestroy = true; });
    if (object.IsAlive()) MarkDestroyed(object);

    std::vector<std::pair<std::shared_ptr<const Liveness>, Component*>> components;
    object.Walk([&](SceneObject& o) {
        for (auto& c : o._components) components.emplace_back(c->Link(), c.get());
    });
    for (auto& [link, c] : components)
        if (link->Exists()) Disable(*c);
    // Children before parents, as the tree is taken apart from the leaves.
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        Component* c = it->second;
        if (!it->first->Exists() || !c->_awoken || c->_destroyHookRan) continue;
        c->_destroyHookRan = true;
        c->OnDestroy();
    }
    if (!exists->Exists()) return;

    // Detach and delete.
    std::unique_ptr<SceneObject> owned;
    auto take = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
        if (it != list.end()) {
            owned = std::move(*it);
            list.erase(it);
        }
    };
    if (object._parent) {
        take(object._parent->_children);
    } else if (object._scene) {
        take(object._scene->_roots);
    }
    owned.reset();
}

void Lifecycle::DestroyNow(Component& component) {
    if (component._destroyHookRan) return;
    // Its hooks may destroy its object at once, which deletes this component too.
    const auto exists = component.Link();
    if (component.IsAlive()) MarkDestroyed(component);
    Disable(component);
    if (!exists->Exists() || component._destroyHookRan) return;
    component._destroyHookRan = true;
    if (component._awoken) component.OnDestroy();
    if (!exists->Exists()) return;
    SceneObject* owner = component._object;
    if (!owner) return;
    auto& list = owner->_components;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &component; });
    if (it != list.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
    }
}

} // namespace Platform
