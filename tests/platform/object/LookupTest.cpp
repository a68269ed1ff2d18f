/*
 * Checks the searches for objects and components: by path, name, tag, type and interface, with and
 * without inactive objects. The tests build small trees in which the wrong candidate often comes
 * first, so the expected result depends on the activity and order rules rather than on luck.
 * Results follow the tree, depth first in sibling order, and an object counts as inactive as soon
 * as one of its ancestors is. The last test repeats one search after each kind of change, so that
 * no stale result can go unnoticed.
 */
#include <gtest/gtest.h>

#include "platform/assets/resources/Resources.h"
#include "platform/object/CoreFixture.h"
#include "platform/object/Template.h"

using namespace Platform;
using CoreTest::Events;
using CoreTest::AddRecorder;
using CoreTest::Recorder;

namespace {

class LookupTest : public CoreTest::CoreRuntimeTest {
protected:
};

// An interface that some components carry.
class IMarked {
public:
    virtual ~IMarked() = default;
    virtual int Mark() const = 0;
};

// The interface is not itself a component, so a search for it has to go by the object's dynamic
// type and not by a registered name or a static conversion.
class Marked : public Component, public IMarked {
    PLATFORM_TYPE_NAME("Test.Marked")
public:
    int Mark() const override { return 3; }
};

TEST_F(LookupTest, PathLookUpTakesTheActiveOneAmongSameNamedObjects) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* firstB = SceneObject::Create("B", root);
    SceneObject::Create("C", firstB);
    SceneObject* secondB = SceneObject::Create("B", root);
    SceneObject* c = SceneObject::Create("C", secondB);
    // Both objects named B have a child C, so a path search that settled on the first B would
    // either fail or return the wrong C.
    firstB->SetActive(false);
    EXPECT_EQ(Rt().Find("Root/B"), secondB);
    EXPECT_EQ(Rt().Find("Root/B/C"), c);

    // Same-named roots: the active one counts.
    SceneObject* hiddenRoot = SceneObject::Create("Twin");
    SceneObject::Create("Leaf", hiddenRoot);
    hiddenRoot->SetActive(false);
    SceneObject* shownRoot = SceneObject::Create("Twin");
    SceneObject* leaf = SceneObject::Create("Leaf", shownRoot);
    EXPECT_EQ(Rt().Find("Twin/Leaf"), leaf);
    // A missing last part gives null even though an active root of the right name exists.
    EXPECT_EQ(Rt().Find("Twin/Missing"), nullptr);
}

TEST_F(LookupTest, PathAndNameLookUpsIncludeInactiveObjectsWhenAsked) {
    SceneObject* root = SceneObject::Create("Board");
    SceneObject* spawns = SceneObject::Create("SpawnPoints", root);
    SceneObject* point = SceneObject::Create("Point", spawns);
    spawns->SetActive(false);
    SceneObject* hiddenRoot = SceneObject::Create("Hidden");
    SceneObject* inHidden = SceneObject::Create("Marker", hiddenRoot);
    hiddenRoot->SetActive(false);
    SceneObject* shown = SceneObject::Create("Marker", root);
    struct Case {
        const char* path;
        bool includeInactive;
        SceneObject* expected;
    };
    const Case paths[] = {
        {"Board/SpawnPoints/Point", false, nullptr}, {"Board/SpawnPoints/Point", true, point},
        {"/Board/SpawnPoints", true, spawns},       {"Hidden/Marker", false, nullptr},
        {"Hidden/Marker", true, inHidden},           {"Board/Nowhere", true, nullptr},
        {"", true, nullptr},
    };
    // The path goes into the failure message because all the cases share this one line.
    for (const Case& c : paths) EXPECT_EQ(Rt().Find(c.path, c.includeInactive), c.expected) << c.path << " " << c.includeInactive;
    EXPECT_EQ(Rt().Find("Board/SpawnPoints/Point"), nullptr); // active only by default

    // By bare name over the whole tree: roots in order, parents before children.
    EXPECT_EQ(Rt().FindByName("Point"), nullptr);
    EXPECT_EQ(Rt().FindByName("Point", true), point);
    EXPECT_EQ(Rt().FindByName("SpawnPoints", true), spawns);
    EXPECT_EQ(Rt().FindByName("Marker"), shown);         // the inactive root's one is skipped
    EXPECT_EQ(Rt().FindByName("Marker", true), shown);   // "Board" comes first
    EXPECT_EQ(Rt().FindByName("Nothing", true), nullptr);
    // The immediate destroy takes the object out of the tree before the next search, so the only
    // Marker left is the one under the inactive root.
    DestroyImmediate(shown);
    EXPECT_EQ(Rt().FindByName("Marker", true), inHidden);
}

