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
    _hook = runtime.AddPhaseHook(FramePhase::Render, [this] { _backend->DrawFrame(Collect()); });
    _previous = s_current;
    s_current = this;
}

RenderService::~RenderService() {
    if (Runtime::Current() == _runtime) _runtime->RemovePhaseHook(_hook);
    if (s_current == this) s_current = _previous;
}

RenderService* RenderService::Current() { return s_current; }

RenderFrame RenderService::Collect() const {
    RenderFrame frame;
    frame.frame = Time::FrameCount();
    Camera* camera = Camera::Main();
    frame.camera.Reset(camera);
    struct Entry {
        RenderItem item;
        float distance;
        size_t index;
    };
    std::vector<Entry> entries;
    size_t index = 0;
    for (Renderer* r : _runtime->FindObjectsOfType<Renderer>()) {
        if (!r->IsVisible()) continue;
        if (camera && (camera->CullingMask() & (r->Object().Layer() >= 0 && r->Object().Layer() < 32 ? (1 << r->Object().Layer()) : 0)) == 0)
            continue;
        Entry e;
        e.item.renderer.Reset(r);
        e.item.objectPath = r->Object().FullPath();
        e.item.rendererType = r->TypeName();
        e.item.sortingLayer = r->SortingLayerIndex();
        e.item.sortingLayerName = r->SortingLayerName();
        e.item.sortingOrder = r->SortingOrder();
        e.item.bounds = r->WorldBounds();
        e.item.color = r->GetColor();
        if (auto* s = dynamic_cast<SpriteRenderer*>(r); s && s->GetSprite()) e.item.sprite = s->GetSprite()->name;
        if (r->SharedMaterial()) e.item.material = r->SharedMaterial()->name;
        e.distance = camera ? glm::vec3(camera->WorldToCameraMatrix() * glm::vec4(e.item.bounds.center, 1.0f)).z : 0.0f;
        e.index = index++;
        entries.push_back(std::move(e));
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.item.sortingLayer != b.item.sortingLayer) return a.item.sortingLayer < b.item.sortingLayer;
        if (a.item.sortingOrder != b.item.sortingOrder) return a.item.sortingOrder < b.item.sortingOrder;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.index < b.index;
    });
    frame.items.reserve(entries.size());
    for (auto& e : entries) frame.items.push_back(std::move(e.item));
    return frame;
}

void RegisterRenderLoaders(Resources& resources) {
    RegisterTextureLoaders(resources);
    RegisterMaterialLoader(resources);
    RegisterAnimationLoader(resources);
}

void RegisterRenderTypes() { RegisterTypes<Camera, SpriteRenderer, MeshRenderer, Animator, ParticleSystem>(); }

} // namespace Platform
