/*
 * Turns the scene's renderers into a sorted draw list and hands it to a backend during the render
 * phase. The service's hook calls CollectInto, which filters by visibility and camera mask, fills
 * one item per renderer and sorts; Collect runs the same steps on demand into a fresh frame.
 * Services chain through s_current, so destroying the newest brings back the one before it.
 */
#include "platform/render/RenderBackend.h"

#include <algorithm>

#include "platform/assets/resources/AssetCodec.h"
#include "platform/assets/resources/Resources.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "platform/world/Runtime.h"

namespace Platform {

void RecordingRenderBackend::DrawFrame(const RenderFrame& frame) {
    _last = frame;
    ++_frames;
}

std::vector<std::string> RecordingRenderBackend::LastPaths() const {
    std::vector<std::string> out;
    for (const auto& item : _last.items) out.push_back(item.objectPath);
    return out;
}

namespace {
RenderService* s_current = nullptr;
}

RenderService::RenderService(Runtime& runtime, std::shared_ptr<IRenderBackend> backend)
    : _runtime(&runtime), _backend(backend ? std::move(backend) : std::make_shared<RecordingRenderBackend>()) {
    RegisterRenderLoaders(runtime.GetResources());
    // The hook captures this, so it must be removed before the service goes away. One frame object
    // is reused for every call.
    _hook = runtime.AddPhaseHook(FramePhase::Render, [this] {
        if (!_backend->WantsFrames()) return;
        CollectInto(_frame);
        _backend->DrawFrame(_frame);
    });
    _previous = s_current;
    s_current = this;
}

RenderService::~RenderService() {
    // Only the pointers are compared first, so a runtime that is no longer current is not
    // dereferenced here.
    if (Runtime::Current() == _runtime) _runtime->RemovePhaseHook(_hook);
    if (s_current == this) s_current = _previous;
}

RenderService* RenderService::Current() { return s_current; }

RenderFrame RenderService::Collect() const {
    RenderFrame frame;
    CollectInto(frame);
    return frame;
}

void RenderService::CollectInto(RenderFrame& frame) const {
    frame.frame = Time::FrameCount();
    Camera* camera = Camera::Main();
    frame.camera.Reset(camera);
    struct Entry {
        int layer;
        int order;
        float distance;
        size_t index;
    };
    // Scratch lists, one pair per thread, keep their capacity between frames. Sorting moves the
    // small entries while the heavy items stay put in made.
    thread_local std::vector<Entry> entries;
    thread_local std::vector<RenderItem> made;
    entries.clear();
    made.clear();
    const glm::mat4 toCamera = camera ? camera->WorldToCameraMatrix() : glm::mat4(1.0f);
    for (Renderer* r : _runtime->FindObjectsOfType<Renderer>()) {
        if (!r->IsVisible()) continue;
        const int layer = r->Object().Layer();
        // A layer outside 0 to 31 gets no bit, so any camera drops it; layer 3 tests bit value 8.
        // Without a camera nothing is filtered by layer.
        if (camera && (camera->CullingMask() & (layer >= 0 && layer < 32 ? (1 << layer) : 0)) == 0) continue;
        RenderItem item;
        item.renderer.Reset(r);
        item.objectPath = r->Object().FullPath();
        item.rendererType = r->TypeName();
        item.sortingLayer = r->SortingLayerIndex();
        item.sortingLayerName = r->SortingLayerName();
        item.sortingOrder = r->SortingOrder();
        item.bounds = r->WorldBounds();
        item.color = r->GetColor();
        item.drawColor = r->DrawColor();
        if (auto* s = dynamic_cast<SpriteRenderer*>(r); s && s->GetSprite()) item.sprite = s->GetSprite()->name;
        if (r->SharedMaterial()) item.material = r->SharedMaterial()->name;
        Renderer::Quad quad;
        if (r->DrawQuad(quad)) {
            item.drawn = true;
            item.quad = quad.corners;
            item.texture = std::move(quad.texture);
            item.uv = quad.uv;
        } else {
            // The item stays in the list with drawn false, its quad shrunk to a single point.
            item.quad = {item.bounds.center, item.bounds.center, item.bounds.center, item.bounds.center};
        }
        // Depth is the centre's z in camera space, not the straight-line distance. Without a
        // camera every depth is 0 and the index decides.
        const float distance = camera ? glm::vec3(toCamera * glm::vec4(item.bounds.center, 1.0f)).z : 0.0f;
        entries.push_back({item.sortingLayer, item.sortingOrder, distance, made.size()});
        made.push_back(std::move(item));
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance > b.distance;
        // std::sort is not stable, so the collection index settles full ties and keeps the order
        // the same from frame to frame.
        return a.index < b.index;
    });
    frame.items.clear();
    frame.items.reserve(entries.size());
    for (const Entry& e : entries) frame.items.push_back(std::move(made[e.index]));
}

void RegisterRenderLoaders(Resources& resources) {
    RegisterTextureLoaders(resources);
    RegisterMaterialLoader(resources);
    RegisterAnimationLoader(resources);
}

void RegisterRenderTypes() { RegisterTypes<Camera, SpriteRenderer, MeshRenderer, Animator, ParticleSystem>(); }

} // namespace Platform
