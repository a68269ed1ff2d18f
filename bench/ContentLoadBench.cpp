// Loading the bundled content database, beside reading and parsing the same files with the JSON
// library alone: the loader's own cost is the gap between the two.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentKinds.h"
#include "content/KX_ContentLoader.h"
#include "content/KX_Database.h"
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

// A record's key in copy `copy` of the content: ids move by a million, texts get a suffix.
void ShiftKey(Platform::Json& key, int copy) {
    if (copy == 0) return;
    if (key.is_number_integer()) key = key.get<long long>() + copy * 1000000LL;
    else if (key.is_string()) key = key.get<std::string>() + "_" + std::to_string(copy);
}

// References ("Kind:key") of copy `copy` point into the same copy, so every copy is reached as the
// bundled content is.
void ShiftReferences(Platform::Json& value, int copy) {
    if (copy == 0) return;
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        const size_t colon = text.find(':');
        if (colon == std::string::npos) return;
        const std::string kind = text.substr(0, colon), key = text.substr(colon + 1);
        bool known = false;
        for (const char* k : kContentKindNames) known = known || kind == k;
        if (!known || key.empty()) return;
        const bool numeric = key.find_first_not_of("0123456789") == std::string::npos;
        value = kind + ":" + (numeric ? std::to_string(std::stoll(key) + copy * 1000000LL) : key + "_" + std::to_string(copy));
    } else if (value.is_array() || value.is_object()) {
        for (auto& item : value) ShiftReferences(item, copy);
    }
}

// The bundled content, or a copy with every record repeated `scale` times under new keys, each copy
// referring within itself and listed by the root like the original, written to a folder of its own.
std::filesystem::path ScaledAssets(int scale) {
    if (scale == 1) return AssetsRoot();
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("kx-bench-content-x" + std::to_string(scale));
    const fs::path from = AssetsRoot() / "Resources" / "Database";
    const fs::path to = root / "Resources" / "Database";
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        auto text = Platform::FileSystem::ReadText(entry.path());
        auto json = text ? Platform::ParseJson(*text) : std::nullopt;
        if (!json) continue;
        for (auto& [name, value] : json->items()) {
            if (name == "kind" || name == "files" || !value.is_array()) continue;
            Platform::Json copies = Platform::Json::array();
            for (int copy = 0; copy < scale; ++copy)
                for (Platform::Json item : value) {
                    ShiftReferences(item, copy);
                    if (name == "records" && item.is_object())
                        for (const char* key : {"id", "code", "name"})
                            if (auto it = item.find(key); it != item.end()) {
                                ShiftKey(*it, copy);
                                break;
                            }
                    copies.push_back(std::move(item));
                }
            value = std::move(copies);
        }
        (void)Platform::FileSystem::WriteText(to / entry.path().filename(), json->dump(1));
    }
    return root;
}

struct ContentBench {
    std::unique_ptr<Platform::Runtime> runtime;
    std::vector<std::filesystem::path> files; // the root file and every file it lists

    explicit ContentBench(int scale) {
        Platform::Runtime::Options options;
        options.assetsRoot = ScaledAssets(scale);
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

// One at a time: a bench's runtime is the current one while it is used.
ContentBench& Bench(int scale = 1) {
    static std::unique_ptr<ContentBench> bench;
    static int made = 0;
    if (!bench || made != scale) {
        bench.reset();
        bench = std::make_unique<ContentBench>(scale);
        made = scale;
    }
    return *bench;
}

size_t LoadOnce(int scale = 1) {
    auto db = KX_ContentLoader::Load(Bench(scale).runtime->GetResources(), KX_ContentLoader::kDatabasePath);
    benchmark::DoNotOptimize(db.get());
    size_t records = 0;
    if (db)
        for (const char* kind : kContentKindNames) records += db->Count(kind);
    return records;
}

void BareParseOnce(int scale = 1) {
    for (const auto& file : Bench(scale).files) {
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
// The argument repeats every record that many times: the ratio stays flat when the load's cost
// per record does ("us_per_record" is the load's time over its records).
void BM_ContentLoadOverBareParse(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int scale = static_cast<int>(state.range(0));
    Clock::duration load{}, bare{};
    size_t records = 0;
    bool loadFirst = true;
    const auto timedLoad = [&] {
        const auto start = Clock::now();
        records = LoadOnce(scale);
        load += Clock::now() - start;
    };
    for (auto _ : state) {
        if (loadFirst) timedLoad();
        const auto start = Clock::now();
        BareParseOnce(scale);
        bare += Clock::now() - start;
        if (!loadFirst) timedLoad();
        loadFirst = !loadFirst;
    }
    state.counters["ratio"] = bare.count() ? static_cast<double>(load.count()) / static_cast<double>(bare.count()) : 0.0;
    state.counters["records"] = static_cast<double>(records);
    state.counters["us_per_record"] = records ? std::chrono::duration<double, std::micro>(load).count() /
                                                    static_cast<double>(state.iterations()) / static_cast<double>(records)
                                              : 0.0;
}
BENCHMARK(BM_ContentLoadOverBareParse)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
