// The window backend on SDL's offscreen video driver: what it draws (read back from the renderer)
// and what SDL events become.

#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <filesystem>

#include <cstdlib>

#include "SdlEvents.h"
#include "app/devices/WindowBackend.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/object/Layers.h"
#include "platform/system/Application.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/InterfaceRoot.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/WidgetCollider.h"
#include "platform/widgets/WidgetTypes.h"
#include "support/TestRuntime.h"

using namespace Platform;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

using DeviceTests::HasOffscreenDriver;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A 320x240 offscreen window and an interface root where one virtual pixel is one screen pixel,
// with the root's origin at the screen's centre.
class WindowTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        if (!HasOffscreenDriver()) GTEST_SKIP() << "this SDL build has no offscreen video driver";
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        window = App::WindowBackend::Open({kWidth, kHeight, "test", true}, error);
        ASSERT_TRUE(window) << error;
        RegisterWidgetTypes();
        root = SceneObject::Create("UI Root");
        root->AddComponent<InterfaceRoot>()->SetManualHeight(kHeight);
        SceneObject::Create("Camera", root)->AddComponent<InterfaceCamera>();
        panel = SceneObject::Create("Panel", root);
        panel->AddComponent<Panel>();
    }
    void TearDown() override {
        Camera::SetMain(nullptr);
        render.reset();
        window.reset();
        Device::SetScreenSize(1920, 1080);
        Application::ClearQuitRequest();
        Input::Clear();
        RuntimeTest::TearDown();
    }

    // A widget of the panel centred at (x, y) of the root.
    template <typename T>
    T* Add(const std::string& name, float x, float y, int width, int height, Color color, int depth = 0) {
        SceneObject* o = SceneObject::Create(name, panel);
        o->GetTransform().SetLocalPosition({x, y, 0});
        auto* w = o->AddComponent<T>();
        w->SetDimensions(width, height);
        w->SetColor(color);
        w->SetDepth(depth);
        return w;
    }

    // One app frame: events in, a runtime step, the drawing (not presented, so it can be read).
    void Frame() {
        window->BeginFrame();
        Step();
        window->Draw();
        pixels.assign(static_cast<size_t>(kWidth) * kHeight, 0);
        ASSERT_EQ(SDL_RenderReadPixels(window->Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4), 0)
            << SDL_GetError();
    }
    // The drawn colour at a toolkit screen pixel (from the bottom left).
    Rgb At(int x, int yFromBottom) const {
        const uint32_t p = pixels[static_cast<size_t>(kHeight - 1 - yFromBottom) * kWidth + static_cast<size_t>(x)];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }
    // Bounding box (x0, y0, x1, y1 inclusive, from the bottom left) of the pixels that pass `test`;
    // x0 > x1 when there are none.
    template <typename F>
    glm::ivec4 Box(F test) const {
        glm::ivec4 box(kWidth, kHeight, -1, -1);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (test(At(x, y))) box = {std::min(box.x, x), std::min(box.y, y), std::max(box.z, x), std::max(box.w, y)};
        return box;
    }

    static void PushButton(Uint32 type, int x, int yFromTop) { DeviceTests::PushButton(type, x, yFromTop); }
    void PushFinger(Uint32 type, SDL_FingerID finger, float x, float yFromTop) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = yFromTop;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    std::unique_ptr<App::WindowBackend> window;
    std::unique_ptr<RenderService> render;
    SceneObject* root = nullptr;
    SceneObject* panel = nullptr;
    std::vector<uint32_t> pixels;
};

bool IsRed(Rgb c) { return c.r > 200 && c.g < 40 && c.b < 40; }

TEST_F(WindowTest, OpeningSetsTheScreenSizeToTheWindow) {
    EXPECT_EQ(window->Width(), kWidth);
    EXPECT_EQ(window->Height(), kHeight);
    EXPECT_EQ(Device::ScreenWidth(), kWidth);
    EXPECT_EQ(Device::ScreenHeight(), kHeight);
}

