/*
 * Runs an SDL window with a software renderer. BeginFrame measures time, follows the window size
 * and feeds input; EndFrame builds the draw list, draws and presents if something changed, then
 * waits out the rest of the frame. Board quads come in through Board::DrawFrame, are kept in
 * screen space and are drawn beneath the interface. Uploaded pictures and rendered text runs are
 * cached as textures of the one renderer, so both caches must be destroyed before it. Positions
 * count from the bottom left until they are flipped for SDL.
 */
#include "app/devices/WindowBackend.h"

#include <stb_image_write.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/assets/resources/Resources.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/system/Application.h"
#include "platform/system/Log.h"
#include "platform/system/Utf8.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/DrawList.h"
#include "platform/widgets/SpriteWidget.h"

namespace App {

namespace {

// Values outside 0..1 are clamped before the cast, which could not hold them; 0.5 becomes 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A rectangle in toolkit screen space (pixels from the bottom left) as SDL's (from the top left).
SDL_Rect ToSdl(glm::vec4 r, int screenHeight) {
    // A negative size is turned round first: x 100 with width -30 becomes x 70 with width 30.
    if (r.z < 0) r.x += r.z, r.z = -r.z;
    if (r.w < 0) r.y += r.w, r.w = -r.w;
    // Edges are rounded, not sizes, so neighbours meet without a gap: widths of 10.4 side by side
    // from 0 give 0..10 and 10..21. On a screen 600 high, y 20 with height 50 gives top 530 and
    // bottom 580.
    const int left = static_cast<int>(std::lround(r.x));
    const int right = static_cast<int>(std::lround(r.x + r.z));
    const int top = static_cast<int>(std::lround(static_cast<float>(screenHeight) - (r.y + r.w)));
    const int bottom = static_cast<int>(std::lround(static_cast<float>(screenHeight) - r.y));
    return {left, top, right - left, bottom - top};
}

void FillRect(SDL_Renderer* renderer, const SDL_Rect& rect, const Platform::Color& c) {
    if (rect.w <= 0 || rect.h <= 0 || c.a <= 0.0f) return;
    SDL_SetRenderDrawColor(renderer, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    SDL_RenderFillRect(renderer, &rect);
}

// Top edge in one colour, bottom edge in the other, blended between.
void FillGradient(SDL_Renderer* renderer, const SDL_Rect& rect, const Platform::Color& top, const Platform::Color& bottom) {
    // One transparent edge is still drawn, as the blend shows towards the other; both must be
    // transparent to skip it.
    if (rect.w <= 0 || rect.h <= 0 || (top.a <= 0.0f && bottom.a <= 0.0f)) return;
    auto vertex = [](int x, int y, const Platform::Color& c) {
        return SDL_Vertex{{static_cast<float>(x), static_cast<float>(y)}, {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}, {0, 0}};
    };
    const SDL_Vertex v[4] = {vertex(rect.x, rect.y, top), vertex(rect.x + rect.w, rect.y, top),
                             vertex(rect.x + rect.w, rect.y + rect.h, bottom), vertex(rect.x, rect.y + rect.h, bottom)};
    // Two triangles share the diagonal from the top left to the bottom right.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, nullptr, v, 4, indices, 6);
}

} // namespace

// Records each render phase's board items as screen quads while the camera and objects are still
// there; EndFrame draws them as textured triangles.
class WindowBackend::Board : public Platform::IRenderBackend {
public:
    // Holds all that drawing needs, so neither the camera nor the object is touched again. The
    // shared pointer keeps the picture alive until the next DrawFrame clears the list.
    struct Item {
        std::array<glm::vec2, 4> corners; // toolkit screen space: bottom left, top left, top right, bottom right
        std::shared_ptr<Platform::Texture> texture;
        glm::vec4 uv;
        Platform::Color color;
    };
    void DrawFrame(const Platform::RenderFrame& frame) override {
        // Cleared before the camera is checked, so a frame without a camera shows an empty board
        // and not the previous one.
        items.clear();
        Platform::Camera* camera = frame.camera.Get();
        if (!camera) return;
        for (const auto& item : frame.items) {
            if (!item.drawn || item.drawColor.a <= 0.0f) continue;
            Item made;
            bool visible = true;
            for (int i = 0; i < 4; ++i) {
                const glm::vec3 p = camera->WorldToScreenPoint(item.quad[static_cast<size_t>(i)]);
                // One corner behind the camera drops the whole quad; nothing is clipped at the
                // camera plane.
                if (p.z <= 0.0f) visible = false; // behind the camera
                made.corners[static_cast<size_t>(i)] = {p.x, p.y};
            }
            if (!visible) continue;
            made.texture = item.texture;
            made.uv = item.uv;
            made.color = item.drawColor;
            items.push_back(std::move(made));
        }
    }
    std::vector<Item> items;
};

// Two caches over one font file: open fonts by pixel size, and text runs already rendered to
// textures. Both hold SDL objects that the destructor releases.
struct WindowBackend::Fonts {
    std::string path;
    std::map<int, TTF_Font*> bySize;
    // Rendered runs, kept while they keep being drawn.
    struct Cached {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        // The value of the frame counter when Run last returned this entry; EndFrame measures its
        // age from it.
        uint64_t lastUsed = 0;
        std::string text;
        std::string missing; // the characters of the text the font has no glyph for
    };
    std::map<std::string, Cached> runs;
    uint64_t frame = 0;

