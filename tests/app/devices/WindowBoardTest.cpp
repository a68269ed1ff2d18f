// The board in a window: the mouse pans it, the wheel zooms it and a click taps a node, through
// SDL's events on the offscreen driver, the way a desktop player uses it.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "SdlEvents.h"
#include "app/devices/WindowBackend.h"
#include "framework/BoardRig.h"
#include "framework/CameraController.h"
#include "framework/FrameworkRegistration.h"
#include "framework/MapTile.h"
#include "framework/MapTileManager.h"
#include "framework/Node.h"
#include "framework/UIDraggableCameraNew.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/system/Application.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/InterfaceRoot.h"
#include "platform/widgets/WidgetTypes.h"
#include "support/TestRuntime.h"

using namespace Platform;
using namespace QRN::Common;
using namespace DeviceTests;

namespace {

// Queues SDL events, runs frames and checks what they did to the board camera's focus, the zoom
// percentage and a node's click counter. The fixture opens an offscreen window, makes the mouse
// act as a finger and builds a small scene with a UI camera, one tile and a board rig. A test
// pushes its events first and then calls Frame, so the events pushed between two Frame calls fall
// into the same frame. The window, input and screen settings are global, so TearDown puts them
// back.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

class Tapped : public Node {
    PLATFORM_TYPE_NAME("QRN.Tests.WindowTappedNode")
public:
    int clicks = 0;
    void OnNodeClicked() override { ++clicks; }
};

class WindowBoardTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The skip leaves SetUp at once, but TearDown still runs and finds a null window.
        if (!HasOffscreenDriver()) GTEST_SKIP() << "this SDL build has no offscreen video driver";
        // Set before the window opens, because SDL chooses its video driver when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        window = App::WindowBackend::Open({kWidth, kHeight, "board", true}, error);
        ASSERT_TRUE(window) << error;
        Input::SetMouseAsFinger(true); // as the app does with a window
        RegisterWidgetTypes();
        RegisterFrameworkTypes();
        SceneObject* root = SceneObject::Create("UI Root");
        root->AddComponent<InterfaceRoot>()->SetManualHeight(kHeight);
        SceneObject::Create("Camera", root)->AddComponent<InterfaceCamera>();

        SceneObject::Create("Tiles")->AddComponent<MapTileManager>();
        SceneObject* tile = SceneObject::Create("Tile");
        tile->AddComponent<MeshRenderer>()->boundsSize = {100, 100, 0};
        tile->AddComponent<MapTile>()->Reveal(false);

        BoardTests::BoardRig rig = BoardTests::MakeBoardRig(true);
        focus = rig.controller->_focusPoint.Get();
        focus->GetTransform().SetLocalEulerAngles({-30, 0, 0});
        Frame();
    }
    void TearDown() override {
        Camera::SetMain(nullptr);
        window.reset();
        Input::SetMouseAsFinger(false);
        Device::SetScreenSize(1920, 1080);
        Application::ClearQuitRequest();
        Input::Clear();
        RuntimeTest::TearDown();
    }
    void Frame() {
        window->BeginFrame();
        Step();
    }
    std::unique_ptr<App::WindowBackend> window;
    SceneObject* focus = nullptr;
};

} // namespace

TEST_F(WindowBoardTest, TheMousePansAndTheWheelZooms) {
    PushMotion(160, 120);
    PushButton(SDL_MOUSEBUTTONDOWN, 160, 120);
    Frame();
    // Eight moves of 10 pixels, each with its own frame, drag from y 120 to y 200, where the
    // button is released.
    for (int i = 1; i <= 8; ++i) {
        PushMotion(160, 120 + 10 * i); // downwards on the screen
        Frame();
    }
    PushButton(SDL_MOUSEBUTTONUP, 160, 200);
    Frame();
    // Dragging down must raise the focus; the small bound checks the direction and not an exact
    // distance.
    EXPECT_GT(focus->GetTransform().Position().y, 0.05f);

    PushWheel(1);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_GT(CameraController::GetZoomPercentage(), 0.0f);
}

TEST_F(WindowBoardTest, AClickTapsTheNodeUnderThePointer) {
    // A node where the camera looks, on the board layer.
    SceneObject* o = SceneObject::Create("Crate");
    // Kept inactive until layer, position, collider and node are all in place, then switched on as
    // a whole.
    o->SetActive(false);
    o->SetLayer(UIDraggableCameraNew::kBoardLayer);
    // Ten units straight ahead is the middle of the view, and (160, 120) is the middle of the 320
    // by 240 window.
    o->GetTransform().SetPosition(Camera::Main()->GetTransform().Position() + Camera::Main()->GetTransform().Forward() * 10.0f);
    o->AddComponent<BoxCollider>();
    auto* node = o->AddComponent<Tapped>();
    o->SetActive(true);
    node->Reveal(false, false, false);
    PushMotion(160, 120);
    PushButton(SDL_MOUSEBUTTONDOWN, 160, 120);
    Frame();
    // Released where it was pressed, one frame later, so there is no movement that could make it a
    // pan.
    PushButton(SDL_MOUSEBUTTONUP, 160, 120);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(node->clicks, 1);
}
