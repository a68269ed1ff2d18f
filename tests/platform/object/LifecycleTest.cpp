/*
 * Pins down when component hooks run and what the object tree looks like around them. The tests
 * build objects in code or from a template, step the runtime frame by frame and compare the shared
 * event list that the recorders write to. Hooks caused by creation or activation appear in that
 * list at once, while Start and the update passes need a frame step. The list keeps growing until
 * it is cleared, so a test clears it before the action whose events it wants to see alone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/assets/resources/Resources.h"
#include "platform/object/CoreFixture.h"
#include "platform/object/Template.h"

using namespace Platform;
using CoreTest::Events;
using CoreTest::AddRecorder;
using CoreTest::Hooked;
using CoreTest::Recorder;

namespace {

class LifecycleTest : public CoreTest::CoreRuntimeTest {};

TEST_F(LifecycleTest, LoadedTreeRunsCreationHooksAfterEveryObjectExists) {
    auto pair = Rt().GetResources().Load<TemplateAsset>("Prefabs/Pair");
    ASSERT_TRUE(pair);
    SceneObject* root = Templates::Instantiate(*pair);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "Pair(Clone)");

    // Parents first; each component's enable hook right after its creation hook.
    EXPECT_EQ(Events(), (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
    // The root's peer is the child: found (and set) before its own creation hook ran.
    auto* rootRecorder = root->GetComponent<Recorder>();
    EXPECT_FALSE(rootRecorder->peerAwokeFirst);
    EXPECT_EQ(rootRecorder->peer.Get(), root->FindChild("Child")->GetComponent<Recorder>());
    EXPECT_EQ(rootRecorder->target.Get(), root->FindChild("Child"));
    EXPECT_EQ(root->FindChild("Child")->GetComponent<Recorder>()->target.Get(), root);
    EXPECT_EQ(root->FindChild("Child")->GetComponent<Recorder>()->number, 7);

    Events().clear();
    // The passes run one after another over the whole tree: both Start hooks come before the first
    // Update, and both updates before the first LateUpdate. A component may therefore rely in
    // Update on its peers having started.
    Step();
    EXPECT_EQ(Events(), (std::vector<std::string>{"root.Start", "child.Start", "root.Update", "child.Update", "root.LateUpdate",
                                                  "child.LateUpdate"}));
    Events().clear();
    Step();
    EXPECT_EQ(CoreTest::EventsWithout("LateUpdate"), (std::vector<std::string>{"root.Update", "child.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
    SceneObject* o = SceneObject::Create("Later");
    // The object must be inactive before the component is added, because adding one to an active
    // object runs its creation hook immediately.
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    r->label = "late";
    Step(2);
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(r->HasAwoken());

    o->SetActive(true);
    EXPECT_EQ(Events(), (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    Events().clear();
    o->SetActive(false);
    o->SetActive(true);
    // The creation hook runs once; enable and disable follow the activation.
    EXPECT_EQ(Events(), (std::vector<std::string>{"late.OnDisable", "late.OnEnable"}));
    Events().clear();
    Step();
    // Only the first event matters here, since the update hooks of the same frame follow it.
    EXPECT_EQ(Events().front(), "late.Start");
}

TEST_F(LifecycleTest, DisabledComponentWakesButIsNotEnabledOrUpdated) {
    SceneObject* o = SceneObject::Create("Host");
    // The component is built by hand so that its label and disabled state are in place before it
    // joins the active object; its creation hook then already logs under the right label.
    auto component = std::make_unique<Recorder>();
    component->label = "off";
    component->SetEnabled(false);
    // Ownership moves to the object here and the local pointer is left empty, so the returned raw
    // pointer is the one to use afterwards.
    auto* r = static_cast<Recorder*>(o->AddComponentInstance(std::move(component)));
    Step(2);
    EXPECT_EQ(Events(), (std::vector<std::string>{"off.Awake"}));
    Events().clear();
    r->SetEnabled(true);
    Step();
    // The two frames spent disabled did not use up Start: it waits for the first frame in which
    // the component is enabled, and still precedes the first update.
    EXPECT_EQ(CoreTest::EventsWithout("LateUpdate"), (std::vector<std::string>{"off.OnEnable", "off.Start", "off.Update"}));
}

TEST_F(LifecycleTest, RefsReadEmptyAfterEitherDestroy) {
    struct Case {
        const char* name;
        bool immediate;
    };
    for (Case c : {Case{"deferred", false}, Case{"immediate", true}}) {
        SCOPED_TRACE(c.name);
        Events().clear();
        SceneObject* o = SceneObject::Create("Doomed");
        auto* r = o->AddComponent<Recorder>();
        // The label is set after the component was added to an active object, so the hooks of that
        // moment ran under the earlier label. The counts below use only later events.
        r->label = "d";
        Ref<SceneObject> objectRef(o);
        Ref<Recorder> componentRef(r);
        // The child is held only through its parent, to show that destroying an object also
        // empties references to its descendants.
        Ref<SceneObject> childRef(SceneObject::Create("Child", o));
        if (c.immediate) {
            DestroyImmediate(o);
        } else {
            Destroy(o);
        }
        // These checks come before the frame step on purpose: even the deferred destroy must empty
        // the references and hide the object from searches at once.
        EXPECT_FALSE(objectRef);
        EXPECT_FALSE(componentRef);
        EXPECT_FALSE(childRef);
        EXPECT_EQ(Rt().Find("Doomed"), nullptr);
        Step();
        // The destroy hook ran once, for a component whose creation hook ran.
        EXPECT_EQ(std::count(Events().begin(), Events().end(), "d.OnDestroy"), 1);
        // A deferred destroy removes the object before the next frame's updates.
        EXPECT_EQ(std::count(Events().begin(), Events().end(), "d.Update"), 0);
    }
}

TEST_F(LifecycleTest, DestroyHookOnlyForComponentsThatWoke) {
    SceneObject* o = SceneObject::Create("Sleeper");
    o->SetActive(false);
    o->AddComponent<Recorder>()->label = "never";
    DestroyImmediate(o);
    EXPECT_TRUE(Events().empty());
}

TEST_F(LifecycleTest, DestroyingFromInsideItsOwnDestroyHookIsTolerated) {
    SceneObject* o = SceneObject::Create("Self");
    o->AddComponent<CoreTest::SelfDestroyer>();
    Destroy(o);
    Step();
    EXPECT_EQ(Events(), (std::vector<std::string>{"SelfDestroyer.OnDestroy"}));
    EXPECT_EQ(Rt().AllRootObjects().size(), 0u);
}

TEST_F(LifecycleTest, FirstActiveComponentSearchSkipsInactiveObjects) {
    SceneObject* hidden = SceneObject::Create("Hidden");
    hidden->AddComponent<Recorder>()->label = "hidden";
    // The hidden object is created first, so a search that ignored activity would return its
    // recorder instead of the visible one.
    hidden->SetActive(false);
    SceneObject* shown = SceneObject::Create("Shown");
    auto* visible = shown->AddComponent<Recorder>();
    EXPECT_EQ(Rt().FindObjectOfType<Recorder>(), visible);
    EXPECT_EQ(Rt().FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(Rt().FindObjectsOfType<Recorder>(false).size(), 1u);
}

TEST_F(LifecycleTest, PathLookUpFindsActiveObjectsOnly) {
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B", a);
    SceneObject* c = SceneObject::Create("C", b);
    EXPECT_EQ(c->FullPath(), "A/B/C");
    EXPECT_EQ(Rt().Find("A/B/C"), c);
    EXPECT_EQ(Rt().Find("/A/B"), b);
    EXPECT_EQ(Rt().Find("A/X"), nullptr);
    b->SetActive(false);
    // Only B was switched off. C keeps its own active flag, but one inactive ancestor is enough to
    // hide it from the path search.
    EXPECT_EQ(Rt().Find("A/B/C"), nullptr);
    EXPECT_EQ(a->FindChild("B/C"), c); // relative look-up sees inactive children
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPlacement) {
    SceneObject* parent = SceneObject::Create("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    SceneObject* child = SceneObject::Create("Child");
    child->GetTransform().SetPosition({12, 4, 0});
    child->SetParent(parent, true);
    EXPECT_NEAR(child->GetTransform().Position().x, 12.0f, 1e-4);
    EXPECT_NEAR(child->GetTransform().Position().y, 4.0f, 1e-4);
    // The local position is the world offset divided by the parent's scale: (12 - 10) / 2 = 1.
    EXPECT_NEAR(child->GetTransform().LocalPosition().x, 1.0f, 1e-4);
    // With false the local values are kept instead of the world placement, so the local x of 1
    // becomes the world x once there is no parent.
    child->SetParent(nullptr, false);
    EXPECT_NEAR(child->GetTransform().Position().x, 1.0f, 1e-4);
}

TEST_F(LifecycleTest, EulerAnglesRoundTripInZeroTo360) {
    for (glm::vec3 e : {glm::vec3(0, 0, 90), glm::vec3(30, 45, 270), glm::vec3(10, 350, 5)}) {
        glm::vec3 back = Transform::QuatToEulerDegrees(Transform::EulerDegreesToQuat(e));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], e[i], 1e-3) << e[0] << "," << e[1] << "," << e[2];
    }
    SceneObject* o = SceneObject::Create("Turner");
    o->GetTransform().SetEulerAngles({0, 0, -90});
    // Angles are read back in the range from 0 to 360, so -90 returns as -90 + 360 = 270.
    EXPECT_NEAR(o->GetTransform().EulerAngles().z, 270.0f, 1e-3);
}


// Counts exact matches since the list was last cleared, so the label and the hook name must both
// fit.
int Count(const std::string& event) { return static_cast<int>(std::count(Events().begin(), Events().end(), event)); }

TEST_F(LifecycleTest, ReparentingAcrossActiveAndInactiveParentsPairsTheHooks) {
    struct Case {
        const char* name;
        bool fromActive;
        bool toActive;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"active to inactive", true, false, {"m.OnDisable"}},
        {"inactive to active", false, true, {"m.OnEnable"}},
        {"active to active", true, true, {}},
        {"inactive to inactive", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* from = SceneObject::Create("From");
        SceneObject* to = SceneObject::Create("To");
        SceneObject* moved = SceneObject::Create("Moved");
        AddRecorder(moved, "m");
        // The object joins its first parent while everything is still active, so its recorder has
        // already woken. A later move to an active parent can then add only the enable hook.
        moved->SetParent(from);
        from->SetActive(c.fromActive);
        to->SetActive(c.toActive);
        // Switching the parents may itself have run hooks on the moved object; clearing here
        // leaves only those caused by the move.
        Events().clear();
        moved->SetParent(to);
        EXPECT_EQ(CoreTest::EventsWithout("Awake"), c.expected);
        EXPECT_EQ(moved->ActiveInHierarchy(), c.toActive);
        // By now the moved object belongs to the second parent and goes with it, which leaves an
        // empty scene for the next case.
        DestroyImmediate(from);
        DestroyImmediate(to);
    }
}

TEST_F(LifecycleTest, ActivationChangedInsideItsOwnHooksStaysPaired) {
    SceneObject* o = SceneObject::Create("Flip");
    auto* t = o->AddComponent<Hooked>();
    // The recorder is added after the hooked component so that it comes later in the order, and
    // the hooked one can change the activation before the recorder's turn.
    AddRecorder(o, "r");
    // Deactivated from inside its enable hook: the later components never enable.
    t->onEnable = [](Hooked& self) { self.Object().SetActive(false); };
    o->SetActive(false);
    Events().clear();
    o->SetActive(true);
    // The change made inside the hook is the later one and wins over the activation that was still
    // running.
    EXPECT_FALSE(o->ActiveSelf());
    // The counts are compared with each other rather than with a fixed number: what matters is
    // that an enable is never left without its disable.
    EXPECT_EQ(Count("r.OnEnable"), Count("r.OnDisable"));

    // Re-activated from inside its disable hook: the later components stay enabled.
    t->onEnable = nullptr;
    o->SetActive(true);
    t->onDisable = [](Hooked& self) { self.Object().SetActive(true); };
    Events().clear();
    // The call asks for inactive, but the hook turns the object on again before the recorder's
    // turn, so the recorder must see no disable at all.
    o->SetActive(false);
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_TRUE(o->GetComponent<Recorder>()->IsEnabledCalled());
    EXPECT_EQ(Count("r.OnDisable"), 0);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsAndUpdatesNextFrame) {
    SceneObject* o = SceneObject::Create("Spawner");
    auto* t = o->AddComponent<Hooked>();
    t->onUpdate = [](Hooked& self) {
        AddRecorder(&self.Object(), "added");
        // Clearing the callback makes this a one-time addition; otherwise each later frame would
        // add another recorder.
        self.onUpdate = nullptr;
    };
    Step();
    // Created and enabled at once, first Start and Update on the next frame.
    EXPECT_EQ(Events(), (std::vector<std::string>{"added.Awake", "added.OnEnable"}));
    Events().clear();
    Step(2);
    EXPECT_EQ(CoreTest::EventsWithout("LateUpdate"),
              (std::vector<std::string>{"added.Start", "added.Update", "added.Update"}));
}

// Many additions in one pass move the list of components being updated: every component there
// was at the frame's start still gets its update and late update, once, and the new ones wait.
TEST_F(LifecycleTest, ManyComponentsAddedDuringUpdateLeaveTheFramesPassesWhole) {
    std::vector<Recorder*> before;
    // Eight recorders come before the spawner and eight after it, so the list grows in the middle
    // of a pass with components on both sides. Those after it are the ones a pass holding on to
    // the old list could lose.
    for (int i = 0; i < 8; ++i) before.push_back(AddRecorder(SceneObject::Create("B" + std::to_string(i)), "b" + std::to_string(i)));
    SceneObject* o = SceneObject::Create("Spawner");
    auto* t = o->AddComponent<Hooked>();
    t->onUpdate = [](Hooked& self) {
        for (int i = 0; i < 300; ++i) AddRecorder(SceneObject::Create("N" + std::to_string(i)), "new");
        self.onUpdate = nullptr;
    };
    for (int i = 8; i < 16; ++i) before.push_back(AddRecorder(SceneObject::Create("B" + std::to_string(i)), "b" + std::to_string(i)));
    Step();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(Count("b" + std::to_string(i) + ".Update"), 1) << i;
        EXPECT_EQ(Count("b" + std::to_string(i) + ".LateUpdate"), 1) << i;
    }
    EXPECT_EQ(Count("new.Update"), 0);
    Events().clear();
    Step();
    EXPECT_EQ(Count("new.Start"), 300);
    EXPECT_EQ(Count("new.Update"), 300);
}

TEST_F(LifecycleTest, StartRunsOnceEvenAcrossDisableAndReactivation) {
    SceneObject* o = SceneObject::Create("Once");
    Recorder* r = AddRecorder(o, "once");
    Step();
    r->SetEnabled(false);
    // The component is already disabled, so switching off its object adds no second disable hook.
    // Switching the object on again does not enable it either; that happens only when the
    // component's own flag is set.
    o->SetActive(false);
    Step();
    o->SetActive(true);
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(Count("once.Start"), 1);
    EXPECT_EQ(Count("once.OnEnable"), 2);
    EXPECT_EQ(Count("once.OnDisable"), 1);
    // The first and third frames each give one update, and the middle one gives none because both
    // the component and its object are off.
    EXPECT_EQ(Count("once.Update"), 2);
}

} // namespace