// Keep-awake holds the screen saver off only while it is on; otherwise the system's setting
// applies, though SDL holds the screen saver off for every window it opens.
TEST_F(WindowTest, TheScreenSaverIsHeldOffOnlyWhileTheDeviceIsKeptAwake) {
    struct Case {
        int timeout;
        bool screenSaverAllowed;
    };
    for (const Case c : {Case{Device::kSystemSetting, true}, Case{Device::kNeverSleep, false}, Case{Device::kSystemSetting, true},
                         Case{120, true}, Case{Device::kNeverSleep, false}}) {
        Device::SetSleepTimeout(c.timeout);
        window->BeginFrame();
        EXPECT_EQ(SDL_IsScreenSaverEnabled() == SDL_TRUE, c.screenSaverAllowed) << "sleep timeout " << c.timeout;
    }
    Device::SetSleepTimeout(Device::kSystemSetting);
}

TEST_F(WindowTest, SpritesLandAtTheirRectangleWithYFlipped) {
    // Left of centre and above it: screen rectangle x 40..80, y 170..190 from the bottom.
    Add<SpriteWidget>("Swatch", -100, 60, 40, 20, Color(1, 0, 0, 1));
    Frame();
    const glm::ivec4 box = Box(IsRed);
    EXPECT_EQ(box, glm::ivec4(40, 170, 79, 189));
    EXPECT_TRUE(IsRed(At(60, 180)));
    EXPECT_FALSE(IsRed(At(60, kHeight - 1 - 180))); // where it would be without the flip
}

TEST_F(WindowTest, AnUnchangedFrameIsNotDrawnAgain) {
    auto* swatch = Add<SpriteWidget>("Swatch", -100, 60, 40, 20, Color(1, 0, 0, 1));
    auto frame = [&] {
        window->BeginFrame();
        Step();
        window->EndFrame();
        return window->PresentedFrames();
    };
    const int first = frame();
    EXPECT_GE(first, 1);
    EXPECT_EQ(frame(), first);
    EXPECT_EQ(frame(), first);
    swatch->SetColor(Color(0, 1, 0, 1));
    EXPECT_EQ(frame(), first + 1);
    EXPECT_EQ(frame(), first + 1);
}

TEST_F(WindowTest, ItemsAreDrawnInOrderWithTheirAlpha) {
    Add<SpriteWidget>("Back", 0, 0, 100, 40, Color(1, 0, 0, 1), 0);
    // Half-transparent blue over the right half of the red one and beyond.
    Add<SpriteWidget>("Front", 50, 0, 100, 40, Color(0, 0, 1, 0.5f), 1);
    Frame();
    const Rgb over = At(kWidth / 2 + 25, kHeight / 2);
    EXPECT_NEAR(over.r, 127, 3);
    EXPECT_NEAR(over.b, 128, 3);
    const Rgb alone = At(kWidth / 2 + 80, kHeight / 2);
    EXPECT_EQ(alone.r, 0);
    EXPECT_NEAR(alone.b, 128, 3);
    EXPECT_TRUE(IsRed(At(kWidth / 2 - 25, kHeight / 2)));
    // The panel's alpha multiplies in.
    panel->GetComponent<Panel>()->SetAlpha(0.0f);
    Frame();
    EXPECT_EQ(Box([](Rgb c) { return c.r + c.g + c.b > 0; }).z, -1);
}

TEST_F(WindowTest, GradientSpritesBlendFromTopToBottom) {
    auto* sprite = Add<SpriteWidget>("Bar", 0, 0, 40, 100, Color(1, 1, 1, 1));
    sprite->SetApplyGradient(true);
    sprite->SetGradientTop(Color(1, 0, 0, 1));
    sprite->SetGradientBottom(Color(0, 0, 1, 1));
    Frame();
    const Rgb top = At(kWidth / 2, kHeight / 2 + 48);
    const Rgb bottom = At(kWidth / 2, kHeight / 2 - 48);
    const Rgb middle = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(top.r, 230);
    EXPECT_LT(top.b, 25);
    EXPECT_GT(bottom.b, 230);
    EXPECT_LT(bottom.r, 25);
    EXPECT_NEAR(middle.r, 128, 12);
    EXPECT_NEAR(middle.b, 128, 12);
}

