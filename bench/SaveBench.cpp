// Saving and loading a full mid-mission game, beside writing and syncing the same bytes raw and
// parsing the same text with the JSON library alone.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "content/KX_ContentLoader.h"
#include "content/KX_PerilSerializer.h"
#include "content/KX_GameData.h"
#include "content/KX_SaveLoader.h"
#include "content/KX_UserCollectionManager.h"
#include "engine/KX_Ally.h"
#include "engine/KX_EnemySpawnPoint.h"
#include "engine/KX_Player.h"
#include "engine/KX_Survivor.h"
#include "framework/MapTile.h"
#include "framework/MapTileManager.h"
#include "framework/Node.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/render/Renderer.h"
#include "platform/fsm/FsmVariables.h"
#include "platform/system/FileSystem.h"
#include "platform/system/FileWriteQueue.h"
#include "platform/world/Runtime.h"

namespace {

using namespace QRN::KX;
using namespace QRN::Common;

std::filesystem::path AssetsRoot() {
    for (auto dir = std::filesystem::current_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "assets" / "Resources" / "Database")) return dir / "assets";
        if (dir == dir.parent_path()) break;
    }
    return "assets";
}

// A runtime with the bundled content and a four-hero game in round 6 of a mission: a board of
// 60 tiles, 40 nodes and 30 machines, 12 enemy groups, 4 perils, allies, survivors and items.
struct SavedGameBench {
    std::unique_ptr<Platform::Runtime> runtime;
    std::shared_ptr<KX_Database> db;

