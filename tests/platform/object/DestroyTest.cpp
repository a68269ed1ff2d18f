/*
 * Destroys objects and components from within their own hooks, repeatedly or along with their
 * parents, and checks that the recorded destroy hooks run exactly once. The test components write
 * their hooks into a shared event list, which Count searches, and Hooked also calls functions set
 * by the tests. DestroyImmediate takes effect before it returns, whereas Destroy only marks its
 * target until the end of the frame, so deferred cases need a Step before the result can be
 * checked.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/object/CoreFixture.h"
#include "platform/object/Template.h"
#include "platform/world/Scene.h"

using namespace Platform;
using CoreTest::Events;
using CoreTest::AddRecorder;
using CoreTest::Hooked;
using CoreTest::Recorder;

namespace {


class DestroyTest : public CoreTest::CoreRuntimeTest {
protected:
    // Compares whole entries, so "a.OnDestroy" does not also count an entry with a longer label in
    // front.
    static int Count(const std::string& event) { return static_cast<int>(std::count(Events().begin(), Events().end(), event)); }
};

TEST_F(DestroyTest, ComponentDestroyHookMayDestroyItsObject) {
    struct Case {
        const char* name;
        bool immediate;
    };
    for (Case c : {Case{"deferred", false}, Case{"immediate", true}}) {
        SCOPED_TRACE(c.name);
        Events().clear();
        SceneObject* o = SceneObject::Create("Shutdown");
        auto* h = o->AddComponent<Hooked>();
        // The object is destroyed while this component's own destruction is still running, so the
        // teardown meets the same component again. Its hook must not run a second time.
        h->onDestroy = [](Hooked& self) { DestroyImmediate(&self.Object()); };
        AddRecorder(o, "sibling");
        Ref<SceneObject> ref(o);
        if (c.immediate) {
            DestroyImmediate(h);
        } else {
            Destroy(h);
            Step();
        }
        EXPECT_FALSE(ref);
        EXPECT_EQ(Count("Hooked.OnDestroy"), 1);
        EXPECT_EQ(Count("sibling.OnDestroy"), 1);
        EXPECT_TRUE(Rt().AllRootObjects().empty());
    }
}

TEST_F(DestroyTest, DestroyHookMayDestroyAnAncestorAtOnce) {
    SceneObject* parent = SceneObject::Create("Parent");
    AddRecorder(parent, "parent");
    SceneObject* child = SceneObject::Create("Child", parent);
    auto* h = child->AddComponent<Hooked>();
    // Destroying the parent reaches back to the child whose destruction started it. Each of the
    // three hooks is still expected once.
    h->onDestroy = [](Hooked& self) { DestroyImmediate(self.Object().Parent()); };
    AddRecorder(child, "child");
    DestroyImmediate(child);
    EXPECT_EQ(Count("Hooked.OnDestroy"), 1);
    EXPECT_EQ(Count("child.OnDestroy"), 1);
    EXPECT_EQ(Count("parent.OnDestroy"), 1);
    EXPECT_TRUE(Rt().AllRootObjects().empty());
}

TEST_F(DestroyTest, DisableHookMayDestroyASiblingComponentAtOnce) {
    SceneObject* o = SceneObject::Create("Host");
    auto* h = o->AddComponent<Hooked>();
    Recorder* sibling = AddRecorder(o, "sibling");
    // The sibling vanishes while its object is being torn down, so that teardown must cope with a
    // component list that changes under it.
    h->onDisable = [sibling](Hooked&) { DestroyImmediate(sibling); };
    DestroyImmediate(o);
    EXPECT_EQ(Count("sibling.OnDestroy"), 1);
    EXPECT_EQ(Count("Hooked.OnDestroy"), 1);
}

TEST_F(DestroyTest, EnablingAComponentThatDestroysItselfInItsCreationHook) {
    SceneObject* o = SceneObject::Create("Host");
    auto component = std::make_unique<Hooked>();
    component->SetEnabled(false);
    component->onAwake = [](Hooked& self) { DestroyImmediate(&self); };
    o->AddComponentInstance(std::move(component));
    // The creation hook runs on the active object even though the component is disabled.
    EXPECT_TRUE(o->Components().empty());

    auto late = std::make_unique<Hooked>();
    late->SetEnabled(false);
    late->onAwake = [](Hooked& self) { DestroyImmediate(&self); };
    SceneObject* hidden = SceneObject::Create("Hidden");
    // On an inactive object the creation hook is held back until activation. The component
    // therefore destroys itself inside SetActive(true) and not while it is being added.
    hidden->SetActive(false);
    Ref<Component> ref(hidden->AddComponentInstance(std::move(late)));
    hidden->SetActive(true);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(hidden->Components().empty());
}

TEST_F(DestroyTest, InstantiatedRootDestroyedByItsCreationHookIsNull) {
    // Static because a local class cannot use the automatic variables of the function around it.
    static bool destroyNow = false;
    struct Killer : Hooked {
        PLATFORM_TYPE_NAME("Test.Killer")
    protected:
        void Awake() override {
            if (destroyNow) {
                DestroyImmediate(&Object());
            } else {
                Destroy(&Object());
            }
        }
    };
    Platform::RegisterType<Killer>();
    Json tree = {{"name", "Doomed"}, {"components", Json::array({{{"type", "Test.Killer"}}})}};
    destroyNow = true;
    // The root is already gone when the call returns, so the caller gets null instead of a
    // dangling pointer.
    EXPECT_EQ(Templates::Instantiate(tree, {}), nullptr);
    destroyNow = false;
    SceneObject* deferred = Templates::Instantiate(tree, {});
    ASSERT_NE(deferred, nullptr); // marked, still there until the end of the frame
    EXPECT_TRUE(deferred->IsPendingDestroy());
    Step();
    EXPECT_TRUE(Rt().AllRootObjects().empty());
}

TEST_F(DestroyTest, UnloadRunsDestroyHooksOfObjectsAlreadyMarked) {
    Rt().Scenes().LoadSceneNow("Boot");
    SceneObject* marked = Rt().Find("BootObject");
    ASSERT_NE(marked, nullptr);
    Destroy(marked); // the unload comes before this frame's deferred destruction
    Events().clear();
    Rt().Scenes().LoadSceneNow("Titlescreen");
    // The unload itself must run the hook of the marked object. The count is taken again after a
    // step, when the pending mark could otherwise trigger it a second time.
    EXPECT_EQ(Count("boot.OnDestroy"), 1);
    Step();
    EXPECT_EQ(Count("boot.OnDestroy"), 1);
}

TEST_F(DestroyTest, DestroyingTwiceOrAfterTheParentIsHarmless) {
    SceneObject* parent = SceneObject::Create("Parent");
    SceneObject* child = SceneObject::Create("Child", parent);
    AddRecorder(child, "child");
    // The requests overlap on one child: twice directly, once through its parent and once by way
    // of its component. All are made before the step that carries them out.
    Destroy(child);
    Destroy(child);
    Destroy(parent);
    Destroy(child->GetComponent<Recorder>());
    Step();
    EXPECT_EQ(Count("child.OnDestroy"), 1);
    EXPECT_TRUE(Rt().AllRootObjects().empty());
}

TEST_F(DestroyTest, DestroyingAComponentLeavesItsObject) {
    SceneObject* o = SceneObject::Create("Host");
    Recorder* a = AddRecorder(o, "a");
    AddRecorder(o, "b");
    Destroy(a);
    EXPECT_EQ(o->GetComponent<Recorder>()->label, "b"); // a reads as gone at once
    Step();
    EXPECT_EQ(Count("b.LateUpdate"), 1);
    // Marked before its first frame, a never updates but still gets its disable and destroy hooks,
    // while b goes through the frame as usual.
    EXPECT_EQ(Count("a.OnDisable"), 1);
    EXPECT_EQ(Count("a.OnDestroy"), 1);
    EXPECT_EQ(Count("a.Update"), 0);
    EXPECT_EQ(o->Components().size(), 1u);
    EXPECT_TRUE(Ref<SceneObject>(o));
}

} // namespace