TEST_F(WindowTest, LabelTextIsDrawnInsideItsRectangle) {
    if (!window->HasFont()) GTEST_SKIP() << "no DejaVuSans.ttf on this machine";
    // Screen rectangle x 150..270, y 45..75 from the bottom.
    auto* label = Add<Label>("Title", 50, -60, 120, 30, Color(0, 1, 0, 1));
    label->SetFontSize(20);
    label->SetText("Hello");
    Frame();
    auto green = [](Rgb c) { return c.g > 100 && c.r < 60 && c.b < 60; };
    const glm::ivec4 box = Box(green);
    ASSERT_GE(box.z, box.x) << "no text pixels";
    EXPECT_GE(box.x, 150);
    EXPECT_LE(box.z, 269);
    EXPECT_GE(box.y, 45);
    EXPECT_LE(box.w, 74);
    EXPECT_GT(box.z - box.x, 20); // a word, not a dot

    int lit = 0;
    for (int y = 45; y < 75; ++y)
        for (int x = 150; x < 270; ++x) lit += green(At(x, y)) ? 1 : 0;
    EXPECT_GT(lit, 40);
}

TEST_F(WindowTest, BoardItemsAreDrawnThroughTheMainCameraUnderTheInterface) {
    render = std::make_unique<RenderService>(Rt(), window->RenderBackend());
    auto* camera = SceneObject::Create("Board Camera")->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(kHeight / 2.0f); // one world unit a pixel
    camera->GetTransform().SetPosition({0, 0, -10});
    Camera::SetMain(camera);
    SceneObject* tile = SceneObject::Create("Tile");
    tile->GetTransform().SetPosition({50, -30, 0});
    auto* mesh = tile->AddComponent<MeshRenderer>();
    mesh->boundsSize = {20, 10, 0};
    mesh->SetColor(Color(1, 0, 0, 1));
    Frame();
    EXPECT_EQ(Box(IsRed), glm::ivec4(200, 85, 219, 94));

    // An interface sprite over the tile's left half covers it (the atlas's square cell, which
    // has no rounded corners for the tile to show through).
    Add<SpriteWidget>("Cover", 45, -30, 10, 10, Color(0, 0, 1, 1))->SetSpriteName("Cell");
    Frame();
    EXPECT_EQ(Box(IsRed), glm::ivec4(210, 85, 219, 94));
}

// A picture w x h: its left half red, its right half green (rows from the top).
std::shared_ptr<Texture> HalvesTexture(int w, int h) {
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &t->pixels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            p[0] = x < w / 2 ? 255 : 0;
            p[1] = x < w / 2 ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    return t;
}

bool IsGreen(Rgb c) { return c.g > 200 && c.r < 40 && c.b < 40; }
bool IsBlue(Rgb c) { return c.b > 200 && c.r < 40 && c.g < 40; }

class WindowBoardPictureTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        render = std::make_unique<RenderService>(Rt(), window->RenderBackend());
        camera = SceneObject::Create("Board Camera")->AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(kHeight / 2.0f); // one world unit a pixel
        camera->GetTransform().SetPosition({0, 0, -10});
        Camera::SetMain(camera);
        SortingLayers::SetLayers({"Background", "Default", "Enemies"});
    }
    void TearDown() override {
        SortingLayers::SetLayers({});
        WindowTest::TearDown();
    }
    // A sprite of a whole w x h picture, one world unit a pixel.
    static std::shared_ptr<Sprite> WholeSprite(std::shared_ptr<Texture> texture) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = "Token";
        sprite->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
        sprite->pixelsPerUnit = 1.0f;
        sprite->texture = std::move(texture);
        return sprite;
    }
    // The 20x10 tile of halves from (left, bottom): red on the left, green on the right, split in
    // the middle (give or take the sampling of the texel edge).
    void ExpectTile(int left, int bottom = 85) {
        const glm::ivec4 red = Box(IsRed), green = Box(IsGreen);
        EXPECT_EQ(glm::ivec2(red.x, red.y), glm::ivec2(left, bottom));
        EXPECT_EQ(glm::ivec2(green.z, green.w), glm::ivec2(left + 19, bottom + 9));
        EXPECT_EQ(red.w, bottom + 9);
        EXPECT_EQ(green.y, bottom);
        EXPECT_NEAR(red.z, left + 9, 1);
        EXPECT_EQ(green.x, red.z + 1);
    }
    Camera* camera = nullptr;
};

