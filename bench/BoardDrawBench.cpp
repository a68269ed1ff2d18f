// The board's draw list per frame: a full mission board (twelve tiles revealed, 40 token nodes,
// 12 enemy groups of three figures) under the interface's HUD of 300 labels, as the window's render
// phase collects it, and the interface's draw list beside it.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/object/Layers.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/system/Application.h"
#include "platform/widgets/DrawList.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/InterfaceRoot.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/WidgetTypes.h"
#include "platform/world/Runtime.h"

namespace {

// A backend that collects every frame and keeps nothing, as a window's does.
class CountingBackend : public Platform::IRenderBackend {
public:
    void DrawFrame(const Platform::RenderFrame& frame) override { items = frame.items.size(); }
    size_t items = 0;
};

struct Board {
    Board() : rt(MakeOptions()), backend(std::make_shared<CountingBackend>()), render(rt, backend) {
        Platform::RegisterWidgetTypes();
        Platform::RegisterRenderTypes();
        Platform::Device::SetScreenSize(1920, 1080);
        Platform::SortingLayers::SetLayers({"Background", "Default", "Enemies"});
        auto* camera = Platform::SceneObject::Create("Main Camera")->AddComponent<Platform::Camera>();
        camera->GetTransform().SetPosition({15, 10, -40});
        Platform::Camera::SetMain(camera);
        // One shared atlas picture for the tokens, one picture a tile.
        auto sheet = std::make_shared<Platform::Texture>();
        sheet->width = 512;
        sheet->height = 320;
        sheet->pixels.assign(512u * 320u * 4u, 255);
        auto token = std::make_shared<Platform::Sprite>();
        token->texture = sheet;
        token->rect = {0, 0, 64, 64};
        token->pixelsPerUnit = 32;
        auto* board = Platform::SceneObject::Create("Board");
        for (int t = 0; t < 12; ++t) {
            auto* o = Platform::SceneObject::Create("Tile" + std::to_string(t), board);
            o->GetTransform().SetPosition({static_cast<float>(t % 4) * 10.0f, static_cast<float>(t / 4) * 10.0f, 0});
            auto* mesh = o->AddComponent<Platform::MeshRenderer>();
            mesh->boundsSize = {10, 10, 0.1f};
            mesh->texture = std::make_shared<Platform::Texture>(*sheet);
        }
        for (int n = 0; n < 40; ++n) {
            auto* o = Platform::SceneObject::Create("Node" + std::to_string(n), board);
            o->GetTransform().SetPosition({static_cast<float>(n % 8) * 5.0f, static_cast<float>(n / 8) * 6.0f, -0.1f});
            o->AddComponent<Platform::SpriteRenderer>()->SetSprite(token);
        }
        for (int g = 0; g < 12; ++g) {
            auto* group = Platform::SceneObject::Create("Group" + std::to_string(g), board);
            for (int f = 0; f < 3; ++f) {
                auto* o = Platform::SceneObject::Create("Figure" + std::to_string(f), group);
                o->GetTransform().SetPosition({static_cast<float>(g) * 3.0f + static_cast<float>(f), 25.0f, -0.2f});
                auto* r = o->AddComponent<Platform::SpriteRenderer>();
                r->SetSprite(token);
                r->SetSortingLayerName("Enemies");
            }
        }
        auto* root = Platform::SceneObject::Create("UI Root");
        root->AddComponent<Platform::InterfaceRoot>();
        Platform::SceneObject::Create("Camera", root)->AddComponent<Platform::InterfaceCamera>();
        for (int i = 0; i < 300; ++i) {
            auto* o = Platform::SceneObject::Create("Label" + std::to_string(i), root);
            o->GetTransform().SetLocalPosition({static_cast<float>(i % 20) * 90.0f - 900.0f, static_cast<float>(i / 20) * 60.0f - 500.0f, 0});
            o->AddComponent<Platform::Label>()->SetText("Label " + std::to_string(i));
        }
        rt.StepFrames(2);
    }
    ~Board() { Platform::Camera::SetMain(nullptr); }
    static Platform::Runtime::Options MakeOptions() {
        Platform::Runtime::Options options;
        options.persistentDataPath = std::filesystem::temp_directory_path() / "kx-bench-board";
        options.seed = 1;
        return options;
    }
    Platform::Runtime rt;
    std::shared_ptr<CountingBackend> backend;
    Platform::RenderService render;
};

// The board's list alone, as the render phase builds it.
void BM_BoardDrawList(benchmark::State& state) {
    Board b;
    Platform::RenderFrame frame;
    for (auto _ : state) {
        b.render.CollectInto(frame);
        benchmark::DoNotOptimize(frame.items.data());
    }
    state.counters["items"] = static_cast<double>(frame.items.size());
}
BENCHMARK(BM_BoardDrawList)->Unit(benchmark::kMicrosecond);

// The interface's list of the HUD's 300 labels alone.
void BM_HudDrawList(benchmark::State& state) {
    Board b;
    size_t items = 0;
    for (auto _ : state) items = Platform::DrawList::Build().size();
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_HudDrawList)->Unit(benchmark::kMicrosecond);

// A whole frame of the board and the HUD: the update, the board's list in the render phase and
// the interface's list a window builds after it (drawing into the window is not measured here).
void BM_BoardFrame(benchmark::State& state) {
    Board b;
    size_t items = 0;
    const int hook = b.rt.AddPhaseHook(Platform::FramePhase::Render, [&] { items = Platform::DrawList::Build().size(); });
    for (auto _ : state) b.rt.Step();
    b.rt.RemovePhaseHook(hook);
    state.counters["board"] = static_cast<double>(b.backend->items);
    state.counters["interface"] = static_cast<double>(items);
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMicrosecond);

} // namespace
