/*
 * Tests which box colliders a ray hits, in what order and with what details, and which colliders
 * are passed over. Boxes come from the fixture's Box helper and mostly stand on the z axis, with
 * rays cast from the origin along +z, so a box of depth 1 centred at z is entered at z - 0.5. No
 * test registers a box with Physics: adding the collider to an active object is enough for the
 * next cast to see it.
 */
#include <array>

#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "platform/object/SceneObject.h"
#include "support/TestRuntime.h"

using namespace Platform;

namespace {

class RaycastTest : public TestSupport::RuntimeTest {
protected:
    // Overriding SetUp replaces the base version, so that one has to be called explicitly.
    void SetUp() override {
        RuntimeTest::SetUp();
        RegisterPhysicsTypes();
    }
    // A unit box collider at z on a layer.
    BoxCollider* Box(const std::string& name, float z, int layer, glm::vec3 size = glm::vec3(1.0f)) {
        SceneObject* o = SceneObject::Create(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition({0, 0, z});
        auto* c = o->AddComponent<BoxCollider>();
        // The size is in local units; a scale set on the object multiplies it in world space.
        c->SetSize(size);
        return c;
    }
    Ray Forward() const { return Ray({0, 0, 0}, {0, 0, 1}); }
};

// The mask holds one bit per layer, so 256, which is 1 << 8, selects layer 8. The expected names
// also fix the order, nearest first.
TEST_F(RaycastTest, LayerMaskAndRangeSelectTheHits) {
    Box("Near", 5, 8);
    Box("Other", 10, 0);
    Box("Far", 60, 8);
    // Near spans z from 4.5 to 5.5. A range of 4.4 stops short of it, while exactly 4.5 is a hit,
    // so the limit is inclusive.
    struct Case {
        const char* what;
        float maxDistance;
        int mask;
        std::vector<std::string> expected;
    } cases[] = {
        {"all layers, long range", 100, Physics::kAllLayers, {"Near", "Other", "Far"}},
        {"node layer only", 100, 256, {"Near", "Far"}},
        {"node layer within 50", 50, 256, {"Near"}},
        {"range ends before the near face", 4.4f, Physics::kAllLayers, {}},
        {"range reaches the near face", 4.5f, Physics::kAllLayers, {"Near"}},
        {"a layer nobody is on", 100, 1 << 3, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        for (const auto& hit : Physics::RaycastAll(Forward(), c.maxDistance, c.mask)) names.push_back(hit.Object()->Name());
        EXPECT_EQ(names, c.expected) << c.what;
    }
}

TEST_F(RaycastTest, NonAllocKeepsTheNearestUpToTheLimitSorted) {
    // Registered far to near, so the order of the result is the cast's doing.
    for (int i = 6; i >= 1; --i) Box("Box" + std::to_string(i), static_cast<float>(i) * 3.0f, 8);
    std::array<RaycastHit, 4> hits{};
    // All six boxes are in range, the last one entered at 17.5, but there is room for four. The
    // nearest must be kept, not the first ones found.
    int n = Physics::RaycastNonAlloc(Forward(), hits.data(), 4, 50, 256);
    ASSERT_EQ(n, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(hits[static_cast<size_t>(i)].Object()->Name(), "Box" + std::to_string(i + 1));
        // Box number n is centred at 3n, which puts the near faces at 2.5, 5.5, 8.5 and 11.5.
        EXPECT_FLOAT_EQ(hits[static_cast<size_t>(i)].distance, static_cast<float>(i + 1) * 3.0f - 0.5f);
    }
    // The limit passed in rules, not the size of the array, and zero is a valid limit that gives
    // no hits.
    EXPECT_EQ(Physics::RaycastNonAlloc(Forward(), hits.data(), 2, 50, 256), 2);
    EXPECT_EQ(hits[1].Object()->Name(), "Box2");
    EXPECT_EQ(Physics::RaycastNonAlloc(Forward(), hits.data(), 0, 50, 256), 0);
}

// A box of size 2 at z = 10 has its near face at 9. The ray runs off centre, so the point must be
// where it enters and not the middle of the face, and the normal points back towards the ray.
TEST_F(RaycastTest, HitReportsPointNormalAndCollider) {
    BoxCollider* box = Box("Target", 10, 0, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0.5f, 0.25f, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_FLOAT_EQ(hit.distance, 9.0f);
    EXPECT_NEAR(hit.point.x, 0.5f, 1e-5f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
    // The box reaches only to x = 1, so a ray at x = 1.5 misses it.
    EXPECT_FALSE(Physics::Raycast(Ray({1.5f, 0, 0}, {0, 0, 1}), hit)) << "passes beside the box";
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 20}, {0, 0, 1}), hit)) << "box behind the ray";
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 10}, {0, 0, 1}), hit)) << "a ray from inside does not hit";
}