std::shared_ptr<Texture> SolidTexture(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    for (int i = 0; i < w * h; ++i) t->pixels.insert(t->pixels.end(), {r, g, b, 255});
    return t;
}

TEST_F(WindowBoardPictureTest, TilesAndTokensLandWhereTheCameraProjectsThemAndMoveWhenItPans) {
    SceneObject* tile = SceneObject::Create("Tile");
    tile->GetTransform().SetPosition({50, -30, 0});
    auto* mesh = tile->AddComponent<MeshRenderer>();
    mesh->boundsSize = {20, 10, 0.1f};
    mesh->texture = HalvesTexture(8, 4);
    SceneObject* token = SceneObject::Create("Token");
    token->GetTransform().SetPosition({-60, 40, 0});
    token->AddComponent<SpriteRenderer>()->SetSprite(WholeSprite(SolidTexture(16, 16, 0, 0, 255)));
    Frame();
    // The tile's picture is stretched over its face, left half red, right half green; the token
    // is its 16 pixels around its place.
    ExpectTile(200);
    EXPECT_EQ(Box(IsBlue), glm::ivec4(92, 152, 107, 167));

    // The camera pans right by 30 and up by 20: the board moves left and down on the screen.
    camera->GetTransform().SetPosition({30, 20, -10});
    Frame();
    ExpectTile(170, 65);
    EXPECT_EQ(Box(IsBlue), glm::ivec4(62, 132, 77, 147));
}

TEST_F(WindowBoardPictureTest, SortingLayersOrderTheBoardAndFadesBlendIt) {
    // The token is made first but sorts above the tile by its layer.
    SceneObject* token = SceneObject::Create("Token");
    auto* sprite = token->AddComponent<SpriteRenderer>();
    sprite->SetSprite(WholeSprite(SolidTexture(20, 20, 0, 0, 255)));
    sprite->SetSortingLayerName("Enemies");
    SceneObject* tile = SceneObject::Create("Tile");
    auto* mesh = tile->AddComponent<MeshRenderer>();
    mesh->boundsSize = {60, 60, 0.1f};
    mesh->texture = SolidTexture(4, 4, 255, 0, 0);
    Frame();
    EXPECT_EQ(Box(IsBlue), glm::ivec4(150, 110, 169, 129));
    EXPECT_TRUE(IsRed(At(135, 120)));

    // A token fading through its material's slider shows the tile through it.
    auto fade = std::make_shared<Material>();
    fade->SetFloat("_AlphaSlider", 0.5f);
    sprite->SetSharedMaterial(fade);
    Frame();
    const Rgb mixed = At(160, 120);
    EXPECT_NEAR(mixed.r, 128, 3);
    EXPECT_NEAR(mixed.b, 128, 3);
    // A tint's alpha (what a tween fades) hides it altogether at zero.
    sprite->SetSharedMaterial(nullptr);
    sprite->SetColor(Color(1, 1, 1, 0));
    Frame();
    EXPECT_TRUE(IsRed(At(160, 120)));
    // Behind the interface: a widget over the board covers it.
    sprite->SetColor(Color(1, 1, 1, 1));
    Add<SpriteWidget>("Cover", 0, 0, 4, 4, Color(0, 1, 0, 1));
    Frame();
    EXPECT_TRUE(IsGreen(At(160, 120)));
    EXPECT_TRUE(IsBlue(At(152, 112)));
}

