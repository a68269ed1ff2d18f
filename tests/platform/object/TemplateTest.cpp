/*
 * Tests how object trees are built from JSON and how live objects are cloned, covering names,
 * references, nested templates, placement, error reports and round trips. A tree goes into
 * Templates::Instantiate, or an object into Templates::Clone, and the test then inspects the
 * returned root, its children and their Recorder components. Creation hooks leave their trace in
 * process-wide lists, Events and PathAtAwake::Paths, so a test that compares such a list clears it
 * first. Faults in a tree arrive as strings in an optional errors vector, while the root is still
 * returned.
 */
#include <gtest/gtest.h>

#include "platform/assets/resources/Resources.h"
#include "platform/object/CoreFixture.h"
#include "platform/object/Template.h"

using namespace Platform;
using CoreTest::Recorder;

namespace {

class TemplateTest : public CoreTest::CoreRuntimeTest {};

// Records its object's path from its creation hook.
class PathAtAwake : public Component {
    PLATFORM_TYPE_NAME("Test.PathAtAwake")
public:
    // The list is static, so it is shared by all instances and keeps its entries from one build to
    // the next until it is cleared.
    static std::vector<std::string>& Paths() {
        static std::vector<std::string> paths;
        return paths;
    }

protected:
    // The path is taken as it stands during the hook, so a root renamed only afterwards would
    // leave the old name in the list.
    void Awake() override { Paths().push_back(Object().FullPath()); }
};

TEST_F(TemplateTest, ACopyHasItsFinalNameBeforeItsCreationHooks) {
    // A component type has to be registered before a tree names it; an unregistered one is
    // reported as an unknown type.
    RegisterType<PathAtAwake>();
    const Json tree = Json::parse(R"({"name": "Door", "children": [{"name": "Eye", "components": [{"type": "Test.PathAtAwake"}]}]})");
    struct Case {
        const char* what;
        std::string name;
        bool suffix;
        std::string path; // the child's path seen at creation and after
    };
    // An empty name falls back to the tree's own "Door", and the suffix flag then decides between
    // "Door(Clone)" and "Door". A given name is used as it is: the last case has the suffix on and
    // still expects no "(Clone)".
    const Case cases[] = {
        {"default", "", true, "Door(Clone)/Eye"},
        {"no suffix", "", false, "Door/Eye"},
        {"named", "Front door", true, "Front door/Eye"},
    };
    for (const Case& c : cases) {
        PathAtAwake::Paths().clear();
        InstantiateOptions options;
        options.name = c.name;
        options.appendCloneSuffix = c.suffix;
        SceneObject* copy = Templates::Instantiate(tree, options);
        ASSERT_NE(copy, nullptr) << c.what;
        // The whole list is compared, so a hook that ran twice would fail as well as one that saw
        // a wrong path.
        EXPECT_EQ(PathAtAwake::Paths(), std::vector<std::string>{c.path}) << c.what;
        EXPECT_EQ(copy->FindChild("Eye")->FullPath(), c.path) << c.what;
        // Copies from earlier cases are still alive here. The lookup has one answer only because
        // each case gives its root a different name.
        EXPECT_EQ(Rt().Find(c.path), copy->FindChild("Eye")) << c.what;
    }
    // A clone of a live object is named the same way.
    PathAtAwake::Paths().clear();
    SceneObject* source = Templates::Instantiate(tree, {});
    // Building the source has just run the child's hook and recorded a path, which must go before
    // the clone is measured.
    PathAtAwake::Paths().clear();
    InstantiateOptions named;
    named.name = "Back door";
    Templates::Clone(*source, named);
    EXPECT_EQ(PathAtAwake::Paths(), std::vector<std::string>{"Back door/Eye"});
}

// A reference to something inside the cloned tree must move to the matching part of the copy,
// while one that leads outside must stay on the same object.
TEST_F(TemplateTest, CloneMapsReferencesInsideTheTreeAndKeepsOutsideOnes) {
    SceneObject* outside = SceneObject::Create("Outside");
    SceneObject* original = SceneObject::Create("Original");
    SceneObject* child = SceneObject::Create("Child", original);
    auto* rootRec = original->AddComponent<Recorder>();
    auto* childRec = child->AddComponent<Recorder>();
    rootRec->label = "r";
    rootRec->target = child;
    rootRec->peer = childRec;
    // One outside and one inside entry share a list, so every element has to be mapped on its own
    // and the order kept.
    rootRec->targets = {Ref<SceneObject>(outside), Ref<SceneObject>(child)};
    childRec->label = "c";
    childRec->target = outside;
    original->GetTransform().SetPosition({3, 4, 5});

    SceneObject* copy = Templates::Clone(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Original(Clone)");
    // The suffix "(Clone)" is seven characters with no space before it: 8 for "Original" plus 7
    // makes 15.
    EXPECT_EQ(copy->Name().size() - original->Name().size(), 7u);
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(3, 4, 5));
    SceneObject* copyChild = copy->FindChild("Child");
    ASSERT_NE(copyChild, nullptr);
    auto* copyRec = copy->GetComponent<Recorder>();
    EXPECT_EQ(copyRec->label, "r");
    EXPECT_EQ(copyRec->target.Get(), copyChild);
    // A component reference must lead to the recorder on the copied child, not back to childRec on
    // the original.
    EXPECT_EQ(copyRec->peer.Get(), copyChild->GetComponent<Recorder>());
    ASSERT_EQ(copyRec->targets.size(), 2u);
    EXPECT_EQ(copyRec->targets[0].Get(), outside);
    EXPECT_EQ(copyRec->targets[1].Get(), copyChild);
    EXPECT_EQ(copyChild->GetComponent<Recorder>()->target.Get(), outside);
    EXPECT_TRUE(copyRec->HasAwoken());
}

TEST_F(TemplateTest, NestedTemplateTakesTheNodesOverrides) {
    auto holder = Rt().GetResources().Load<TemplateAsset>("Prefabs/Holder");
    // The handle is dereferenced on the next line, so a failed load has to end the test here.
    ASSERT_TRUE(holder);
    SceneObject* root = Templates::Instantiate(*holder);
    ASSERT_NE(root, nullptr);
    SceneObject* inner = root->FindChild("Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    // References inside the nested template resolve within it.
    EXPECT_EQ(inner->GetComponent<Recorder>()->target.Get(), inner->FindChild("Child"));
    // Hooks inside a nested template have run by the time the outer Instantiate returns.
    EXPECT_TRUE(inner->FindChild("Child")->GetComponent<Recorder>()->HasAwoken());
}

// A part kept in a file of its own with "sharedIds" shares the ids and paths of the file it is placed
// in, both ways; placed plainly, its references to the outer file's ids find nothing.
TEST_F(TemplateTest, ASharedIdsPartReachesTheOuterFileAndIsReachedFromIt) {
    // SHARED is a placeholder, so this text is not valid JSON until a case fills it in. The root
    // refers to the ids "leaf" and "part", which no node here declares, so they can be found only
    // in the placed template.
    const char* outer = R"({"name": "Scene Root", "components": [{"type": "Test.Recorder", "fields": {"label": "root", "target": {"ref": "leaf"}, "peer": {"ref": "part"}}}],
        "children": [ {"template": "Prefabs/SharedPart", "sharedIds": SHARED, "position": [1, 2, 3]}, {"name": "Outside", "id": "outside"} ]})";
    struct Case {
        const char* what;
        const char* shared;
        bool reaches;
    };
    for (const Case& c : {Case{"shared ids", "true", true}, Case{"own ids", "false", false}}) {
        std::string text = outer;
        // The search is case-sensitive, so neither "sharedIds" nor "SharedPart" matches; 6 is the
        // length of the placeholder.
        text.replace(text.find("SHARED"), 6, c.shared);
        std::vector<std::string> errors;
        SceneObject* root = Templates::Instantiate(Json::parse(text), InstantiateOptions{.appendCloneSuffix = false}, &errors);
        ASSERT_NE(root, nullptr) << c.what;
        SceneObject* part = root->FindChild("Part");
        ASSERT_NE(part, nullptr) << c.what;
        EXPECT_EQ(part->GetTransform().LocalPosition(), glm::vec3(1, 2, 3)) << c.what;
        // The order of the children is the outer file's.
        EXPECT_EQ(root->Children()[0], part) << c.what;
        SceneObject* outside = root->FindChild("Outside");
        auto* rootRec = root->GetComponent<Recorder>();
        auto* partRec = part->GetComponent<Recorder>();
        ASSERT_EQ(partRec->targets.size(), 2u) << c.what;
        if (c.reaches) {
            EXPECT_EQ(errors, std::vector<std::string>{}) << c.what;
            EXPECT_EQ(rootRec->target.Get(), part->FindChild("Leaf")) << c.what;
            EXPECT_EQ(rootRec->peer.Get(), partRec) << c.what;
            EXPECT_EQ(partRec->target.Get(), outside) << c.what;
            EXPECT_EQ(partRec->targets[0].Get(), outside) << c.what;
            // The same stored entry gives the outer root here and the part itself in the other
            // case, because its path is read from a different root.
            EXPECT_EQ(partRec->targets[1].Get(), root) << c.what;
        } else {
            // Ids that cannot be found are reported and leave their references null, but the tree
            // is still built.
            EXPECT_FALSE(errors.empty()) << c.what;
            EXPECT_EQ(rootRec->target.Get(), nullptr) << c.what;
            EXPECT_EQ(partRec->target.Get(), nullptr) << c.what;
            EXPECT_EQ(partRec->targets[1].Get(), part) << c.what << ": its paths are its own";
        }
        // The next case builds a tree with the same names, so this one is removed at once to keep
        // the two from existing together.
        DestroyImmediate(root);
    }
}