    ~Fonts() {
        for (auto& [key, c] : runs) SDL_DestroyTexture(c.texture);
        for (auto& [size, font] : bySize) TTF_CloseFont(font);
    }
    TTF_Font* At(int size) {
        // Sizes outside 4..256 share the font at the nearest limit, so 300 opens or reuses 256.
        size = std::clamp(size, 4, 256);
        auto it = bySize.find(size);
        if (it != bySize.end()) return it->second;
        TTF_Font* font = TTF_OpenFont(path.c_str(), size);
        if (!font) Platform::Log::Warning(std::string("Cannot open the font ") + path + ": " + TTF_GetError());
        // A null from a failed open is stored as well, so the warning comes once per size and
        // later calls return null at once.
        bySize[size] = font;
        return font;
    }
    // Returns the texture for a text in one size and colour, rendering it on first use. The
    // pointer stays valid until EndFrame evicts the entry, since a std::map does not move its
    // nodes when others are added. Null means that no font or texture could be made.
    const Cached* Run(SDL_Renderer* renderer, int size, const std::string& text, const Platform::Color& c) {
        // White "Hi" at 18 pixels has the key "18|255,255,255|Hi". Alpha is left out: the run is
        // rendered opaque and the caller sets the alpha on the texture, so a fading label keeps
        // reusing one entry.
        const std::string key = std::to_string(size) + "|" + std::to_string(Channel(c.r)) + "," + std::to_string(Channel(c.g)) + "," +
                                std::to_string(Channel(c.b)) + "|" + text;
        auto it = runs.find(key);
        if (it == runs.end()) {
            TTF_Font* font = At(size);
            if (!font) return nullptr;
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{Channel(c.r), Channel(c.g), Channel(c.b), 255});
            if (!surface) return nullptr;
            Cached made;
            made.texture = SDL_CreateTextureFromSurface(renderer, surface);
            made.width = surface->w;
            made.height = surface->h;
            made.text = text;
            // Missing glyphs are collected once, when the run is first rendered. Control
            // characters below 0x20 are not counted.
            for (size_t at = 0; at < text.size();) {
                const Platform::Utf8::CodePoint cp = Platform::Utf8::Decode(text, at);
                // A length of zero would leave the position where it is and loop for ever.
                if (cp.length == 0) break;
                if (cp.value >= 0x20 && !TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp.value))) Platform::Utf8::Append(made.missing, cp.value);
                at += cp.length;
            }
            // Freed before the texture is checked, so the failure path releases it as well. A
            // failed run is not cached and is tried again at the next call.
            SDL_FreeSurface(surface);
            if (!made.texture) return nullptr;
            SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
            it = runs.emplace(key, made).first;
        }
        it->second.lastUsed = frame;
        return &it->second;
    }
    // Called after a drawn frame, so time spent idle does not age the cache.
    void EndFrame() {
        ++frame;
        for (auto it = runs.begin(); it != runs.end();) {
            // A run last used at frame 10 survives frame 130 (age 120) and goes at frame 131.
            if (frame - it->second.lastUsed > 120) {
                SDL_DestroyTexture(it->second.texture);
                it = runs.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// Uploaded pictures of texture widgets, by asset.
struct WindowBackend::Textures {
    // The map is keyed by address, which a new asset may reuse after the old one dies. The weak
    // pointer tells the two apart without keeping the asset alive.
    struct Entry {
        std::weak_ptr<Platform::Texture> asset;
        SDL_Texture* texture = nullptr;
    };
    std::map<const Platform::Texture*, Entry> entries;

    ~Textures() {
        for (auto& [key, e] : entries) SDL_DestroyTexture(e.texture);
    }
    SDL_Texture* Get(SDL_Renderer* renderer, const std::shared_ptr<Platform::Texture>& asset) {
        // Four bytes per pixel must be there in full, 16384 for a 64 by 64 picture, because the
        // upload below reads that many.
        if (!asset || asset->width <= 0 || asset->height <= 0 ||
            asset->pixels.size() < static_cast<size_t>(asset->width) * static_cast<size_t>(asset->height) * 4)
            return nullptr;
        auto it = entries.find(asset.get());
        // An expired pointer locks to null and so cannot match, even if the address is the same.
        if (it != entries.end() && it->second.asset.lock() == asset) return it->second.texture;
        if (it != entries.end()) {
            // The address now belongs to another asset, so the old upload is destroyed before its
            // entry is replaced.
            SDL_DestroyTexture(it->second.texture);
            entries.erase(it);
        }
        // Drop the uploads of assets that are gone.
        for (auto e = entries.begin(); e != entries.end();) {
            // This sweep runs when a picture is about to be uploaded, not on a cache hit.
            if (e->second.asset.expired()) {
                SDL_DestroyTexture(e->second.texture);
                e = entries.erase(e);
            } else {
                ++e;
            }
        }
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, asset->width, asset->height);
        if (!texture) return nullptr;
        // The pixels are copied here, at upload; later calls for the same live asset return this
        // texture without reading them again.
        SDL_UpdateTexture(texture, nullptr, asset->pixels.data(), asset->width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        entries[asset.get()] = {asset, texture};
        return texture;
    }
};

// SDL events of one frame, gathered before they are handed to Input.
struct WindowBackend::PendingInput {
    struct TouchStep {
        int finger;
        Platform::TouchPhase phase;
        glm::vec2 position;
    };
    std::vector<TouchStep> touches;
    std::map<SDL_FingerID, int> fingers; // SDL's finger to ours, while down
    float scroll = 0.0f;
    std::string text;

    // Gives a known finger its number, or a new one the lowest number not in use. With 0 and 1
    // down, lifting 0 makes the next finger 0 again.
    int FingerFor(SDL_FingerID id) {
        auto it = fingers.find(id);
        if (it != fingers.end()) return it->second;
        int free = 0;
        while (std::any_of(fingers.begin(), fingers.end(), [free](const auto& f) { return f.second == free; })) ++free;
        fingers[id] = free;
        return free;
    }
    void Touch(int finger, Platform::TouchPhase phase, glm::vec2 position) {
        // Input applies one step per finger per frame: moves within a frame count as one.
        if (phase == Platform::TouchPhase::Moved) {
            // Searched from the newest step back to this finger's latest one. If that is a move,
            // its position is overwritten; if it is a press or a release, the move is added after
            // it, so their order holds. A press and two moves become two steps.
            for (auto it = touches.rbegin(); it != touches.rend(); ++it) {
                if (it->finger != finger) continue;
                if (it->phase == Platform::TouchPhase::Moved) {
                    it->position = position;
                    return;
                }
                break;
            }
        }
        touches.push_back({finger, phase, position});
    }
    // Touch steps go out in the order they arrived. Scroll is a sum, so one notch up and one down
    // in the same frame cancel out and nothing is sent.
    void Flush() {
        for (const auto& t : touches) Platform::Input::InjectTouch(t.finger, t.phase, t.position);
        touches.clear();
        if (scroll != 0.0f) Platform::Input::InjectScroll(scroll);
        scroll = 0.0f;
        if (!text.empty()) Platform::Input::InjectText(text);
        text.clear();
    }
};

// In order of preference: Open takes the first path that is a regular file, so a KX_FONT that
// names no file falls through to the fixed paths.
std::vector<std::string> WindowBackend::FontCandidates() {
    std::vector<std::string> out;
    if (const char* own = std::getenv("KX_FONT")) out.emplace_back(own);
    out.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    out.emplace_back("/usr/share/fonts/TTF/DejaVuSans.ttf");
    out.emplace_back("/usr/share/fonts/dejavu/DejaVuSans.ttf");
    out.emplace_back("/usr/local/share/fonts/DejaVuSans.ttf");
    return out;
}

// Builds the window step by step and returns null with a reason if a required step fails. An early
// return destroys the half-built object, whose destructor releases just what the flags and
// pointers show as created.
std::unique_ptr<WindowBackend> WindowBackend::Open(const Options& options, std::string& error) {
    std::unique_ptr<WindowBackend> w(new WindowBackend());
    // Touches come as touches and the mouse as the mouse; no events made up from the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Hints are set before video starts, because the driver is chosen at that point.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The software renderer's frames go to the display as they are; a GL path for the window
    // surface would rasterise every frame a second time (on a virtual display, in software).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Without a Wayland display SDL still probes Wayland, whose library prints its own error
    // lines: then only X is tried, and nothing at all without an X display either.
    const auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as not set.
        return value && *value;
    };
    if (!named("SDL_VIDEODRIVER") && !named("WAYLAND_DISPLAY")) {
        if (!named("DISPLAY")) {
            error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
            return nullptr;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    w->_videoStarted = true;
    // SDL falls back to drivers that show nothing; those count only when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // The hint shares its name with the SDL_VIDEODRIVER variable, so this also sees a driver
    // chosen through the environment.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // The request may be a list, so the driver is looked for inside it: "x11,dummy" accepts dummy.
    if ((driver == "offscreen" || driver == "dummy") && !(asked && std::string(asked).find(driver) != std::string::npos)) {
        error = "only the " + driver + " video driver is available";
        return nullptr;
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    // A width or height of zero or less is raised to one pixel.
    w->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, std::max(options.width, 1),
                                  std::max(options.height, 1), flags);
    if (!w->_window) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    w->_renderer = SDL_CreateRenderer(w->_window, -1, SDL_RENDERER_SOFTWARE);
    if (!w->_renderer) {
        error = std::string("no renderer: ") + SDL_GetError();
        return nullptr;
    }
    // Applies to filled rectangles and untextured triangles; textures get their own blend mode
    // when they are made.
    SDL_SetRenderDrawBlendMode(w->_renderer, SDL_BLENDMODE_BLEND);

    w->_board = std::make_shared<Board>();
    w->_fonts = std::make_unique<Fonts>();
    w->_textures = std::make_unique<Textures>();
    w->_input = std::make_unique<PendingInput>();
    // Text is optional: without SDL_ttf or a font file the window still opens, and labels are
    // skipped.
    if (TTF_Init() == 0) {
        w->_ttfStarted = true;
        std::error_code ec;
        for (const auto& candidate : FontCandidates()) {
            // The overload with an error code reports a path that cannot be read as false; the
            // other one would throw.
            if (std::filesystem::is_regular_file(candidate, ec)) {
                w->_fonts->path = candidate;
                break;
            }
        }
        if (w->_fonts->path.empty()) Platform::Log::Warning("No DejaVuSans.ttf found: the window shows no texts");
    } else {
        Platform::Log::Warning(std::string("No font rendering: ") + TTF_GetError());
    }
    // The screen size is known to Device before the first BeginFrame.
    w->UpdateScreenSize();
    return w;
}

WindowBackend::~WindowBackend() {
    // Closing a font needs SDL_ttf still running, and destroying a texture needs its renderer.
    _fonts.reset(); // fonts and textures go before the renderer and TTF
    _textures.reset();
    if (_ttfStarted) TTF_Quit();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The board is shared, so a holder may outlive the window; it keeps no SDL objects, just quads and
// picture assets.
std::shared_ptr<Platform::IRenderBackend> WindowBackend::RenderBackend() const { return _board; }

// Says that a font file was found, not that it can be opened; At still returns null when opening
// fails.
bool WindowBackend::HasFont() const { return _ttfStarted && _fonts && !_fonts->path.empty(); }

std::string WindowBackend::FontPath() const { return _fonts ? _fonts->path : std::string(); }

// Keeps two sizes: the window's, in which mouse positions arrive, and the renderer's output, in
// which drawing is done. They can differ on scaled displays, and HandleEvents converts between
// them.
void WindowBackend::UpdateScreenSize() {
    SDL_GetWindowSize(_window, &_windowWidth, &_windowHeight);
    int w = 0, h = 0;
    // If the output size cannot be read, the window's own size stands in for it.
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0) w = _windowWidth, h = _windowHeight;
    if (w <= 0 || h <= 0) return; // minimised: keep the last size
    _width = w;
    _height = h;
    // Device is told of a change, not of the same size again.
    if (Platform::Device::ScreenWidth() != w || Platform::Device::ScreenHeight() != h) Platform::Device::SetScreenSize(w, h);
}

// Returns the seconds since the previous call, or zero on the first one, when there is no earlier
// counter value.
float WindowBackend::BeginFrame() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const float dt = _lastCounter ? static_cast<float>(static_cast<double>(now - _lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency())) : 0.0f;
    _lastCounter = now;
    _frameStart = now;
    // Measured before the events so that mouse points are converted with the current scale, and
    // again after them because reading the queue can bring in a resize.
    UpdateScreenSize();
    HandleEvents();
    UpdateScreenSize();
    ApplyKeepAwake();
    return dt;
}

void WindowBackend::ApplyKeepAwake() {
    const bool awake = Platform::Device::SleepTimeout() == Platform::Device::kNeverSleep;
    // SDL is called on a change of state, not once per frame.
    if (_keptAwake == awake) return;
    _keptAwake = awake;
    if (awake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void WindowBackend::HandleEvents() {
    // With a window 800 wide and an output of 1600, the factor is 2. A window size of zero falls
    // back to 1, which avoids dividing by zero.
    const float sx = _windowWidth > 0 ? static_cast<float>(_width) / static_cast<float>(_windowWidth) : 1.0f;
    const float sy = _windowHeight > 0 ? static_cast<float>(_height) / static_cast<float>(_windowHeight) : 1.0f;
    // A window point (top left, whole pixels) as a toolkit screen point at the pixel's centre.
    auto point = [&](int x, int y) {
        // In a 600 high window at scale 1, the top left pixel (0, 0) becomes (0.5, 599.5).
        return glm::vec2((static_cast<float>(x) + 0.5f) * sx, static_cast<float>(_height) - (static_cast<float>(y) + 0.5f) * sy);
    };
    auto fingerPoint = [&](float x, float y) {
        // SDL gives finger positions as fractions of the window from the top left: (0.25, 0.25) on
        // 800 by 600 becomes (200, 450).
        return glm::vec2(x * static_cast<float>(_width), (1.0f - y) * static_cast<float>(_height));
    };
    // False for other buttons, such as the side ones; the caller then drops the event and out is
    // not set.
    auto button = [](Uint8 b, Platform::MouseButton& out) {
        switch (b) {
        case SDL_BUTTON_LEFT: out = Platform::MouseButton::Left; return true;
        case SDL_BUTTON_RIGHT: out = Platform::MouseButton::Right; return true;
        case SDL_BUTTON_MIDDLE: out = Platform::MouseButton::Middle; return true;
        default: return false;
        }
    };
    PendingInput& in = *_input;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            Platform::Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            // What the window shows may be gone: draw the next frame even if nothing changed.
            _redraw = true;
            break;
        case SDL_MOUSEMOTION:
            // Mouse events made up from touches are dropped here too, since the finger events
            // already report them.
            if (e.motion.which != SDL_TOUCH_MOUSEID) Platform::Input::InjectMousePosition(point(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            Platform::MouseButton b;
            if (e.button.which == SDL_TOUCH_MOUSEID || !button(e.button.button, b)) break;
            // The position goes in before the button, so that a press counts where it happened
            // even if no motion event came first.
            Platform::Input::InjectMousePosition(point(e.button.x, e.button.y));
            Platform::Input::InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A flipped wheel reports the opposite sign, which is undone before adding.
            in.scroll += static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            break;
        case SDL_FINGERDOWN:
            in.Touch(in.FingerFor(e.tfinger.fingerId), Platform::TouchPhase::Began, fingerPoint(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            in.Touch(in.FingerFor(e.tfinger.fingerId), Platform::TouchPhase::Moved, fingerPoint(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            in.Touch(in.FingerFor(e.tfinger.fingerId), Platform::TouchPhase::Ended, fingerPoint(e.tfinger.x, e.tfinger.y));
            // Removed after the last step has looked its number up; from here on the number is
            // free for another finger.
            in.fingers.erase(e.tfinger.fingerId);
            break;
        case SDL_TEXTINPUT:
            // Typed text and the keys below go into one string, so their order is kept: "ab" and
            // then Backspace gives "ab\b".
            in.text += e.text.text;
            break;
        case SDL_KEYDOWN:
            // Text fields read these as typed characters.
            if (e.key.keysym.sym == SDLK_BACKSPACE) in.text += '\b';
            else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) in.text += '\n';
            break;
        default:
            break;
        }
    }
    // Sent once the queue is empty, when moves have been merged and scroll has been summed.
    in.Flush();
}

void WindowBackend::Draw() { Draw(Platform::DrawList::Build()); }

// The back buffer is cleared to black, then the board is drawn without a clip and the interface
// over it. Clipping is switched off again at the end because it stays set on the renderer.
void WindowBackend::Draw(const std::vector<Platform::DrawItem>& items) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    DrawBoard();
    DrawInterface(items);
    SDL_RenderSetClipRect(_renderer, nullptr);
}

uint64_t WindowBackend::Signature(const std::vector<Platform::DrawItem>& items) const {
    // FNV-1a over everything a frame's pixels depend on.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    auto mixText = [&mix](const std::string& text) {
        // The length goes in before the characters, so "ab", "c" and "a", "bc" give different
        // input although their letters run together alike.
        const size_t size = text.size();
        mix(&size, sizeof size);
        mix(text.data(), size);
    };
    auto mixColor = [&mix](const Platform::Color& c) {
        const float v[4] = {c.r, c.g, c.b, c.a};
        mix(v, sizeof v);
    };
    mix(&_width, sizeof _width);
    mix(&_height, sizeof _height);
    for (const auto& b : _board->items) {
        mix(b.corners.data(), sizeof b.corners);
        // The picture counts by its address, not by its pixels.
        const void* texture = b.texture.get();
        mix(&texture, sizeof texture);
        mix(&b.uv, sizeof b.uv);
        mixColor(b.color);
    }
    for (const Platform::DrawItem& item : items) {
        // Items without a screen rectangle are not drawn by DrawInterface, so a change in them
        // does not cause a redraw.
        if (!item.hasScreenRect) continue;
        mixText(item.kind);
        mix(&item.screenRect, sizeof item.screenRect);
        mixColor(item.color);
        mix(&item.clipped, sizeof item.clipped);
        // The clip is left out when it is not in use, so a stale value there cannot force a
        // redraw.
        if (item.clipped) mix(&item.clip, sizeof item.clip);
        const void* widget = item.widget.Get();
        mix(&widget, sizeof widget);
        mixText(item.texture);
        mix(&item.uvRect, sizeof item.uvRect);
        mix(&item.fontSize, sizeof item.fontSize);
        mix(&item.alignment, sizeof item.alignment);
        for (const auto& line : item.lines) {
            for (const auto& run : line.runs) {
                mixText(run.text);
                mixColor(run.color);
            }
            // Marks the end of a line, so the same runs broken differently count as a change.
            mixText("\n");
        }
    }
    return h;
}

void WindowBackend::DrawBoard() {
    // Items in a row on one picture go in one call: a board's tokens share their atlas.
    thread_local std::vector<SDL_Vertex> vertices;
    // Kept between calls so that their memory is reused; flush leaves them empty.
    thread_local std::vector<int> indices;
    // Null stands for plain coloured quads, which are batched like a picture.
    SDL_Texture* batch = nullptr;
    auto flush = [&] {
        if (!indices.empty())
            SDL_RenderGeometry(_renderer, batch, vertices.data(), static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size()));
        vertices.clear();
        indices.clear();
    };
    const float height = static_cast<float>(_height);
    for (const auto& item : _board->items) {
        // The item holds its asset, so the sweep inside Get cannot destroy a texture still waiting
        // in the batch. An item with no usable picture becomes a plain quad.
        SDL_Texture* texture = item.texture ? _textures->Get(_renderer, item.texture) : nullptr;
        if (texture != batch) {
            // The waiting quads must go out before batch changes, since flush draws with it. Draw
            // order is kept, so pictures A, A, B, A take three calls.
            flush();
            batch = texture;
        }
        const SDL_Color colour{Channel(item.color.r), Channel(item.color.g), Channel(item.color.b), Channel(item.color.a)};
        // Texture coordinates of the corners: the picture's top left at the quad's top left.
        const float u0 = item.uv.x, v0 = item.uv.y, u1 = item.uv.x + item.uv.z, v1 = item.uv.y + item.uv.w;
        // In the order of Item::corners, from the bottom left clockwise. Rows count from the top
        // here, so the bottom corners take v1.
        const SDL_FPoint uv[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
        const int first = static_cast<int>(vertices.size());
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 p = item.corners[static_cast<size_t>(i)];
            vertices.push_back(SDL_Vertex{{p.x, height - p.y}, colour, texture ? uv[i] : SDL_FPoint{0, 0}});
        }
        // Indices count from the item's first vertex: the second quad in a batch uses 4, 5, 6 and
        // 4, 6, 7.
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(first + k);
    }
    // The last batch has no change of picture after it to send it.
    flush();
}

// Draws the items in list order, later ones on top, and rebuilds the record of the texts that can
// be seen.
void WindowBackend::DrawInterface(const std::vector<Platform::DrawItem>& items) {
    _drawnTexts.clear();
    for (size_t index = 0; index < items.size(); ++index) {
        const Platform::DrawItem& item = items[index];
        if (!item.hasScreenRect) continue;
        // Set afresh for each item with a screen rectangle, as a label before it may have left a
        // narrower clip behind.
        if (item.clipped) {
            SDL_Rect clip = ToSdl(item.clip, _height);
            SDL_RenderSetClipRect(_renderer, &clip);
        } else {
            SDL_RenderSetClipRect(_renderer, nullptr);
        }
        const SDL_Rect rect = ToSdl(item.screenRect, _height);
        if (rect.w <= 0 || rect.h <= 0) continue;

        if (item.kind == "sprite") {
            // A sprite without a picture (an atlas of sizes only) stays a tinted rectangle.
            if (DrawSprite(item, rect)) continue;
            if (item.gradient) FillGradient(_renderer, rect, item.gradientTop, item.gradientBottom);
            else FillRect(_renderer, rect, item.color);
        } else if (item.kind == "texture") {
            std::shared_ptr<Platform::Texture> asset;
            // The picture set on the widget comes first; the item's resource path is tried when
            // there is none.
            if (auto* w = dynamic_cast<Platform::TextureWidget*>(item.widget.Get()))
                asset = std::dynamic_pointer_cast<Platform::Texture>(w->MainTexture());
            if (!asset && !item.texture.empty())
                if (Platform::Resources* res = Platform::Resources::Current()) asset = res->TryLoad<Platform::Texture>(item.texture);
            SDL_Texture* texture = _textures->Get(_renderer, asset);
            // Get also returns null for a null asset, so the asset can be used without a check
            // below this point.
            if (!texture) {
                FillRect(_renderer, rect, item.color);
                continue;
            }
            // uv from the bottom left; texture rows from the top.
            const float tw = static_cast<float>(asset->width), th = static_cast<float>(asset->height);
            // For a picture of 256 by 128, the uv rectangle (0, 0.5, 0.5, 0.5) gives x 0, y 0,
            // width 128, height 64, its upper left quarter. The size is at least one pixel,
            // however small the part.
            SDL_Rect src{static_cast<int>(item.uvRect.x * tw), static_cast<int>((1.0f - item.uvRect.y - item.uvRect.w) * th),
                         std::max(1, static_cast<int>(item.uvRect.z * tw)), std::max(1, static_cast<int>(item.uvRect.w * th))};
            // Both tints stay on the cached texture, which several widgets may share, so they are
            // set before each copy.
            SDL_SetTextureColorMod(texture, Channel(item.color.r), Channel(item.color.g), Channel(item.color.b));
            SDL_SetTextureAlphaMod(texture, Channel(item.color.a));
            SDL_RenderCopy(_renderer, texture, &src, &rect);
        } else if (item.kind == "label") {
            if (!HasFont() || item.lines.empty() || item.fontSize <= 0) continue;
            // Virtual pixels to screen pixels: the rectangle's width over the widget's.
            auto* widget = item.widget.Get();
            // A rectangle 300 pixels wide for a widget of 200 gives 1.5, so a font size of 20 asks
            // for 30 pixels. Without a widget or a width, the size is used as it is.
            float scale = widget && widget->Width() > 0 ? static_cast<float>(rect.w) / static_cast<float>(widget->Width()) : 1.0f;
            // Never smaller than the readable size, whatever the screen: a text too long for its
            // place at that size runs over it rather than shrinking out of reach.
            int size = std::max(kMinTextPixels, static_cast<int>(std::lround(static_cast<float>(item.fontSize) * scale)));
            // Real glyphs are wider than the toolkit's measure: shrink until the text fits.
            for (int attempt = 0; attempt < 4; ++attempt) {
                TTF_Font* font = _fonts->At(size);
                // The label is then skipped below, where At returns the same remembered null.
                if (!font) break;
                int widest = 0;
                for (const auto& line : item.lines) {
                    // Runs of a line stand side by side, so their widths add up; the widest line
                    // decides.
                    int width = 0;
                    for (const auto& run : line.runs) {
                        int w = 0, h = 0;
                        if (!run.text.empty() && TTF_SizeUTF8(font, run.text.c_str(), &w, &h) == 0) width += w;
                    }
                    widest = std::max(widest, width);
                }
                const int tall = TTF_FontLineSkip(font) * static_cast<int>(item.lines.size());
                float fit = std::min(widest > rect.w ? static_cast<float>(rect.w) / static_cast<float>(widest) : 1.0f,
                                     tall > rect.h ? static_cast<float>(rect.h) / static_cast<float>(tall) : 1.0f);
                if (fit >= 1.0f || size <= kMinTextPixels) break;
                size = std::max(kMinTextPixels, static_cast<int>(std::floor(static_cast<float>(size) * fit)));
            }
            TTF_Font* font = _fonts->At(size);
            if (!font) continue;
            // Horizontal placement: the alignment, or the pivot's side when automatic.
            int align = item.alignment; // 1 left, 2 centre, 3 right
            // With 0 the side comes from the widget's pivot, or the centre if there is no widget.
            // A value of 4 ends as left, whatever the pivot says.
            if (align == 0 || align == 4) {
                align = 2;
                if (widget) {
                    switch (widget->GetPivot()) {
                    case Platform::Pivot::TopLeft: case Platform::Pivot::Left: case Platform::Pivot::BottomLeft: align = 1; break;
                    case Platform::Pivot::TopRight: case Platform::Pivot::Right: case Platform::Pivot::BottomRight: align = 3; break;
                    default: break;
                    }
                }
                if (item.alignment == 4) align = 1;
            }
            const int skip = TTF_FontLineSkip(font);
            const int tall = skip * static_cast<int>(item.lines.size());
            // Each line's rendered runs, and the block they make.
            struct Part {
                // Points into the run cache. This holds while the label is drawn, because entries
                // are evicted in Fonts::EndFrame, after drawing.
                const Fonts::Cached* cached;
                Platform::Color color;
            };
            std::vector<std::pair<std::vector<Part>, int>> lines; // parts, width
            int widest = 0;
            for (const auto& line : item.lines) {
                std::vector<Part> parts;
                int width = 0;
                for (const auto& run : line.runs) {
                    if (run.text.empty()) continue;
                    // A run that cannot be rendered is left out and takes up no width.
                    if (const Fonts::Cached* c = _fonts->Run(_renderer, size, run.text, run.color)) {
                        parts.push_back({c, run.color});
                        width += c->width;
                    }
                }
                widest = std::max(widest, width);
                lines.emplace_back(std::move(parts), width);
            }
            // In a rectangle at x 100 and 200 wide, a line of 80 starts at 100, 220 or 160 for
            // left, right or centre. A centred line of 240 starts at 80 and runs over both sides
            // equally.
            auto left = [&](int width) { return align == 1 ? rect.x : (align == 3 ? rect.x + rect.w - width : rect.x + (rect.w - width) / 2); };
            // The block is centred vertically under every alignment; if it is taller than the
            // rectangle, it runs over at both top and bottom.
            int y = rect.y + (rect.h - tall) / 2;
            // The label's place, widened to a text that runs over it, within the panel's clip.
            const SDL_Rect block{left(widest), y, widest, tall};
            SDL_Rect textClip;
            SDL_UnionRect(&rect, &block, &textClip);
            if (item.clipped) {
                const SDL_Rect panelClip = ToSdl(item.clip, _height);
                SDL_Rect inside;
                // No overlap gives an empty rectangle, and the label is then skipped without being
                // recorded.
                if (!SDL_IntersectRect(&textClip, &panelClip, &inside)) inside = SDL_Rect{0, 0, 0, 0};
                textClip = inside;
            }
            if (textClip.w <= 0 || textClip.h <= 0) continue;
            SDL_RenderSetClipRect(_renderer, &textClip);
            DrawnText drawn;
            drawn.path = item.path;
            drawn.pixelSize = size;
            const SDL_Rect screen{0, 0, _width, _height};
            SDL_Rect shown;
            // Records the part of the text block that is inside both the clip and the screen; if
            // either test finds no overlap, the empty rectangle keeps it out of the list.
            if (!SDL_IntersectRect(&block, &textClip, &shown) || !SDL_IntersectRect(&shown, &screen, &drawn.rect)) drawn.rect = SDL_Rect{0, 0, 0, 0};
            // On a screen 600 high, a top of 530 with height 50 becomes 20.
            drawn.rect.y = _height - drawn.rect.y - drawn.rect.h; // from the bottom, as toolkit points are
            drawn.drawIndex = index;
            for (auto& [parts, width] : lines) {
                int x = left(width);
                for (const Part& part : parts) {
                    // The colour recorded is that of the first rendered run, even if later runs
                    // differ.
                    if (drawn.text.empty()) drawn.color = part.color;
                    drawn.text += part.cached->text;
                    drawn.missingGlyphs += part.cached->missing;
                    SDL_Rect dst{x, y, part.cached->width, part.cached->height};
                    // The cached run is opaque and may be shared by labels of different alpha, so
                    // the alpha is set before each copy.
                    SDL_SetTextureAlphaMod(part.cached->texture, Channel(part.color.a));
                    // With texts switched off the glyphs are not painted, but positions and
                    // records are still worked out.
                    if (_drawTexts) SDL_RenderCopy(_renderer, part.cached->texture, nullptr, &dst);
                    x += part.cached->width;
                }
                drawn.text += "\n";
                y += skip;
            }
            // Takes off the line break after the last line: "a\nb\n" is recorded as "a\nb".
            if (!drawn.text.empty()) drawn.text.pop_back();
            if (drawn.rect.w > 0 && drawn.rect.h > 0) _drawnTexts.push_back(std::move(drawn));
        }
        // Plain widgets ("rect") are containers and draw nothing.
    }
}

namespace {
// Where a sprite is cut from: its picture, the rectangle on it and the borders kept when it is
// stretched (left, bottom, right, top; pixels of the picture).
struct SpriteCut {
    std::shared_ptr<Platform::Texture> picture;
    glm::vec4 rect{0.0f}; // x, y from the picture's top left, width, height
    glm::vec4 border{0.0f};
};

// The sprite of a draw item: a picture of its own, from a board atlas (".atlas") or an interface
// atlas with a picture.
// A sprite that names no atlas is cut from the interface atlas: by its name where the atlas has
// it, else the atlas's button for a button and its frame for the rest.
bool FindSprite(const Platform::DrawItem& item, SpriteCut& cut) {
    // Tries the sources in turn and fills cut on success. On false, DrawSprite gives up and the
    // caller paints a plain or gradient rectangle.
    Platform::Resources* resources = Platform::Resources::Current();
    if (!resources) return false;
    // A picture of its own, drawn whole.
    if (item.atlas.empty() && !item.texture.empty()) {
        auto picture = resources->TryLoad<Platform::Texture>(item.texture);
        if (!picture) return false;
        cut = {picture, glm::vec4(0.0f, 0.0f, static_cast<float>(picture->width), static_cast<float>(picture->height)), glm::vec4(0.0f)};
        return true;
    }
    // The conditional makes a temporary string, which the reference keeps alive to the end of the
    // function.
    const std::string& path = item.atlas.empty() ? std::string(WindowBackend::kInterfaceAtlas) : item.atlas;
    if (auto board = resources->TryLoad<Platform::SpriteAtlas>(path)) {
        auto sprite = board->Find(item.spriteName);
        // Once the path loads as a board atlas its answer is final: an unknown name fails here and
        // does not reach the button or frame below.
        if (!sprite || !sprite->texture) return false;
        cut = {sprite->texture, sprite->rect, glm::vec4(0.0f)};
        return true;
    }
    auto atlas = Platform::Atlas::Load(path);
    if (!atlas || atlas->texture.empty()) return false;
    const Platform::AtlasSprite* sprite = atlas->Find(item.spriteName);
    if (!sprite && item.atlas.empty()) {
        const Platform::Widget* widget = item.widget.Get();
        const bool button = widget && widget->Object().GetComponent<Platform::Button>();
        sprite = atlas->Find(button ? "Button" : "Frame");
    }
    if (!sprite || sprite->width <= 0 || sprite->height <= 0) return false;
    cut.picture = resources->TryLoad<Platform::Texture>(atlas->texture);
    if (!cut.picture) return false;
    cut.rect = glm::vec4(sprite->x, sprite->y, sprite->width, sprite->height);
    cut.border = sprite->border;
    return true;
}
} // namespace

bool WindowBackend::DrawSprite(const Platform::DrawItem& item, const SDL_Rect& rect) {
    SpriteCut cut;
    if (!FindSprite(item, cut)) return false;
    SDL_Texture* texture = _textures->Get(_renderer, cut.picture);
    if (!texture) return false;
    // Borders keep their size in virtual pixels; a rectangle too small for them shares it out.
    const Platform::Widget* widget = item.widget.Get();
    // Screen pixels per virtual pixel, from the widths as for labels, and used for vertical
    // borders too.
    const float scale = widget && widget->Width() > 0 ? static_cast<float>(rect.w) / static_cast<float>(widget->Width()) : 1.0f;
    float left = cut.border.x * scale, bottom = cut.border.y * scale, right = cut.border.z * scale, top = cut.border.w * scale;
    const float w = static_cast<float>(rect.w), h = static_cast<float>(rect.h);
    // Borders of 30 and 30 in a width of 40 are scaled by two thirds to 20 and 20, which leaves
    // the middle column empty instead of letting the sides cross.
    if (left + right > w) {
        const float k = w / (left + right);
        left *= k, right *= k;
    }
    if (top + bottom > h) {
        const float k = h / (top + bottom);
        top *= k, bottom *= k;
    }
    const float tw = static_cast<float>(cut.picture->width), th = static_cast<float>(cut.picture->height);
    const float xs[4] = {static_cast<float>(rect.x), rect.x + left, rect.x + w - right, rect.x + w};
    const float ys[4] = {static_cast<float>(rect.y), rect.y + top, rect.y + h - bottom, rect.y + h};
    // These cuts use the unscaled borders, since they lie on the picture. A sprite at 0, 64 wide
    // with borders of 16 on a picture of 128 gives 0, 0.125, 0.375 and 0.5.
    const float us[4] = {cut.rect.x / tw, (cut.rect.x + cut.border.x) / tw, (cut.rect.x + cut.rect.z - cut.border.z) / tw, (cut.rect.x + cut.rect.z) / tw};
    // Rows run from the top, so the top border (w) comes first and the bottom one (y) is taken off
    // the far edge.
    const float vs[4] = {cut.rect.y / th, (cut.rect.y + cut.border.w) / th, (cut.rect.y + cut.rect.w - cut.border.y) / th, (cut.rect.y + cut.rect.w) / th};
    // The tint, or the gradient from the top edge's colour to the bottom edge's.
    auto colour = [&item, &ys, h](int row) {
        Platform::Color c = item.color;
        if (item.gradient) {
            // Measured by position and not by row number, so the blend stays even across the
            // borders: a height of 100 with borders of 20 gives 0, 0.2, 0.8 and 1.
            const float t = h > 0 ? (ys[row] - ys[0]) / h : 0.0f;
            const Platform::Color& a = item.gradientTop;
            const Platform::Color& b = item.gradientBottom;
            c = Platform::Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
        }
        return SDL_Color{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
    };
    // A grid of four by four points makes nine cells: the corners keep their border size, the
    // edges stretch one way and the middle both ways.
    SDL_Vertex vertices[16];
    for (int row = 0; row < 4; ++row) {
        const SDL_Color c = colour(row);
        for (int col = 0; col < 4; ++col) vertices[row * 4 + col] = SDL_Vertex{{xs[col], ys[row]}, c, {us[col], vs[row]}};
    }
    int indices[54];
    int n = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // The cell's top left vertex. The next row is four further on, so the middle cell (5)
            // uses 5, 6, 10 and 5, 10, 9.
            const int a = row * 4 + col;
            for (int k : {a, a + 1, a + 5, a, a + 5, a + 4}) indices[n++] = k;
        }
    SDL_RenderGeometry(_renderer, texture, vertices, 16, indices, n);
    return true;
}

bool WindowBackend::CaptureFrame() {
    // Four bytes per pixel, 1920000 for 800 by 600.
    _lastFrame.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, _lastFrame.data(), _width * 4) != 0) {
        // An empty buffer means that no frame is held; EndFrame and SaveScreenshot both test for
        // that.
        _lastFrame.clear();
        return false;
    }
    // Kept with the pixels, because the window may have another size by the time they are saved.
    _lastFrameWidth = _width;
    _lastFrameHeight = _height;
    return true;
}

void WindowBackend::EndFrame() {
    // An unchanged frame is not drawn again: an idle window costs little more than the frame's
    // update.
    Platform::DrawList::Build(_items);
    const uint64_t signature = Signature(_items);
    // Draws after a window event, after a change of signature, or when a frame is to be kept and
    // none is held yet.
    if (_redraw || signature != _lastSignature || (_keepLastFrame && _lastFrame.empty())) {
        Draw(_items);
        // Read before presenting, because SDL does not promise the back buffer's contents
        // afterwards.
        if (_keepLastFrame) CaptureFrame();
        SDL_RenderPresent(_renderer);
        // Ages the text runs after drawing has finished with their pointers.
        _fonts->EndFrame();
        _lastSignature = signature;
        _redraw = false;
        ++_presentedFrames;
    }
    // At most 60 frames a second: the rest of the frame is spent waiting, woken early by input.
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - _frameStart) / static_cast<double>(SDL_GetPerformanceFrequency());
    const double rest = 1.0 / 60.0 - spent;
    // After 5 ms of work about 11.67 ms remain, cut to a wait of 11; a rest of 1 ms or less is not
    // waited for. With a null event SDL leaves what it finds in the queue, so the next
    // HandleEvents still gets it.
    if (rest > 0.001) SDL_WaitEventTimeout(nullptr, static_cast<int>(rest * 1000.0));
}

bool WindowBackend::SaveScreenshot(const std::string& path, std::string& error) {
    if (!IsPngName(path)) {
        error = "screenshots are PNG pictures: '" + path + "' does not end in .png";
        return false;
    }
    // A frame already held is used as it is; otherwise the renderer's current pixels are read.
    if (_lastFrame.empty() && !CaptureFrame()) {
        error = std::string("cannot read the window's pixels: ") + SDL_GetError();
        return false;
    }
    // The frame is ARGB in native order (B, G, R, A bytes); PNG wants R, G, B, A.
    std::vector<uint8_t> rgba(_lastFrame.size());
    for (size_t i = 0; i + 3 < _lastFrame.size(); i += 4) {
        // Red and blue change places while green and alpha stay: bytes 10, 20, 30, 255 become 30,
        // 20, 10, 255.
        rgba[i + 0] = _lastFrame[i + 2];
        rgba[i + 1] = _lastFrame[i + 1];
        rgba[i + 2] = _lastFrame[i + 0];
        rgba[i + 3] = _lastFrame[i + 3];
    }
    // The writer returns zero on failure. The size is the captured frame's, not the window's
    // present one.
    if (stbi_write_png(path.c_str(), _lastFrameWidth, _lastFrameHeight, 4, rgba.data(), _lastFrameWidth * 4) != 0) return true;
    error = "cannot write " + path;
    return false;
}

} // namespace App