TEST_F(WindowTest, ScreenshotKeepsTheLastFrame) {
    Add<SpriteWidget>("Swatch", -100, 60, 40, 20, Color(1, 0, 0, 1));
    window->SetKeepLastFrame(true);
    window->BeginFrame();
    Step();
    window->EndFrame();
    TestSupport::TempDir dir;
    const std::string path = (dir.Path() / "shot.PNG").string();
    std::string error;
    ASSERT_TRUE(window->SaveScreenshot(path, error)) << error;
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgba = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(rgba, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    auto pixel = [&](int x, int yFromTop) {
        const stbi_uc* p = rgba + (static_cast<size_t>(yFromTop) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return Rgb{p[0], p[1], p[2]};
    };
    const Rgb red = pixel(60, kHeight - 1 - 180), black = pixel(200, 200);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g + red.b, 0);
    EXPECT_EQ(black.r + black.g + black.b, 0);
    stbi_image_free(rgba);

    // Other names are refused before anything is written; a folder that is not there fails.
    for (const std::string name : {"shot.bmp", "shot.png.txt", "png"}) {
        error.clear();
        EXPECT_FALSE(window->SaveScreenshot((dir.Path() / name).string(), error)) << name;
        EXPECT_NE(error.find(".png"), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / name)) << name;
    }
    EXPECT_FALSE(window->SaveScreenshot((dir.Path() / "missing" / "shot.png").string(), error));
    EXPECT_FALSE(error.empty());
}

struct ClickCase {
    const char* name;
    int x, yFromTop; // window point
    bool sameFrame;  // press and release arrive in one frame
    int clicks;
};
void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name << ": window point " << c.x << "," << c.yFromTop << (c.sameFrame ? ", one frame" : ", two frames") << ", " << c.clicks << " click(s)";
}

class WindowClickTest : public WindowTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(WindowClickTest, MouseEventsBecomeClicks) {
    const ClickCase& c = GetParam();
    // A button 100x40 centred 60 px right of and 40 px below the centre: window x 170..270, y 140..180.
    auto* widget = Add<SpriteWidget>("Button", 60, -40, 100, 40, Color(1, 1, 1, 1));
    widget->Object().AddComponent<WidgetCollider>();
    auto* button = widget->Object().AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&clicks] { ++clicks; });
    Frame();

    PushButton(SDL_MOUSEBUTTONDOWN, c.x, c.yFromTop);
    if (!c.sameFrame) Frame();
    PushButton(SDL_MOUSEBUTTONUP, c.x, c.yFromTop);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(clicks, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowClickTest,
                         ::testing::Values(ClickCase{"Inside", 220, 160, false, 1}, ClickCase{"InsideOneFrame", 220, 160, true, 1},
                                           ClickCase{"NearTheEdge", 172, 178, false, 1},
                                           // The same point of the window seen from the bottom: not on the button.
                                           ClickCase{"FlippedPlace", 220, kHeight - 160, false, 0},
                                           ClickCase{"Outside", 100, 160, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, FingerMovesWithinAFrameArriveAsOneMove) {
    PushFinger(SDL_FINGERDOWN, 77, 0.25f, 0.5f);
    PushFinger(SDL_FINGERMOTION, 77, 0.30f, 0.5f);
    PushFinger(SDL_FINGERMOTION, 77, 0.40f, 0.5f);
    PushFinger(SDL_FINGERMOTION, 77, 0.50f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 5, 0.75f, 0.75f); // a second finger gets the next id
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(80, 120));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(240, 60));

    PushFinger(SDL_FINGERUP, 77, 0.5f, 0.25f);
    Frame();
    // The three moves came as one, to the last point; the lift waits for the next frame.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(160, 180));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(80, 60));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);

    // A new finger takes the freed id.
    PushFinger(SDL_FINGERDOWN, 9, 0.1f, 0.1f);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

TEST_F(WindowTest, WheelTextAndQuitReachTheApp) {
    for (int i = 0; i < 2; ++i) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = 1;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&e);
    }
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "ab", sizeof(text.text.text));
    SDL_PushEvent(&text);
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.keysym.sym = SDLK_BACKSPACE;
    SDL_PushEvent(&back);
    Frame();
    EXPECT_EQ(Input::ScrollDelta(), 2.0f); // a frame's wheel steps add up
    EXPECT_EQ(Input::InputString(), "ab\b");
    EXPECT_FALSE(Application::QuitRequested());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Frame();
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(Input::ScrollDelta(), 0.0f);
}

} // namespace
