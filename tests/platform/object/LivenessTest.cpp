#include <gtest/gtest.h>

#include "platform/object/CoreFixture.h"

using namespace Platform;
using CoreTest::AddRecorder;

namespace {

class LivenessTest : public CoreTest::CoreRuntimeTest {};

// One record answers both questions: "alive" ends when the object is destroyed, "exists" when it
// is deleted, which a deferred destroy puts off to the end of the frame.
TEST_F(LivenessTest, AliveEndsAtTheDestroyAndExistsAtTheDeletion) {
    struct Case {
        const char* name;
        bool immediate;
    };
    for (Case c : {Case{"deferred", false}, Case{"immediate", true}}) {
        SCOPED_TRACE(c.name);
        SceneObject* o = SceneObject::Create("Doomed");
        Component* comp = AddRecorder(o, "doomed");
        const auto objectLink = o->Link();
        const auto componentLink = comp->Link();
        Ref<SceneObject> ref(o);
        ASSERT_TRUE(objectLink->IsAlive() && objectLink->Exists());

        if (c.immediate) DestroyImmediate(o);
        else Destroy(o);
        EXPECT_FALSE(objectLink->IsAlive());
        EXPECT_FALSE(componentLink->IsAlive());
        EXPECT_FALSE(ref);
        EXPECT_EQ(objectLink->Exists(), !c.immediate);
        EXPECT_EQ(componentLink->Exists(), !c.immediate);

        Step();
        EXPECT_FALSE(objectLink->Exists());
        EXPECT_FALSE(componentLink->Exists());
        EXPECT_FALSE(objectLink->IsAlive());
    }
}

TEST_F(LivenessTest, ARemovedComponentEndsAloneAndARefTakenAfterwardsStaysEmpty) {
    SceneObject* o = SceneObject::Create("Keeper");
    Component* comp = AddRecorder(o, "removed");
    const auto link = comp->Link();
    Destroy(comp);
    Ref<Component> late(comp); // taken after the destroy, before the deletion
    EXPECT_FALSE(late);
    EXPECT_TRUE(link->Exists());
    Step();
    EXPECT_FALSE(link->Exists());
    EXPECT_TRUE(o->Link()->IsAlive());
    EXPECT_TRUE(o->Components().empty());
}

} // namespace