TEST_F(TemplateTest, BrokenTemplateReportsEachFaultAndBuildsTheRest) {
    auto broken = Rt().GetResources().Load<TemplateAsset>("Prefabs/Broken");
    ASSERT_TRUE(broken);
    std::vector<std::string> errors;
    // The source string is what the messages begin with, which the loop over the errors checks.
    SceneObject* root = Templates::Instantiate(broken->tree, InstantiateOptions{.source = "Prefabs/Broken"}, &errors);
    ASSERT_NE(root, nullptr);
    // Looks for the fragment anywhere in any message, so the test fixes neither the order nor the
    // number of the errors.
    auto has = [&](const std::string& fragment) {
        return std::any_of(errors.begin(), errors.end(), [&](auto& e) { return e.find(fragment) != std::string::npos; });
    };
    EXPECT_TRUE(has("unknown component type \"Test.NoSuchComponent\"")) << testing::PrintToString(errors);
    EXPECT_TRUE(has("unknown field \"nonsense\""));
    EXPECT_TRUE(has("field \"number\": expected an integer"));
    EXPECT_TRUE(has("reference to a missing object"));
    // With a start position of 0, rfind can match only at index 0, which makes this a "starts
    // with" check.
    for (auto& e : errors) EXPECT_EQ(e.rfind("Prefabs/Broken", 0), 0u) << e;
    // What could be read was read.
    EXPECT_EQ(root->GetComponent<Recorder>()->label, "ok");
    EXPECT_EQ(root->FindChild("Fine")->GetComponent<Recorder>()->label, "fine");
}

