// An idle frame of an interface: a root, its camera and a few hundred labels on screen, with the
// board renderer collecting each frame as the app's does; with and without the draw list that a
// window builds every frame.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "platform/render/RenderBackend.h"
#include "platform/system/Application.h"
#include "platform/world/Runtime.h"
#include "platform/widgets/DrawList.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/InterfaceRoot.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/WidgetTypes.h"

namespace {

struct Interface {
    explicit Interface(int labels) : rt(Bench::RuntimeOptions("kx-bench-interface")), render(rt, nullptr) {
        Platform::RegisterWidgetTypes();
        Platform::Device::SetScreenSize(1920, 1080);
        auto* root = Platform::SceneObject::Create("UI Root");
        root->AddComponent<Platform::InterfaceRoot>();
        Platform::SceneObject::Create("Camera", root)->AddComponent<Platform::InterfaceCamera>();
        for (int i = 0; i < labels; ++i) {
            auto* o = Platform::SceneObject::Create("Label" + std::to_string(i), root);
            o->GetTransform().SetLocalPosition({static_cast<float>(i % 20) * 90.0f - 900.0f, static_cast<float>(i / 20) * 60.0f - 500.0f, 0});
            o->AddComponent<Platform::Label>()->SetText("Label " + std::to_string(i));
        }
        rt.StepFrames(2);
    }
    Platform::Runtime rt;
    Platform::RenderService render;
};

void BM_IdleInterfaceFrame(benchmark::State& state) {
    Interface ui(static_cast<int>(state.range(0)));
    for (auto _ : state) ui.rt.Step();
}
BENCHMARK(BM_IdleInterfaceFrame)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_IdleInterfaceFrameDrawn(benchmark::State& state) {
    Interface ui(static_cast<int>(state.range(0)));
    size_t items = 0;
    const int hook = ui.rt.AddPhaseHook(Platform::FramePhase::Render, [&] { items = Platform::DrawList::Build().size(); });
    for (auto _ : state) ui.rt.Step();
    ui.rt.RemovePhaseHook(hook);
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_IdleInterfaceFrameDrawn)->Arg(300)->Unit(benchmark::kMicrosecond);

// The draw list alone, built into one list kept between frames as the window does.
void BM_InterfaceDrawList(benchmark::State& state) {
    Interface ui(static_cast<int>(state.range(0)));
    std::vector<Platform::DrawItem> items;
    for (auto _ : state) {
        Platform::DrawList::Build(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_InterfaceDrawList)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
