#include <gtest/gtest.h>

#include "platform/assets/resources/Resources.h"
#include "platform/object/CoreFixture.h"
#include "platform/object/Template.h"

using namespace Platform;
using CoreTest::Recorder;

namespace {

class TemplateTest : public CoreTest::CoreRuntimeTest {};

TEST_F(TemplateTest, CloneMapsReferencesInsideTheTreeAndKeepsOutsideOnes) {
    SceneObject* outside = SceneObject::Create("Outside");
    SceneObject* original = SceneObject::Create("Original");
    SceneObject* child = SceneObject::Create("Child", original);
    auto* rootRec = original->AddComponent<Recorder>();
    auto* childRec = child->AddComponent<Recorder>();
    rootRec->label = "r";
    rootRec->target = child;
    rootRec->peer = childRec;
    rootRec->targets = {Ref<SceneObject>(outside), Ref<SceneObject>(child)};
    childRec->label = "c";
    childRec->target = outside;
    original->GetTransform().SetPosition({3, 4, 5});

    SceneObject* copy = Templates::Clone(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Original(Clone)");
    EXPECT_EQ(copy->Name().size() - original->Name().size(), 7u);
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(3, 4, 5));
    SceneObject* copyChild = copy->FindChild("Child");
    ASSERT_NE(copyChild, nullptr);
    auto* copyRec = copy->GetComponent<Recorder>();
    EXPECT_EQ(copyRec->label, "r");
    EXPECT_EQ(copyRec->target.Get(), copyChild);
    EXPECT_EQ(copyRec->peer.Get(), copyChild->GetComponent<Recorder>());
    ASSERT_EQ(copyRec->targets.size(), 2u);
    EXPECT_EQ(copyRec->targets[0].Get(), outside);
    EXPECT_EQ(copyRec->targets[1].Get(), copyChild);
    EXPECT_EQ(copyChild->GetComponent<Recorder>()->target.Get(), outside);
    EXPECT_TRUE(copyRec->HasAwoken());
}

TEST_F(TemplateTest, NestedTemplateTakesTheNodesOverrides) {
    auto holder = Rt().GetResources().Load<TemplateAsset>("Prefabs/Holder");
    ASSERT_TRUE(holder);
    SceneObject* root = Templates::Instantiate(*holder);
    ASSERT_NE(root, nullptr);
    SceneObject* inner = root->FindChild("Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    // References inside the nested template resolve within it.
    EXPECT_EQ(inner->GetComponent<Recorder>()->target.Get(), inner->FindChild("Child"));
    EXPECT_TRUE(inner->FindChild("Child")->GetComponent<Recorder>()->HasAwoken());
}

TEST_F(TemplateTest, BrokenTemplateReportsEachFaultAndBuildsTheRest) {
    auto broken = Rt().GetResources().Load<TemplateAsset>("Prefabs/Broken");
    ASSERT_TRUE(broken);
    std::vector<std::string> errors;
    SceneObject* root = Templates::Instantiate(broken->tree, InstantiateOptions{.source = "Prefabs/Broken"}, &errors);
    ASSERT_NE(root, nullptr);
    auto has = [&](const std::string& fragment) {
        return std::any_of(errors.begin(), errors.end(), [&](auto& e) { return e.find(fragment) != std::string::npos; });
    };
    EXPECT_TRUE(has("unknown component type \"Test.NoSuchComponent\"")) << testing::PrintToString(errors);
    EXPECT_TRUE(has("unknown field \"nonsense\""));
    EXPECT_TRUE(has("field \"number\": expected an integer"));
    EXPECT_TRUE(has("reference to a missing object"));
    for (auto& e : errors) EXPECT_EQ(e.rfind("Prefabs/Broken", 0), 0u) << e;
    // What could be read was read.
    EXPECT_EQ(root->GetComponent<Recorder>()->label, "ok");
    EXPECT_EQ(root->FindChild("Fine")->GetComponent<Recorder>()->label, "fine");
}

TEST_F(TemplateTest, MalformedTemplateFileIsNullWithAnError) {
    EXPECT_EQ(Rt().GetResources().Load<TemplateAsset>("Data/broken"), nullptr);
    EXPECT_TRUE(_log.Contains("malformed JSON"));
}

} // namespace
