#pragma once
// The walks that run lifecycle hooks over a tree; one function per walk.

#include <memory>
#include <vector>

namespace Platform {

class SceneObject;
class Component;
class Liveness;

class Lifecycle {
public:
    // After a tree (template, scene, clone) exists: creation and enable hooks, parents first.
    static void ActivateTree(SceneObject& root);
    // The object became active in the hierarchy.
    static void OnBecameActive(SceneObject& root);
    // The object stopped being active in the hierarchy: disable hooks, sequences stopped.
    static void OnBecameInactive(SceneObject& root);
    // A single component was added to a live object.
    static void OnComponentAdded(Component& component);
    static void SetComponentEnabled(Component& component, bool enabled);
    // Marks a tree destroyed: references read empty from now on.
    static void MarkDestroyed(SceneObject& root);
    static void MarkDestroyed(Component& component);
    // Runs the disable and destroy hooks of a marked tree, then deletes it.
    static void DestroyNow(SceneObject& object);
    static void DestroyNow(Component& component);

private:
    static void Wake(Component& c);
    static void Enable(Component& c);
    static void Disable(Component& c);
    static void CollectComponents(SceneObject& root, std::vector<std::pair<std::shared_ptr<const Liveness>, Component*>>& out, bool activeOnly);
};

} // namespace Platform
