#pragma once
// What a frame draws, handed to a backend: the visible renderers in drawing order. The headless
// recording backend keeps the last frame for tests and the headless script; a window backend
// draws the same list.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/physics/Geometry.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace Platform {

class Camera;
class Runtime;

struct RenderItem {
    Ref<Renderer> renderer;
    std::string objectPath;   // hierarchy path of the renderer's object
    std::string rendererType; // full type name
    int sortingLayer = 0;     // index in SortingLayers
    std::string sortingLayerName;
    int sortingOrder = 0;
    Bounds bounds;            // world
    Color color;
    std::string sprite;       // sprite name, when a sprite renderer has one
    std::string material;     // material name, when there is one
    // What is drawn: a world quad (bottom left, top left, top right, bottom right), its picture
    // (none: a plain quad) and the picture's rectangle, normalised from the top left, in the
    // final colour (tint, material colour and fades).
    bool drawn = false; // false: the renderer has nothing to draw (a sprite renderer without a sprite)
    std::array<glm::vec3, 4> quad{};
    std::shared_ptr<Texture> texture;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    Color drawColor;
};

struct RenderFrame {
    int64_t frame = 0;
    Ref<Camera> camera;       // the main camera of the frame, if any
    std::vector<RenderItem> items;
};

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    virtual void DrawFrame(const RenderFrame& frame) = 0;
    // Whether the render phase collects a frame for it; a backend that draws nothing by itself
    // (headless) has its frames built on demand instead.
    virtual bool WantsFrames() const { return true; }
};

class RecordingRenderBackend : public IRenderBackend {
public:
    // `everyFrame` false: the render phase builds nothing; frames come only through Record.
    explicit RecordingRenderBackend(bool everyFrame = true) : _everyFrame(everyFrame) {}
    void DrawFrame(const RenderFrame& frame) override;
    bool WantsFrames() const override { return _everyFrame; }
    const RenderFrame& LastFrame() const { return _last; }
    int64_t FramesDrawn() const { return _frames; }
    // Object paths of the last frame's items, in drawing order.
    std::vector<std::string> LastPaths() const;

private:
    RenderFrame _last;
    int64_t _frames = 0;
    bool _everyFrame = true;
};

// Collects the frame's draw list in the runtime's render phase and hands it to a backend.
// Drawing order: sorting layer, then order in the layer, then farther from the main camera first,
// then hierarchy order. Renderers outside the main camera's culling mask are left out.
class RenderService {
public:
    // Registers the picture, atlas, material and animation loaders on the runtime's resources
    // and the render hook. Destroy the service before its runtime.
    RenderService(Runtime& runtime, std::shared_ptr<IRenderBackend> backend);
    ~RenderService();
    RenderService(const RenderService&) = delete;
    RenderService& operator=(const RenderService&) = delete;

    static RenderService* Current();
    IRenderBackend& Backend() { return *_backend; }
    // The list a frame would draw now.
    RenderFrame Collect() const;
    // Collects into `frame`, reusing its storage (a frame loop's list).
    void CollectInto(RenderFrame& frame) const;

private:
    Runtime* _runtime;
    std::shared_ptr<IRenderBackend> _backend;
    RenderFrame _frame;
    int _hook = 0;
    RenderService* _previous = nullptr;
};

// The asset loaders of this module (also done by RenderService).
void RegisterRenderLoaders(Resources& resources);
// Registers the camera, renderer, animator and particle component types. Idempotent.
void RegisterRenderTypes();

} // namespace Platform
