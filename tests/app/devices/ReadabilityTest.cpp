// Every text of the main screens is readable across a table: drawn by the window (on SDL's
// offscreen driver) at 1280x720 and at 1920x1080, each visible text is at least 14 pixels high
// and stands out from what lies behind it by a contrast of at least 4.5:1. The screens are
// reached by taps, as a player reaches them.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "SdlEvents.h"
#include "app/BootedAppTest.h"
#include "app/devices/WindowBackend.h"
#include "engine/KX_Campaign.h"
#include "frontend/KX_CampaignMapOverlays.h"
#include "ingame/KX_OperationsPageController.h"
#include "ingame/KX_UI_Game.h"
#include "platform/system/Application.h"
#include "platform/system/FileSystem.h"
#include "platform/widgets/DrawList.h"

namespace {

using namespace AppTests;

struct Size {
    int width;
    int height;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height; }

double Luminance(double r, double g, double b) {
    auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

class ReadabilityTest : public BootedAppTest, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        if (!DeviceTests::HasOffscreenDriver()) GTEST_SKIP() << "this SDL build has no offscreen video driver";
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        _window = App::WindowBackend::Open({GetParam().width, GetParam().height, "readability", true}, error);
        ASSERT_TRUE(_window) << error;
        ASSERT_TRUE(_window->HasFont()) << "the interface's font is not installed (scripts/install-deps installs it)";
        BootedAppTest::SetUp();
    }
    void TearDown() override {
        BootedAppTest::TearDown();
        _window.reset();
        Platform::Device::SetScreenSize(1920, 1080);
        Platform::Application::ClearQuitRequest();
    }
    std::shared_ptr<Platform::IRenderBackend> RenderBackend() override { return _window->RenderBackend(); }

    // The frame as shown, measured: each visible text's size, and its contrast with the frame
    // drawn without texts. A text under a later picture (a cover, a dialog) is not visible.
    void CheckScreen(const std::string& screen) {
        Step(2);
        _window->SetDrawTexts(false);
        _window->Draw();
        _window->SetDrawTexts(true);
        const int w = _window->Width(), h = _window->Height();
        std::vector<uint32_t> behind(static_cast<size_t>(w) * static_cast<size_t>(h));
        ASSERT_EQ(SDL_RenderReadPixels(_window->Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, behind.data(), w * 4), 0) << SDL_GetError();
        const std::vector<Platform::DrawItem> items = Platform::DrawList::Build();
        int checked = 0;
        for (const App::WindowBackend::DrawnText& text : _window->DrawnTexts()) {
            if (text.text.find_first_not_of(" \n") == std::string::npos) continue;
            const float cx = static_cast<float>(text.rect.x) + static_cast<float>(text.rect.w) / 2.0f;
            const float cy = static_cast<float>(text.rect.y) + static_cast<float>(text.rect.h) / 2.0f;
            bool covered = false;
            for (size_t i = text.drawIndex + 1; i < items.size() && !covered; ++i) {
                const Platform::DrawItem& over = items[i];
                if ((over.kind != "sprite" && over.kind != "texture") || !over.hasScreenRect || over.color.a < 0.5f) continue;
                glm::vec4 r = over.screenRect;
                if (r.z < 0) r.x += r.z, r.z = -r.z;
                if (r.w < 0) r.y += r.w, r.w = -r.w;
                covered = cx >= r.x && cx <= r.x + r.z && cy >= r.y && cy <= r.y + r.w;
            }
            if (covered) continue;
            ++checked;
            const std::string where = screen + ": \"" + text.text + "\" (" + text.path + ")";
            EXPECT_GE(text.pixelSize, App::WindowBackend::kMinTextPixels) << where;
            EXPECT_EQ(text.missingGlyphs, "") << where << ": characters the font has no glyph for";
            // The mean of what lies behind the text, and the text's colour over it.
            double r = 0, g = 0, b = 0;
            int n = 0;
            for (int y = text.rect.y; y < text.rect.y + text.rect.h; ++y)
                for (int x = text.rect.x; x < text.rect.x + text.rect.w; ++x) {
                    if (x < 0 || y < 0 || x >= w || y >= h) continue;
                    const uint32_t p = behind[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
                    r += ((p >> 16) & 0xFF) / 255.0, g += ((p >> 8) & 0xFF) / 255.0, b += (p & 0xFF) / 255.0;
                    ++n;
                }
            ASSERT_GT(n, 0) << where;
            r /= n, g /= n, b /= n;
            const double a = text.color.a;
            const double back = Luminance(r, g, b);
            const double front = Luminance(text.color.r * a + r * (1 - a), text.color.g * a + g * (1 - a), text.color.b * a + b * (1 - a));
            const double contrast = (std::max(back, front) + 0.05) / (std::min(back, front) + 0.05);
            EXPECT_GE(contrast, 4.5) << where << " on the background " << r << "," << g << "," << b;
        }
        EXPECT_GT(checked, 0) << screen << " shows no text";
    }

    std::unique_ptr<App::WindowBackend> _window;
};

TEST_P(ReadabilityTest, EveryTextOfTheMainScreensIsLargeAndClearEnough) {
    ASSERT_NO_FATAL_FAILURE(ShowTitleMenu());
    ASSERT_TRUE(WaitUntilSettled());
    RunSeconds(5);
    CheckScreen("the title screen");
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("StartUpMenu/MenuButtons/GridButtons/ButtonNewGame")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("StartUpMenu/MenuButtons/NewGameTab/Buttons/ButtonNewCampaign")));
    ASSERT_TRUE(WaitForPath(TitlePath("GameSetup/CampaignPage/ButtonContinue")));
    RunSeconds(2);
    CheckScreen("the campaign page");
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/CampaignPage/ButtonContinue")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/SavePage/Slot1/SlotButton")));
    ASSERT_TRUE(WaitForPath(TitlePath("GameSetup/SavePage/FirstTimeDialog/ButtonYes")));
    RunSeconds(2);
    CheckScreen("the save page's dialog");
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/SavePage/FirstTimeDialog/ButtonYes")));
    ASSERT_TRUE(WaitForPath(TitlePath("GameSetup/HeroPage/ButtonContinue")));
    RunSeconds(2);
    CheckScreen("the hero page");
    for (int id : {1, 2}) ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/HeroPage/HeroScroll/HeroGrid/Hero_" + std::to_string(id))));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/HeroPage/ButtonContinue")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/PartyPage/PartyNameInput")));
    TypeText("Tide Wardens");
    RunSeconds(1);
    CheckScreen("the party page");
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/PartyPage/ButtonContinue")));
    ASSERT_TRUE(RunUntilPlaying()) << "the new game does not start";
    RunSeconds(10);
    CheckScreen("the starting mission");
    ASSERT_NO_FATAL_FAILURE(TapWhenShown("UI Root/PanelSharedGameWorldmap/HUD/ButtonInventory"));
    RunSeconds(2);
    CheckScreen("the party assets page");
}

