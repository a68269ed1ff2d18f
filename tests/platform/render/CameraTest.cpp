/*
 * Pins down how a camera maps between world, viewport and screen space, how its screen rays,
 * aspect and pixel rectangle follow from that, and which camera counts as the main one. The
 * fixture fixes the screen at 1000 by 500 so expected pixels can be worked out by hand, and sets
 * 1920 by 1080 again afterwards. MakeCamera supplies cameras with round numbers, and ExpectNear
 * absorbs rounding. Tests that loop destroy their camera at the end of each pass, so cameras don't
 * pile up.
 */
#include <gtest/gtest.h>

#include "platform/object/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/system/Application.h"
#include "support/TestRuntime.h"

using namespace Platform;

namespace {

// Checks each axis on its own, so a failure shows which one is off. The label in what tells looped
// cases apart, since they share the same source line.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class CameraTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Set after the base set-up so that nothing done there can replace it. 1000 / 500 gives
        // the aspect of 2 that the expected values below rest on.
        Device::SetScreenSize(1000, 500);
    }
    void TearDown() override {
        // The size is set through a static call, not on an object the fixture owns, so a test that
        // changed it could otherwise affect later ones.
        Device::SetScreenSize(1920, 1080);
        RuntimeTest::TearDown();
    }
    Camera* MakeCamera(bool orthographic, const std::string& name = "Camera") {
        auto* c = SceneObject::Create(name)->AddComponent<Camera>();
        c->SetOrthographic(orthographic);
        // At 90 degrees the half height of the view equals the depth, because tan 45 is 1. Both
        // sizes are set whichever projection is in use.
        c->SetFieldOfView(90.0f);
        c->SetOrthographicSize(5.0f);
        return c;
    }
};

TEST_F(CameraTest, WorldToScreenOfKnownPoints) {
    struct Case {
        bool orthographic;
        glm::vec3 world;
        // Pixels count from the bottom-left corner, and z is the distance in front of the camera
        // in world units. For world (5, 0, 5) the half width is 5 * 2 = 10, so x lies halfway from
        // centre to edge: 500 + 250 = 750. For the orthographic (-5, 2.5, 100) the half width is
        // 10 and the half height 5, giving 250 and 375.
        glm::vec3 screen;
    } cases[] = {
        // Perspective, fov 90, aspect 2: at depth 10 the view is 40 wide and 20 high.
        {false, {0, 0, 10}, {500, 250, 10}},
        {false, {20, 10, 10}, {1000, 500, 10}},
        {false, {-20, -10, 10}, {0, 0, 10}},
        {false, {5, 0, 5}, {750, 250, 5}},
        // Orthographic, size 5, aspect 2: 20 wide and 10 high at every depth.
        {true, {0, 0, 3}, {500, 250, 3}},
        {true, {10, 5, 3}, {1000, 500, 3}},
        {true, {-5, 2.5f, 100}, {250, 375, 100}},
    };
    for (const auto& c : cases) {
        Camera* camera = MakeCamera(c.orthographic);
        std::string what = std::string(c.orthographic ? "ortho " : "persp ") + std::to_string(c.world.x) + "," +
                           std::to_string(c.world.y) + "," + std::to_string(c.world.z);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 1e-3f, what);
        // The way back needs the depth in screen.z; x and y alone would fix just a line through
        // the scene.
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world, 1e-3f, what + " back");
        glm::vec3 viewport = camera->WorldToViewportPoint(c.world);
        ExpectNear(camera->ViewportToScreenPoint(viewport), c.screen, 1e-3f, what + " via viewport");
        DestroyImmediate(camera->ObjectPtr());
    }
}