// Here the file cannot be parsed at all, so there is no tree to build from: the load gives null
// and the fault goes to the log instead of an errors vector.
TEST_F(TemplateTest, MalformedTemplateFileIsNullWithAnError) {
    EXPECT_EQ(Rt().GetResources().Load<TemplateAsset>("Data/broken"), nullptr);
    EXPECT_TRUE(_log.Contains("malformed JSON"));
}

// Two recorders sit on one object, so the object and the type are not enough to restore a
// reference; which of the two was meant has to survive as well. The outside pair checks the same
// for a reference that is not mapped.
TEST_F(TemplateTest, CloneKeepsWhichComponentOfATypeAReferenceMeant) {
    SceneObject* original = SceneObject::Create("Original");
    SceneObject* child = SceneObject::Create("Child", original);
    CoreTest::AddRecorder(child, "first");
    Recorder* second = CoreTest::AddRecorder(child, "second");
    Recorder* holder = CoreTest::AddRecorder(original, "holder");
    holder->peer = second;
    SceneObject* outside = SceneObject::Create("Outside");
    CoreTest::AddRecorder(outside, "outside-first");
    Recorder* outsideSecond = CoreTest::AddRecorder(outside, "outside-second");
    child->GetComponents<Recorder>()[0]->peer = outsideSecond;

    SceneObject* copy = Templates::Clone(*original);
    ASSERT_NE(copy, nullptr);
    Recorder* copied = copy->GetComponent<Recorder>();
    ASSERT_TRUE(copied->peer);
    // The labels tell the two copied recorders apart. A mapping that took the first component of
    // the type would give "first".
    EXPECT_EQ(copied->peer->label, "second");
    EXPECT_EQ(&copied->peer->Object(), copy->FindChild("Child"));
    EXPECT_EQ(copy->FindChild("Child")->GetComponents<Recorder>()[0]->peer.Get(), outsideSecond);
}

