#pragma once
// The app's window: an SDL2 window with a software renderer. Each frame it turns SDL events into
// injected input, keeps the device's screen size in step with the window, draws the board's
// render items (textured quads through the main camera) and then the interface draw list.

#include <SDL_rect.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Window.h"
#include "platform/render/RenderBackend.h"
#include "platform/widgets/DrawList.h"

struct SDL_Renderer;
struct SDL_Window;

namespace App {

class WindowBackend : public IWindow {
public:
    using Options = WindowOptions;

    // Opens the window; null with the reason when there is no display or no window can be made.
    static std::unique_ptr<WindowBackend> Open(const Options& options, std::string& error);
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    // The backend the render service hands each frame's board items to. It only records what to
    // draw; EndFrame draws it.
    std::shared_ptr<Platform::IRenderBackend> RenderBackend() const override;

    // Pumps SDL events into Platform::Input (moves of a finger within one frame merged into one),
    // sets the device's screen size and asks the app to quit on a quit event. Returns the real
    // time since the previous call (zero the first time).
    float BeginFrame() override;
    // Clears and draws the board items of the last render phase, then the interface.
    void Draw();
    void Draw(const std::vector<Platform::DrawItem>& items);
    // Draws and presents the frame when it differs from the one on screen (or the window asked
    // for it), keeps a copy for the screenshot when one is wanted, then waits for input or the
    // rest of the frame time (60 frames a second at most).
    void EndFrame() override;

    // How many frames EndFrame drew and presented.
    int PresentedFrames() const { return _presentedFrames; }

    // Keep a copy of every frame so that SaveScreenshot has the last one.
    void SetKeepLastFrame(bool keep) override { _keepLastFrame = keep; }
    // Writes the last kept frame (or, without one, the current drawing) as PNG; the name must
    // end in ".png" (in any case).
    bool SaveScreenshot(const std::string& path, std::string& error) override;

    // Texts are never drawn smaller than this, in screen pixels (the font's pixel size).
    static constexpr int kMinTextPixels = 14;
    // A text the last drawn frame showed: where (screen pixels from the bottom left, the block of
    // its lines within its clip), at which font size, in the colour of its first run, and its
    // place in the draw list.
    struct DrawnText {
        std::string path;
        std::string text;
        int pixelSize = 0;
        SDL_Rect rect{};
        Platform::Color color;
        size_t drawIndex = 0;
        // Its characters the font has no glyph for (drawn as empty boxes).
        std::string missingGlyphs;
    };
    const std::vector<DrawnText>& DrawnTexts() const { return _drawnTexts; }
    // Off: frames are drawn without their texts (still measured), to see what lies behind them.
    void SetDrawTexts(bool on) { _drawTexts = on; }

    // Whether a font was found for labels (texts are left out without one).
    bool HasFont() const;
    // The font file the labels are drawn with (empty without one).
    std::string FontPath() const;
    // The output size in pixels.
    int Width() const override { return _width; }
    int Height() const override { return _height; }
    SDL_Renderer* Renderer() const { return _renderer; }

    // The atlas of the interface's frames, buttons, cells and marks, for sprites that name none.
    static constexpr const char* kInterfaceAtlas = "Textures/UI/Interface";

    // Where the labels' font is looked for, in order.
    static std::vector<std::string> FontCandidates();

private:
    WindowBackend() = default;
    class Board;
    struct Fonts;
    struct Textures;
    struct PendingInput;

    void HandleEvents();
    // While the device is kept awake the window holds the screen saver off; otherwise the
    // system's setting applies (SDL would hold it off for every window).
    void ApplyKeepAwake();
    void UpdateScreenSize();
    void DrawBoard();
    void DrawInterface(const std::vector<Platform::DrawItem>& items);
    // A sprite cut from its atlas's picture and stretched by its borders; false when it has none.
    bool DrawSprite(const Platform::DrawItem& item, const SDL_Rect& rect);
    // What the frame's pixels depend on, as one number.
    uint64_t Signature(const std::vector<Platform::DrawItem>& items) const;
    bool CaptureFrame();

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::shared_ptr<Board> _board;
    std::unique_ptr<Fonts> _fonts;
    std::unique_ptr<Textures> _textures;
    std::unique_ptr<PendingInput> _input;
    int _width = 0;
    int _height = 0;
    int _windowWidth = 0;
    int _windowHeight = 0;
    uint64_t _lastCounter = 0;
    uint64_t _frameStart = 0;
    std::optional<bool> _keptAwake;
    bool _keepLastFrame = false;
    bool _redraw = true;
    uint64_t _lastSignature = 0;
    std::vector<Platform::DrawItem> _items; // this frame's draw list, its storage kept between frames
    int _presentedFrames = 0;
    std::vector<uint8_t> _lastFrame; // ARGB8888 rows from the top
    int _lastFrameWidth = 0;
    int _lastFrameHeight = 0;
    std::vector<DrawnText> _drawnTexts;
    bool _drawTexts = true;
    bool _videoStarted = false;
    bool _ttfStarted = false;
};

} // namespace App