TEST_F(LookupTest, ComponentsInChildrenWithAndWithoutInactive) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* hidden = SceneObject::Create("Hidden", root);
    AddRecorder(hidden, "hidden");
    SceneObject* deep = SceneObject::Create("Deep", hidden);
    AddRecorder(deep, "deep");
    SceneObject* shown = SceneObject::Create("Shown", root);
    AddRecorder(shown, "shown");
    // The recorders were added while their objects were active. Switching off this one parent
    // hides both its own recorder and the deeper one.
    hidden->SetActive(false);

    struct Case {
        SceneObject* from;
        bool includeInactive;
        std::vector<std::string> expected; // all matches, depth first in child order
    };
    const Case cases[] = {
        {root, false, {"shown"}},
        {root, true, {"hidden", "deep", "shown"}},
        {hidden, false, {}}, // an inactive start finds nothing
        {hidden, true, {"hidden", "deep"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from->Name() + (c.includeInactive ? " with inactive" : " active only"));
        std::vector<std::string> labels;
        for (Recorder* r : c.from->GetComponentsInChildren<Recorder>(c.includeInactive)) labels.push_back(r->label);
        EXPECT_EQ(labels, c.expected);
        Recorder* first = c.from->GetComponentInChildren<Recorder>(c.includeInactive);
        // The search for a single component must agree with the front of the full list. A null
        // result is turned into an empty label so that it can be compared with an empty list of
        // expectations.
        EXPECT_EQ(first ? first->label : std::string(), c.expected.empty() ? std::string() : c.expected.front());
    }
}

TEST_F(LookupTest, AllComponentsOfATypeInComponentOrderAndByInterface) {
    SceneObject* o = SceneObject::Create("Many");
    AddRecorder(o, "one");
    // This component sits between the two recorders, so the list below shows that other types are
    // skipped without disturbing the order.
    auto* marked = o->AddComponent<Marked>();
    AddRecorder(o, "two");
    std::vector<std::string> labels;
    for (Recorder* r : o->GetComponents<Recorder>()) labels.push_back(r->label);
    EXPECT_EQ(labels, (std::vector<std::string>{"one", "two"}));
    IMarked* byInterface = o->GetComponent<IMarked>();
    ASSERT_NE(byInterface, nullptr);
    EXPECT_EQ(byInterface->Mark(), 3);
    // The interface part may lie at another address inside the object than the component part, so
    // the pointer is cast back to Component before the two are compared.
    EXPECT_EQ(dynamic_cast<Component*>(byInterface), marked);
    EXPECT_EQ(o->GetComponentByTypeName("Test.Marked"), marked);
}

TEST_F(LookupTest, SearchFindsComponentsWhoseCreationHookHasNotRun) {
    auto pair = Rt().GetResources().Load<TemplateAsset>("Prefabs/Pair");
    ASSERT_TRUE(pair);
    // The root's creation hook runs first; at that point the child's component is found, not yet awake.
    struct Seen {
        bool found = false;
        bool awake = true;
    };
    // A local class cannot use the automatic variables of the function around it, so the result
    // has to be static. It also outlives the test, which is why it is cleared before use.
    static Seen seen;
    seen = {};
    struct Probe : Component {
        PLATFORM_TYPE_NAME("Test.LookupProbe")
    protected:
        void Awake() override {
            for (Recorder* r : Runtime::Get().FindObjectsOfType<Recorder>())
                if (r->label == "child") seen = {true, r->HasAwoken()};
        }
    };
    // The tree names its components by type name, so the probe must be registered before the tree
    // is instantiated.
    Platform::RegisterType<Probe>();
    // The edit is made on a copy, so the loaded template keeps its own tree for other users.
    Json tree = pair->tree;
    // Placed first among the root's components, the probe wakes before the child does. That is the
    // moment at which the child's recorder must be found with its label already read but its
    // creation hook still to come.
    tree["components"].insert(tree["components"].begin(), Json{{"type", "Test.LookupProbe"}});
    ASSERT_NE(Templates::Instantiate(tree, {}), nullptr);
    EXPECT_TRUE(seen.found);
    EXPECT_FALSE(seen.awake);
}