// The copy of an inactive object must be inactive too, with none of its hooks run. They run when
// it is activated, Awake before OnEnable.
TEST_F(TemplateTest, CloneOfAnInactiveObjectStaysAsleep) {
    SceneObject* original = SceneObject::Create("Sleeping");
    CoreTest::AddRecorder(original, "s");
    original->SetActive(false);
    // Setting up the original recorded events of its own; from here on only those of the copy
    // count.
    CoreTest::Events().clear();
    SceneObject* copy = Templates::Clone(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(CoreTest::Events().empty());
    copy->SetActive(true);
    EXPECT_EQ(CoreTest::Events(), (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
}

// From stands at x = 10 and the item at local (1, 2, 0), so the item's world position is (11, 2,
// 0). Under To the local values are kept, and the world x becomes 100 + 1 = 101.
TEST_F(TemplateTest, CloneUnderAParentKeepsTheLocalPlacement) {
    SceneObject* from = SceneObject::Create("From");
    from->GetTransform().SetPosition({10, 0, 0});
    SceneObject* original = SceneObject::Create("Item", from);
    original->GetTransform().SetLocalPosition({1, 2, 0});
    original->GetTransform().SetLocalScale({2, 2, 2});
    SceneObject* to = SceneObject::Create("To");
    to->GetTransform().SetPosition({100, 0, 0});

    SceneObject* underParent = Templates::Clone(*original, InstantiateOptions{.parent = to});
    ASSERT_NE(underParent, nullptr);
    EXPECT_EQ(underParent->Parent(), to);
    EXPECT_EQ(underParent->GetTransform().LocalPosition(), glm::vec3(1, 2, 0));
    EXPECT_EQ(underParent->GetTransform().Position(), glm::vec3(101, 2, 0));
    EXPECT_EQ(underParent->GetTransform().LocalScale(), glm::vec3(2, 2, 2));

    // Without a parent in the options the copy does not join the original under From. It becomes a
    // root and keeps the world position instead of the local one.
    SceneObject* atRoot = Templates::Clone(*original);
    EXPECT_EQ(atRoot->Parent(), nullptr);
    EXPECT_EQ(atRoot->GetTransform().Position(), glm::vec3(11, 2, 0));
}

// Found by fuzzing: a rotation normalized on read moved by a bit when read again, so a written
// template did not read back the same; a zero or huge quaternion gave no rotation at all.
TEST_F(TemplateTest, AWrittenRotationReadsBackTheSameAndIsAlwaysARotation) {
    const char* rotations[] = {
        R"("rotationQuat": [1, 0, 0, 1])",                   // not of unit length
        R"("rotationQuat": [0, 0.7071068, 0, 0.7071068])",   // of unit length within float precision
        R"("rotationQuat": [0, 0, 0, 0])",                   // no rotation: none
        R"("rotationQuat": [3e38, 3e38, 0, 0])",             // its length overflows a float
        R"("rotation": [30, 45, 60])",
    };
    for (const char* rotation : rotations) {
        SCOPED_TRACE(rotation);
        std::vector<std::string> errors;
        // Each entry is a bare key and value, wrapped here into a complete object.
        SceneObject* first = Templates::Instantiate(Json::parse(std::string(R"({"name": "R", )") + rotation + "}"), {}, &errors);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(errors.empty());
        const glm::quat q = first->GetTransform().LocalRotation();
        // This must hold for [3e38, 3e38, 0, 0] too. Each number fits a float, whose maximum is
        // about 3.4e38, but its square does not, so a length computed plainly in floats would be
        // infinite.
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
        const Json written = Templates::Serialize(*first);
        // The name is written out as well, so adding a suffix here would make the second document
        // differ from the first.
        SceneObject* second = Templates::Instantiate(written, {.appendCloneSuffix = false});
        ASSERT_NE(second, nullptr);
        // The comparison is exact on purpose; a tolerance would hide a drift of a single bit.
        EXPECT_EQ(second->GetTransform().LocalRotation(), q);
        EXPECT_EQ(Templates::Serialize(*second), written);
    }
}

// The node that places the template also lists a component and a child, which must join what the
// template brings and not replace it. References run both ways: by path from the node to the added
// child, and by id from that child back to the node.
TEST_F(TemplateTest, NestedTemplateNodeAddsItsOwnComponentsAndChildren) {
    // The path "Inner/Added" starts below the tree's root, so it does not depend on the root's
    // name or suffix.
    Json tree = Json::parse(R"({
        "name": "Outer",
        "children": [
          { "template": "Prefabs/Pair", "name": "Inner", "id": "inner",
            "components": [ { "type": "Test.Recorder", "fields": { "label": "extra", "target": { "path": "Inner/Added" } } } ],
            "children": [ { "name": "Added", "components": [ { "type": "Test.Recorder", "fields": { "label": "added", "target": { "ref": "inner" } } } ] } ] }
        ]
    })");
    std::vector<std::string> errors;
    SceneObject* root = Templates::Instantiate(tree, {}, &errors);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
    SceneObject* inner = root->FindChild("Inner");
    ASSERT_NE(inner, nullptr);
    auto recorders = inner->GetComponents<Recorder>();
    ASSERT_EQ(recorders.size(), 2u);
    // The template's own recorder comes first and the node's addition after it.
    EXPECT_EQ(recorders[0]->label, "root");
    EXPECT_EQ(recorders[1]->label, "extra");
    EXPECT_EQ(recorders[1]->target.Get(), inner->FindChild("Added"));
    ASSERT_NE(inner->FindChild("Child"), nullptr);
    ASSERT_NE(inner->FindChild("Added"), nullptr);
    EXPECT_EQ(inner->FindChild("Added")->GetComponent<Recorder>()->target.Get(), inner);
    EXPECT_TRUE(inner->FindChild("Added")->GetComponent<Recorder>()->HasAwoken());
}

TEST_F(TemplateTest, MalformedEntriesAreReportedNotThrown) {
    struct Case {
        const char* name;
        const char* json;
        const char* fragment;
    };
    // 1e39 is above the float maximum of about 3.4e38. 4294967304 is 2^32 + 8, so cutting it to 32
    // bits before the check would quietly turn it into layer 8.
    const Case cases[] = {
        {"quaternion of strings", R"({"name": "Q", "rotationQuat": ["a", 0, 0, 1]})", "\"rotationQuat\" must be [x, y, z, w]"},
        {"position of strings", R"({"name": "P", "position": ["a", 0, 0]})", "\"position\" must be [x, y, z]"},
        // Numbers are checked before they are narrowed: beyond the float range is no position.
        {"position beyond the float range", R"({"name": "P", "position": [1e39, 0, 0]})", "\"position\" must be [x, y, z]"},
        {"quaternion beyond the float range", R"({"name": "Q", "rotationQuat": [0, 0, -1e300, 1]})", "\"rotationQuat\" must be"},
        {"layer beyond 32 bits", R"({"name": "L", "layer": 4294967304})", "\"layer\" must be a 32-bit integer"},
        {"name not a string", R"({"name": "N", "children": [ { "template": "Prefabs/BadName" } ]})", "Prefabs/BadName: root: \"name\" must be a string"},
        {"missing nested template", R"({"name": "M", "children": [ { "name": "Gone", "template": "Prefabs/Nowhere" } ]})",
         "M/Gone: template not found: Prefabs/Nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors;
        // Declared outside the macro, which runs its statement in a block of its own, so that the
        // result can be checked afterwards.
        SceneObject* root = nullptr;
        EXPECT_NO_THROW(root = Templates::Instantiate(Json::parse(c.json), InstantiateOptions{.source = "Prefabs/Test"}, &errors));
        EXPECT_NE(root, nullptr);
        bool found = std::any_of(errors.begin(), errors.end(), [&](auto& e) { return e.find(c.fragment) != std::string::npos; });
        EXPECT_TRUE(found) << testing::PrintToString(errors);
    }
}

} // namespace
