// Submitting the interface's draw list to SDL's renderer: 300 labels in a 1920x1080 window on the
// offscreen video driver (SDL's software renderer), as a window's frame draws them. The list is
// built once; only the drawing into the renderer is measured (no present, no wait).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BenchSupport.h"
#include "app/devices/WindowBackend.h"
#include "platform/render/RenderBackend.h"
#include "platform/system/Application.h"
#include "platform/widgets/DrawList.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/InterfaceRoot.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/WidgetTypes.h"
#include "platform/world/Runtime.h"

namespace {

void BM_WindowSubmitInterface(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Platform::Runtime rt(Bench::RuntimeOptions("kx-bench-submit"));
    std::string error;
    auto window = App::WindowBackend::Open({1920, 1080, "bench", true}, error);
    if (!window) {
        state.SkipWithError(("no offscreen window: " + error).c_str());
        return;
    }
    Platform::RenderService render(rt, window->RenderBackend());
    Platform::RegisterWidgetTypes();
    auto* root = Platform::SceneObject::Create("UI Root");
    root->AddComponent<Platform::InterfaceRoot>();
    Platform::SceneObject::Create("Camera", root)->AddComponent<Platform::InterfaceCamera>();
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
        auto* o = Platform::SceneObject::Create("Label" + std::to_string(i), root);
        o->GetTransform().SetLocalPosition({static_cast<float>(i % 20) * 90.0f - 900.0f, static_cast<float>(i / 20) * 60.0f - 500.0f, 0});
        o->AddComponent<Platform::Label>()->SetText("Label " + std::to_string(i));
    }
    window->BeginFrame();
    rt.StepFrames(2);
    const std::vector<Platform::DrawItem> items = Platform::DrawList::Build();
    window->Draw(items); // the texts' pictures are made on the first draw
    for (auto _ : state) window->Draw(items);
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_WindowSubmitInterface)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