TEST_F(LookupTest, FirstActiveOfATypeAndTags) {
    SceneObject* a = SceneObject::Create("A");
    a->SetTag("Timers");
    AddRecorder(a, "a");
    a->SetActive(false);
    SceneObject* b = SceneObject::Create("B");
    b->SetTag("Timers");
    Recorder* rb = AddRecorder(b, "b");
    EXPECT_EQ(Rt().FindObjectOfType<Recorder>(), rb);
    // The inactive object was created first, so it comes first as soon as inactive ones are
    // included.
    EXPECT_EQ(Rt().FindObjectOfType<Recorder>(true)->label, "a");
    EXPECT_EQ(Rt().FindWithTag("Timers"), b);
    EXPECT_EQ(Rt().FindObjectsWithTag("Timers"), std::vector<SceneObject*>{b});
    EXPECT_EQ(Rt().FindWithTag("None"), nullptr);
}

} // namespace

namespace {
// Labels of the markers the runtime finds, in its order.
std::vector<std::string> FoundLabels(bool includeInactive) {
    std::vector<std::string> out;
    for (Recorder* r : Runtime::Get().FindObjectsOfType<Recorder>(includeInactive)) out.push_back(r->label);
    return out;
}
} // namespace

TEST_F(LookupTest, SearchesOverTheLoadedScenesFollowEveryChange) {
    using Labels = std::vector<std::string>;
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    AddRecorder(a, "a");
    AddRecorder(b, "b");
    EXPECT_EQ(FoundLabels(false), (Labels{"a", "b"}));
    EXPECT_EQ(FoundLabels(false), (Labels{"a", "b"})); // asked again with nothing changed

    SceneObject* child = SceneObject::Create("Child", b);
    Recorder* c = AddRecorder(child, "c");
    EXPECT_EQ(FoundLabels(false), (Labels{"a", "b", "c"}));
    // Only the order of the roots changes here, with no object added or removed, and the result
    // must still follow it. C moves along with its parent B.
    b->SetAsFirstSibling();
    EXPECT_EQ(FoundLabels(false), (Labels{"b", "c", "a"}));
    child->SetParent(a, true);
    // The child now follows A's own recorder, since an object's components come before those of
    // its children.
    EXPECT_EQ(FoundLabels(false), (Labels{"b", "a", "c"}));
    a->SetActive(false);
    // C disappears together with A, although only A was switched off.
    EXPECT_EQ(FoundLabels(false), (Labels{"b"}));
    EXPECT_EQ(FoundLabels(true), (Labels{"b", "a", "c"}));
    a->SetActive(true);
    c->SetEnabled(false); // a disabled component is still found
    EXPECT_EQ(FoundLabels(false), (Labels{"b", "a", "c"}));
    Destroy(c); // gone at once, removed at the end of the frame
    EXPECT_EQ(FoundLabels(true), (Labels{"b", "a"}));
    Destroy(b);
    EXPECT_EQ(FoundLabels(true), (Labels{"a"}));
    Step();
    // The deletion at the end of the frame changes nothing a search can see, because the destroyed
    // ones had already left the results.
    EXPECT_EQ(FoundLabels(true), (Labels{"a"}));
    EXPECT_EQ(Rt().FindObjectOfType<Recorder>(), a->GetComponent<Recorder>());
    AddRecorder(SceneObject::Create("D"), "d");
    EXPECT_EQ(FoundLabels(false), (Labels{"a", "d"}));
}