TEST_F(RaycastTest, OrientedScaledAndOffsetBoxesAreHitInWorldSpace) {
    BoxCollider* box = Box("Turned", 10, 0, {4, 1, 1});
    // Turned 90 degrees about y: the long side now runs along z, so its near face is at 8.
    box->GetTransform().SetEulerAngles({0, 90, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Forward(), hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);

    BoxCollider* scaled = Box("Scaled", 0, 0);
    // Moved aside to x = 10 because the turned box is still in the scene around x = 0.
    scaled->GetTransform().SetPosition({10, 0, 0});
    scaled->GetTransform().SetLocalScale({1, 1, 6});
    scaled->SetCenter({0, 0, 0.5f}); // local centre is scaled too: world centre z = 3
    ASSERT_TRUE(Physics::Raycast(Ray({10, 0, -10}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, scaled);
    // A size of 1 scaled by 6 around the world centre at 3 spans z from 0 to 6, so a ray from z =
    // -10 travels 10.
    EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);
    EXPECT_NEAR(scaled->WorldBounds().center.z, 3.0f, 1e-5f);
    EXPECT_NEAR(scaled->WorldBounds().Size().z, 6.0f, 1e-5f);
}

// With no depth, the ray enters and leaves at the same distance, 5. An intersection test that
// demanded a positive length inside the box would miss it.
TEST_F(RaycastTest, FlatBoxesAreHit) {
    Box("Sprite", 5, 8, {1, 1, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Forward(), hit, 50, 256));
    EXPECT_FLOAT_EQ(hit.distance, 5.0f);
}

TEST_F(RaycastTest, DisabledInactiveAndDestroyedCollidersAreSkipped) {
    BoxCollider* disabled = Box("Disabled", 2, 0);
    BoxCollider* inactive = Box("Inactive", 4, 0);
    BoxCollider* destroyed = Box("Destroyed", 6, 0);
    Box("Live", 8, 0);
    disabled->SetEnabled(false);
    inactive->Object().SetActive(false);
    Destroy(destroyed->ObjectPtr());
    RaycastHit hit;
    // No step has run since Destroy, so a destroyed collider has to drop out of casts at once.
    ASSERT_TRUE(Physics::Raycast(Forward(), hit));
    EXPECT_EQ(hit.Object()->Name(), "Live");
    Step();
    EXPECT_EQ(Physics::CastableCount(), 1u);

    disabled->SetEnabled(true);
    inactive->Object().SetActive(true);
    ASSERT_TRUE(Physics::Raycast(Forward(), hit));
    EXPECT_EQ(hit.Object()->Name(), "Disabled");
    // Live, Disabled and Inactive are counted again; the destroyed box does not come back.
    EXPECT_EQ(Physics::CastableCount(), 3u);
}

TEST_F(RaycastTest, ColliderShapeAndLayerComeFromTheObject) {
    BoxCollider* box = Box("Node", 1, 8);
    Collider* asCollider = box->GetComponent<Collider>();
    ASSERT_NE(asCollider, nullptr);
    EXPECT_EQ(asCollider->Shape(), ColliderShape::Box);
    EXPECT_NE(dynamic_cast<BoxCollider*>(asCollider), nullptr);
    EXPECT_EQ(asCollider->Layer(), 8);
    // The layer is read from the object, so a change made after the collider was added counts for
    // the next cast. Layer 2 is bit 4, which the mask 256 does not contain.
    box->Object().SetLayer(2);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Forward(), hit, 50, 256));
}

} // namespace