// The world map of a party back from a mission, a location's card opened by a tap on the map, and
// the armory with the party's weapons and the stock.
TEST_P(ReadabilityTest, EveryTextOfTheWorldMapAndTheArmoryIsLargeAndClearEnough) {
    ASSERT_NO_FATAL_FAILURE(ShowTitleMenu());
    auto game = NewCampaignGame(2);
    // A melee modification, an armour and a pistol: both weapon marks are shown.
    for (int id : {6, 8, 3}) game->Items->push_back(KX_UserCollectionManager::GetItem(id, false));
    KX_LevelLoader::TitlescreenToWorldmap(game, true, false);
    ASSERT_TRUE(RunTransition());
    ASSERT_TRUE(Rt().StepUntil([] { return KX_Campaign::IsInitialized() && !KX_Campaign::Instance()->IsProcessing(); }, 1200));
    RunSeconds(3);
    CheckScreen("the world map");
    const auto& overlays = KX_CampaignMapOverlays::Instance()->Overlays;
    ASSERT_FALSE(overlays.empty());
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(overlays.front()->Object().FullPath()));
    RunSeconds(3);
    CheckScreen("a location's card");
    ASSERT_NO_FATAL_FAILURE(TapWhenShown("UI Root/PanelWorldmap/MissionSelector/LocationParent/ButtonLocationBack"));
    RunSeconds(3);
    KX_OperationsPageController* armory = KX_UI_Game::Existing()->OperationsPage.Get();
    ASSERT_TRUE(armory);
    armory->InitializeStoreItems(std::vector<int>{1, 5, 7, 2, 24});
    ASSERT_NO_FATAL_FAILURE(TapWhenShown("UI Root/PanelWorldmap/ButtonArmory"));
    RunSeconds(3);
    CheckScreen("the armory");
}

// On a machine set up by the scripts the window finds the interface's font by itself (no KX_FONT):
// a missing font would leave every screen without its texts.
TEST(InterfaceFontTest, TheScriptsInstallTheFontTheWindowFinds) {
    if (!DeviceTests::HasOffscreenDriver()) GTEST_SKIP() << "this SDL build has no offscreen video driver";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const char* own = std::getenv("KX_FONT");
    const std::string saved = own ? own : "";
    unsetenv("KX_FONT");
    std::string error;
    auto window = App::WindowBackend::Open({320, 240, "font", true}, error);
    if (!saved.empty()) setenv("KX_FONT", saved.c_str(), 1);
    ASSERT_TRUE(window) << error;
    ASSERT_TRUE(window->HasFont()) << "none of the interface's fonts is installed; scripts/install-deps installs fonts-dejavu-core";
    const std::string font = window->FontPath();
    // One of the system's places, not a file of the test's environment.
    const std::vector<std::string> places = App::WindowBackend::FontCandidates();
    EXPECT_NE(std::find(places.begin(), places.end(), font), places.end()) << font;
    EXPECT_EQ(font.rfind("/usr/", 0), 0u) << font;
    // The package that holds it is one the install script installs.
    auto script = Platform::FileSystem::ReadText(TestSupport::SourceDir() / "scripts" / "install-deps");
    ASSERT_TRUE(script);
    EXPECT_NE(script->find("fonts-dejavu-core"), std::string::npos);
    EXPECT_NE(font.find("DejaVuSans.ttf"), std::string::npos) << font;
    window.reset();
    Platform::Device::SetScreenSize(1920, 1080);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReadabilityTest, ::testing::Values(Size{1280, 720}, Size{1920, 1080}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