    SavedGameBench() {
        Platform::Runtime::Options options;
        options.assetsRoot = AssetsRoot();
        options.persistentDataPath = std::filesystem::temp_directory_path() / "kx-bench-saves";
        options.seed = 1;
        runtime = std::make_unique<Platform::Runtime>(options);
        auto& g = Platform::FsmVariables::Globals();
        g.Clear();
        for (int i = 0; i < 40; ++i) g.Add<Platform::FsmVarInt>("Int" + std::to_string(i), i);
        for (const char* name : {"Peril", "PartyGold", "PlayerCount", "Campaign/DayCounter", "Fame", "MedpackCount", "Round",
                                 "ExtraActivationIndex", "Campaign/MinWeaponValue", "Campaign/MaxWeaponValue",
                                 "Campaign/ItemFameThreshold", "Campaign/MaxSkillLevel", "MissionFame",
                                 "Campaign/ItemCurrencyBalance", "Raid/ObjectivesBase", "Raid/ObjectivesBonus", "Raid/Enemies",
                                 "Raid/Penalties"})
            g.Add<Platform::FsmVarInt>(name, 1);
        for (const char* name : {"IsTutorial", "MinorPerilTriggered", "MajorPerilTriggered", "DeadlyPerilTriggered", "Campaign/HasPendingSkills"})
            g.Add<Platform::FsmVarBool>(name, false);
        g.Add<Platform::FsmVarString>("PartyName", "Bench party");
        for (const char* name : {"Attrition", "Campaign/Threat", "Threat"}) g.Add<Platform::FsmVarFloat>(name, 0.25f);
        db = KX_ContentLoader::Load(runtime->GetResources(), "Database/Database", nullptr);
        KX_UserCollectionManager::Initialize(db.get());
        Platform::SceneObject::Create("Boot")->AddComponent<KX_GameData>();

        auto game = std::make_shared<SerializedGame>();
        game->Campaign = KX_UserCollectionManager::GetCampaign("CAM_1", true);
        game->Players.emplace();
        for (int i = 1; i <= 4; ++i) {
            auto player = std::make_shared<KX_Player>(KX_UserCollectionManager::GetHero(i, false));
            player->EquippedSkills = std::vector<int>{i * 100 + 1, i * 100 + 2, i * 100 + 3};
            game->Players->push_back(player);
        }
        game->Items = std::vector<KX_InventoryItemModel*>{KX_UserCollectionManager::GetItem(8, false), KX_UserCollectionManager::GetItem(12, false)};
        KX_GameData::GlobalVariables()->ResetAll(4);
        KX_GameData::Initialize(game, 0);
        for (int id : {1, 2, 3}) KX_GameData::AddAllyToAssets(std::make_shared<KX_Ally>(KX_UserCollectionManager::GetAlly(id, false), 0, 0, false));
        KX_GameData::AddAllyToMission(std::make_shared<KX_Ally>(KX_UserCollectionManager::GetAlly(1, false), 0, 0, false));
        KX_GameData::Survivors()->push_back(std::make_shared<KX_Survivor>(KX_UserCollectionManager::GetSurvivor(7001, false), true));
        game->CurrentQuest = KX_UserCollectionManager::GetMission(3001, false);

        BuildBoard();
        // The groups stand in the record until the mission's own objects save them.
        auto mission = std::make_shared<SerializedMission>();
        for (int i = 0; i < 12; ++i) {
            auto group = std::make_shared<SerializedEnemyGroup>();
            group->Id = i + 1;
            group->EstimatedThreat = 2.5f + static_cast<float>(i);
            group->SpawnPointPath = "Mission/Board/Spawns/Spawn" + std::to_string(i);
            group->GroupColor = Platform::Color(1.0f, 0.1f, 0.1f, 1.0f);
            mission->EnemiesInPlay.push_back(group);
        }
        KX_GameData::Game()->Mission->Load(mission, false);
        KX_LevelLoader::SetCurrentScene(Scene::Game);
        KX_GameData::Save(true, false, true);
    }
    // The mission's board as live objects registered with the mission's registry: 60 tiles (a
    // third hidden), 40 nodes shown at their places, 30 machines of 13 variables each, 12 spawn points
    // and 4 perils.
    void BuildBoard() {
        using Platform::SceneObject;
        SceneObject::Create("Tiles")->AddComponent<MapTileManager>();
        SceneObject* root = SceneObject::Create("Mission");
        SceneObject* board = SceneObject::Create("Board", root);
        SceneObject* tiles = SceneObject::Create("Tiles", board);
        for (int i = 0; i < 60; ++i) {
            SceneObject* o = SceneObject::Create("Tile" + std::to_string(i), tiles);
            o->AddComponent<Platform::MeshRenderer>()->boundsSize = glm::vec3(2.0f, 2.0f, 0.0f);
            auto* tile = o->AddComponent<MapTile>();
            o->AddComponent<TileSerializer>();
            if (i % 3 != 0) tile->Reveal(false);
        }
        SceneObject* nodes = SceneObject::Create("Nodes", board);
        for (int i = 0; i < 40; ++i) {
            SceneObject* o = SceneObject::Create("Node" + std::to_string(i), nodes);
            o->GetTransform().SetPosition({1.25f * static_cast<float>(i), -0.5f * static_cast<float>(i), 0.0f});
            o->AddComponent<Platform::SpriteRenderer>()->SetColor(Platform::Color(0.2f, 0.4f, 0.6f, 1.0f));
            auto* node = o->AddComponent<Node>();
            o->AddComponent<NodeSerializer>();
            node->Reveal(false, false, false);
        }
        Platform::Json definition = Platform::Json::parse(R"({"states": [{"name": "Waiting"}], "variables": []})");
        for (int v = 0; v < 6; ++v) {
            definition["variables"].push_back({{"name", "Counter" + std::to_string(v)}, {"type", "int"}, {"value", v}});
            definition["variables"].push_back({{"name", "Flag" + std::to_string(v)}, {"type", "bool"}, {"value", v % 2 == 0}});
        }
        definition["variables"].push_back({{"name", "Weight"}, {"type", "float"}, {"value", 0.5}});
        auto addMachine = [&definition](SceneObject* o, const std::string& name) {
            definition["name"] = name;
            o->AddComponent<Platform::StateMachineComponent>()->SetDefinition(definition, "bench");
        };
        SceneObject* objects = SceneObject::Create("Objects", board);
        for (int i = 0; i < 30; ++i) {
            SceneObject* o = SceneObject::Create("Object" + std::to_string(i), objects);
            addMachine(o, "Machine" + std::to_string(i));
            o->AddComponent<FsmSerializer>();
        }
        SceneObject* spawns = SceneObject::Create("Spawns", board);
        for (int i = 0; i < 12; ++i) {
            auto* point = SceneObject::Create("Spawn" + std::to_string(i), spawns)->AddComponent<KX_EnemySpawnPoint>();
            point->SetRandomSelectedGroupId(i + 1);
            KX_GameData::Game()->Mission->Register(point);
        }
        for (int i = 0; i < 4; ++i) {
            SceneObject* o = SceneObject::Create("Peril" + std::to_string(i), root);
            addMachine(o, "Peril");
            auto* peril = o->AddComponent<KX_PerilSerializer>();
            peril->PerilId = i + 1;
            KX_GameData::Game()->Mission->Register(peril);
        }
        KX_GameData::Game()->Mission->Scene->RegisterAll(root);
        runtime->Step();
    }

