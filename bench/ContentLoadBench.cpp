// Loading the bundled content database, beside reading and parsing the same files with the JSON
// library alone: the loader's own cost is the gap between the two.

#include <benchmark/benchmark.h>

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

void BM_ContentLoad(benchmark::State& state) {
    auto& resources = Bench().runtime->GetResources();
    for (auto _ : state) {
        auto db = KX_ContentLoader::Load(resources, KX_ContentLoader::kDatabasePath);
        benchmark::DoNotOptimize(db.get());
    }
}
BENCHMARK(BM_ContentLoad)->Unit(benchmark::kMicrosecond);

void BM_ContentBareParse(benchmark::State& state) {
    const auto& files = Bench().files;
    for (auto _ : state) {
        for (const auto& file : files) {
            auto text = Platform::FileSystem::ReadText(file);
            auto json = Platform::Json::parse(*text);
            benchmark::DoNotOptimize(json.size());
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_ContentBareParse)->Unit(benchmark::kMicrosecond);

} // namespace