TEST_F(CameraTest, RoundTripsThroughAMovedAndTurnedCamera) {
    for (bool orthographic : {false, true}) {
        Camera* camera = MakeCamera(orthographic);
        camera->SetFieldOfView(40.0f);
        camera->GetTransform().SetPosition({3, -2, -15});
        camera->GetTransform().SetEulerAngles({20, 35, 10});
        for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(4, 1, 2), glm::vec3(-3, 5, 8)}) {
            glm::vec3 screen = camera->WorldToScreenPoint(p);
            // Guards the round trip: the chosen points must lie in front of the turned camera.
            EXPECT_GT(screen.z, 0.0f);
            ExpectNear(camera->ScreenToWorldPoint(screen), p, 1e-3f, orthographic ? "ortho" : "persp");
            ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(p)), p, 1e-3f, "viewport");
        }
        DestroyImmediate(camera->ObjectPtr());
    }
}

TEST_F(CameraTest, ScreenPointRaysPassThroughTheProjectedPoint) {
    for (bool orthographic : {false, true}) {
        Camera* camera = MakeCamera(orthographic);
        camera->GetTransform().SetPosition({1, 2, -10});
        camera->GetTransform().SetEulerAngles({10, 0, 0});
        glm::vec3 target(2, -1, 4);
        glm::vec3 screen = camera->WorldToScreenPoint(target);
        // The cast to vec2 drops the depth, so the ray can't be compared with the target directly;
        // the checks below measure how far it passes from it.
        Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
        glm::vec3 toTarget = target - ray.origin;
        float along = glm::dot(toTarget, ray.direction);
        EXPECT_GT(along, 0.0f);
        // Taking away the part of toTarget that runs along the ray leaves the perpendicular
        // offset, which is zero when the ray hits the target. This holds for a direction of unit
        // length, checked next.
        EXPECT_NEAR(glm::length(toTarget - ray.direction * along), 0.0f, 1e-3f) << (orthographic ? "ortho" : "persp");
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The ray starts on the near plane.
        EXPECT_NEAR(camera->WorldToViewportPoint(ray.origin).z, camera->NearClipPlane(), 1e-4f);
        if (orthographic) ExpectNear(ray.direction, camera->GetTransform().Forward(), 1e-5f, "ortho rays run forward");
        DestroyImmediate(camera->ObjectPtr());
    }
}

TEST_F(CameraTest, AspectAndPixelRectFollowTheScreenAndViewport) {
    Camera* camera = MakeCamera(true);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    // The rectangle holds x, y, width and height as fractions of the screen: half of 1000 by the
    // full 500 is a square, so the aspect drops to 1.
    camera->SetRect({0.5f, 0.0f, 0.5f, 1.0f});
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);
    EXPECT_EQ(camera->PixelRect(), glm::vec4(500, 0, 500, 500));
    // The centre of the half-screen camera is at x 750.
    ExpectNear(camera->WorldToScreenPoint({0, 0, 1}), {750, 250, 1}, 1e-3f, "right half");
    Device::SetScreenSize(800, 800);
    // Nothing is set on the camera here; the aspect follows the new screen size, 400 / 800.
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5f);
    // An explicit aspect replaces the derived one until ResetAspect.
    camera->SetAspect(1.5f);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.5f);
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5f);
}

TEST_F(CameraTest, MainCameraIsTheExplicitOneElseTheTaggedOne) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* untagged = MakeCamera(false, "Untagged");
    // An enabled camera is not enough: without the tag or SetMain it is not picked.
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* tagged = MakeCamera(false, "Tagged");
    tagged->Object().SetTag(Camera::kMainCameraTag);
    EXPECT_EQ(Camera::Main(), tagged);
    Camera::SetMain(untagged);
    EXPECT_EQ(Camera::Main(), untagged);
    untagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), tagged) << "a disabled explicit camera gives way";
    untagged->SetEnabled(true);
    // Destroying the explicit camera must also fall back to the tagged one, without a call to
    // SetMain.
    DestroyImmediate(untagged->ObjectPtr());
    EXPECT_EQ(Camera::Main(), tagged);
    tagged->Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // The explicit choice is static state, so it is cleared for the tests that follow.
    Camera::SetMain(nullptr);
}

TEST_F(CameraTest, EventMaskDefaultsToEveryLayer) {
    Camera* camera = MakeCamera(false);
    EXPECT_EQ(camera->EventMask(), ~0);
    camera->SetEventMask(1 << 8);
    EXPECT_EQ(camera->EventMask(), 256);
}

} // namespace