    ~SavedGameBench() {
        KX_UserCollectionManager::Clear();
        runtime.reset();
        Platform::FsmVariables::Globals().Clear();
        std::filesystem::remove_all(std::filesystem::temp_directory_path() / "kx-bench-saves");
    }
    std::string Path() const { return KX_SaveLoader::GetFilePath(0, false); }
};

void BM_SaveMidMissionGame(benchmark::State& state) {
    SavedGameBench bench;
    for (auto _ : state) benchmark::DoNotOptimize(KX_GameData::Save(true, false, true));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(std::filesystem::file_size(bench.Path())));
}
BENCHMARK(BM_SaveMidMissionGame)->Unit(benchmark::kMicrosecond);

void BM_RawWriteAndSync(benchmark::State& state) {
    SavedGameBench bench;
    const std::string text = Platform::FileSystem::ReadText(bench.Path()).value();
    const std::string path = bench.Path() + ".raw";
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, text.data(), text.size()));
        ::fsync(fd);
        ::close(fd);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RawWriteAndSync)->Unit(benchmark::kMicrosecond);

// The same bytes through the platform's atomic write (temporary file, sync, rename, folder sync):
// what any save that survives a crash costs at least.
void BM_RawAtomicWrite(benchmark::State& state) {
    SavedGameBench bench;
    const std::string text = Platform::FileSystem::ReadText(bench.Path()).value();
    const std::string path = bench.Path() + ".atomic";
    for (auto _ : state) benchmark::DoNotOptimize(Platform::FileSystem::WriteAtomic(path, text));
}
BENCHMARK(BM_RawAtomicWrite)->Unit(benchmark::kMicrosecond);

// The record alone turned into its text (filled, compressed, the JSON made), without any file:
// the part of a save that is not the atomic write.
void BM_SaveRecordToText(benchmark::State& state) {
    SavedGameBench bench;
    for (auto _ : state) {
        auto record = KX_GameData::Game()->Save(Scene::Game, true);
        std::string text;
        benchmark::DoNotOptimize(KX_GameSerializer::WriteJSONToDisk(&text, record.get()));
    }
}
BENCHMARK(BM_SaveRecordToText)->Unit(benchmark::kMicrosecond);

// The end of round's automatic save as its frame feels it, beside its floor: the record made into
// its text with no file touched, which is all a frame must do once the disk work leaves it. Side
// by side in each iteration, in turns; "ratio" is the save's frame time over the floor's, and
// "worst_ms" the longest single save (the goal: no frame waits for the disk more than 2 ms).
// /0: the frame writes and syncs the file itself (Save); /1: it queues the write for the writer
// thread (SaveInBackground), which is given the time between two rounds, outside the timing.
void BM_RoundSaveFrameOverItsText(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    SavedGameBench bench;
    const bool queued = state.range(0) != 0;
    Clock::duration save{}, text{}, worst{};
    bool saveFirst = true;
    const auto timeSave = [&] {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(queued ? KX_GameData::SaveInBackground(true) : KX_GameData::Save(true, false, true));
        const auto took = Clock::now() - start;
        save += took;
        worst = std::max(worst, took);
    };
    const auto timeText = [&] {
        const auto start = Clock::now();
        auto record = KX_GameData::Game()->Save(Scene::Game, true);
        std::string out;
        benchmark::DoNotOptimize(KX_GameSerializer::WriteJSONToDisk(&out, record.get()));
        text += Clock::now() - start;
    };
    for (auto _ : state) {
        if (saveFirst) timeSave();
        timeText();
        if (!saveFirst) timeSave();
        saveFirst = !saveFirst;
        Platform::FileWriteQueue::WaitForAll();
    }
    state.counters["ratio"] = text.count() ? static_cast<double>(save.count()) / static_cast<double>(text.count()) : 0.0;
    state.counters["worst_ms"] = std::chrono::duration<double, std::milli>(worst).count();
}
BENCHMARK(BM_RoundSaveFrameOverItsText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LoadMidMissionGame(benchmark::State& state) {
    SavedGameBench bench;
    for (auto _ : state) {
        auto record = KX_GameData::ReadFromDisk(0, false);
        benchmark::DoNotOptimize(KX_GameData::Load(record, Scene::Game));
    }
}
BENCHMARK(BM_LoadMidMissionGame)->Unit(benchmark::kMicrosecond);

void BM_BareJsonParse(benchmark::State& state) {
    SavedGameBench bench;
    const std::string text = Platform::FileSystem::ReadText(bench.Path()).value();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BareJsonParse)->Unit(benchmark::kMicrosecond);

} // namespace
