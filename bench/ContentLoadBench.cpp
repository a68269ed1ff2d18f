// Loading the bundled content database, beside reading and parsing the same files with the JSON
// library alone: the loader's own cost is the gap between the two.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/KX_ContentLoader.h"
#include "platform/assets/resources/Resources.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Json.h"
#include "platform/world/Runtime.h"

namespace {

using namespace QRN::KX;

std::filesystem::path AssetsRoot() {
    for (auto dir = std::filesystem::current_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "assets" / "Resources" / "Database")) return dir / "assets";
        if (dir == dir.parent_path()) break;
    }
    return "assets";
}

struct ContentBench {
    std::unique_ptr<Platform::Runtime> runtime;
    std::vector<std::filesystem::path> files; // the root file and every file it lists

    ContentBench() {
        Platform::Runtime::Options options;
        options.assetsRoot = AssetsRoot();
        options.persistentDataPath = std::filesystem::temp_directory_path() / "kx-bench-content";
        options.seed = 1;
        runtime = std::make_unique<Platform::Runtime>(options);
        const auto resources = options.assetsRoot / "Resources";
        files.push_back(resources / (std::string(KX_ContentLoader::kDatabasePath) + ".json"));
        auto text = Platform::FileSystem::ReadText(files.front());
        auto root = text ? Platform::ParseJson(*text) : std::nullopt;
        if (root && root->contains("files"))
            for (const auto& f : (*root)["files"]) files.push_back(resources / (f.get<std::string>() + ".json"));
    }
};

ContentBench& Bench() {
    static ContentBench bench;
    return bench;
}

void LoadOnce() {
    auto db = KX_ContentLoader::Load(Bench().runtime->GetResources(), KX_ContentLoader::kDatabasePath);
    benchmark::DoNotOptimize(db.get());
}

void BareParseOnce() {
    for (const auto& file : Bench().files) {
        auto text = Platform::FileSystem::ReadText(file);
        auto json = Platform::Json::parse(*text);
        benchmark::DoNotOptimize(json.size());
    }
}

void BM_ContentLoad(benchmark::State& state) {
    for (auto _ : state) LoadOnce();
}
BENCHMARK(BM_ContentLoad)->Unit(benchmark::kMicrosecond);

void BM_ContentBareParse(benchmark::State& state) {
    for (auto _ : state) BareParseOnce();
    state.counters["files"] = static_cast<double>(Bench().files.size());
}
BENCHMARK(BM_ContentBareParse)->Unit(benchmark::kMicrosecond);

// The two side by side in each iteration, in turns first, so that both see the same load of a
// shared machine: "ratio" is the load's time over the bare parse's. The time shown is the pair's.
void BM_ContentLoadOverBareParse(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Clock::duration load{}, bare{};
    bool loadFirst = true;
    auto timed = [](void (*run)(), Clock::duration& total) {
        const auto start = Clock::now();
        run();
        total += Clock::now() - start;
    };
    for (auto _ : state) {
        if (loadFirst) timed(LoadOnce, load);
        timed(BareParseOnce, bare);
        if (!loadFirst) timed(LoadOnce, load);
        loadFirst = !loadFirst;
    }
    state.counters["ratio"] = bare.count() ? static_cast<double>(load.count()) / static_cast<double>(bare.count()) : 0.0;
}
BENCHMARK(BM_ContentLoadOverBareParse)->Unit(benchmark::kMicrosecond);

} // namespace
