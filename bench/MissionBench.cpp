// A ten-round mission with three heroes and six enemy groups played headless by script to its
// end: every hero activation answered by an enemy card, the end of each round with its peril,
// timers and automatic save, three perils, and the end of the mission with its rewards.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "actions/ScriptActions.h"
#include "actions/common/CommonActionsRegistration.h"
#include "content/ContentRegistration.h"
#include "content/GameFsmVariables.h"
#include "content/KX_ContentLoader.h"
#include "content/KX_GameData.h"
#include "content/KX_UserCollectionManager.h"
#include "engine/EngineRegistration.h"
#include "engine/FixturePerils.h"
#include "engine/KX_LevelLoader.h"
#include "engine/MissionScript.h"
#include "framework/FrameworkRegistration.h"
#include "framework/GlobalVariablesSerializer.h"
#include "platform/fsm/FsmGlobals.h"
#include "platform/object/Template.h"
#include "platform/system/Json.h"
#include "platform/system/Random.h"
#include "platform/widgets/Localization.h"
#include "platform/world/Runtime.h"
#include "ui/UiTypes.h"

namespace {

using namespace QRN::KX;

// Times the play of a scripted mission on a game world built anew for each iteration. Both
// benchmarks go through PlayTenRounds, which builds a ScriptedMissionBench with the timer paused,
// hands its runtime, controller, mission and enemy side to PlayMission with the timer running,
// then checks the outcome and tears the world down with it paused again. Content, global variables
// and the current scene are process-wide, so only one such world can stand at a time and
// ResetStatics runs before and after it. Assets and fixtures are found by walking up from the
// working directory, so the program can start from a folder inside the source tree.
std::filesystem::path SourceRoot() {
    for (auto dir = std::filesystem::current_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "assets" / "Resources" / "Database")) return dir;
        // A filesystem root is its own parent, so without this break the walk would never end when
        // no folder matches.
        if (dir == dir.parent_path()) break;
    }
    return ".";
}

// Text that does not parse gives a null Json instead of an error here; a mission that then cannot
// be placed is caught by the check in PlayTenRounds.
Platform::Json Fixture(const std::string& file) {
    std::ifstream in(SourceRoot() / "tests" / "fixtures" / "engine" / file);
    std::stringstream text;
    text << in.rdbuf();
    auto json = Platform::ParseJson(text.str());
    return json ? *json : Platform::Json();
}

// Puts the process-wide state back to a blank start, so that nothing from one iteration's game
// reaches the next.
void ResetStatics() {
    Platform::Localization::Clear();
    KX_UserCollectionManager::Clear();
    QRN::Common::GlobalVariablesSerializer::ResetForTests();
    GameFsmVariables::ResetForTests();
    KX_GameData::ResetForTests();
    KX_LevelLoader::SetCurrentScene(Scene::Titlescreen);
    Platform::FsmGlobals::Clear();
}

// The bundled content, a new three-hero game in the mission scene, the controller and the test
// mission placed, three perils owned, and the enemy side with six groups.
struct ScriptedMissionBench {
    std::unique_ptr<Platform::Runtime> runtime;
    // The collection manager is given only a raw pointer to this database, so it has to be cleared
    // before the last owner lets go.
    std::shared_ptr<KX_Database> db;
    KX_GameController* controller = nullptr;
    KX_Mission* mission = nullptr;
    MissionScripts::EnemySide side;
    // OwnPerils receives the addresses of these three, so they must stay in place for as long as
    // the mission runs.
    MissionTests::TestPeril minor{9301}, major{9302}, deadly{9303};

    explicit ScriptedMissionBench(bool deployByBudget = false) {
        ResetStatics();
        Platform::Runtime::Options options;
        options.assetsRoot = SourceRoot() / "assets";
        options.persistentDataPath = std::filesystem::temp_directory_path() / "kx-bench-mission";
        options.seed = 1;
        runtime = std::make_unique<Platform::Runtime>(options);
        // Types are registered before content is loaded or a template is placed, since both name
        // their types as text.
        QRN::Common::RegisterFrameworkTypes();
        QRN::Common::Actions::RegisterCommonActionTypes();
        QRN::KX::Actions::RegisterScriptActionTypes();
        RegisterUiTypes();
        RegisterContentTypes(&runtime->GetResources());
        RegisterEngineTypes();
        Platform::FsmGlobals::Load(runtime->GetResources());
        db = KX_ContentLoader::Load(runtime->GetResources(), "Database/Database", nullptr);
        KX_UserCollectionManager::Initialize(db.get());
        KX_Database::SetCurrent(db);
        Platform::SceneObject::Create("Boot")->AddComponent<KX_GameData>();

        auto game = std::make_shared<SerializedGame>();
        game->Campaign = KX_UserCollectionManager::GetCampaign("CAM_1", true);
        game->PartyName = "Bench party";
        // Players is optional: emplace makes it present and empty, which the push_back calls below
        // rely on.
        game->Players.emplace();
        for (int id = 1; id <= 3; ++id) game->Players->push_back(std::make_shared<KX_Player>(KX_UserCollectionManager::GetHero(id, false)));
        game->Items.emplace();
        // The 3 has to match the number of heroes added above.
        KX_GameData::GlobalVariables()->ResetAll(3);
        KX_GameData::Initialize(game, 0);
        KX_LevelLoader::SetCurrentScene(Scene::Game);

        controller = Platform::SceneObject::Create("GameController")->AddComponent<KX_GameController>();
        Platform::Json missionTree = Fixture("TestMission.json");
        // The tree is edited before it is instantiated, so the placed mission already carries the
        // extra variables and actions.
        if (deployByBudget) DeployByBudget(missionTree);
        Platform::SceneObject* board = Platform::Templates::Instantiate(missionTree, {}, nullptr);
        mission = board ? board->GetComponent<KX_Mission>() : nullptr;
        controller->SetCurrentMission(mission);
        minor.Level = KX_PerilModel::PerilLevel::MINOR;
        major.Level = KX_PerilModel::PerilLevel::MAJOR;
        deadly.Level = KX_PerilModel::PerilLevel::DEADLY;
        MissionTests::OwnPerils({&minor, &major, &deadly}, Fixture("Peril.json"));
        // The flag is inverted: groups are placed from code only when the mission's script does
        // not buy its own, otherwise the count would not stay at six.
        side = MissionScripts::AddEnemySide(mission, !deployByBudget);
    }
    // The mission's own script at its start reveals its tiles and buys six groups with its threat
    // budget, one spawn point after the other.
    static void DeployByBudget(Platform::Json& tree) {
        for (Platform::Json& component : tree["components"]) {
            // The raid's mission: its threat range (4 to 16) leaves room for six groups.
            if (component.value("type", std::string()) == "QRN.KX.KX_Mission") component["fields"]["Model"] = "Mission:41";
            if (component.value("type", std::string()) != "Platform.StateMachineComponent") continue;
            Platform::Json& machine = component["fields"]["machine"];
            // Each object gets a variable named after its own path, so the actions added below can
            // refer to it by that name through "var".
            for (const char* path : {"Tiles/A1", "Tiles/A2", "Spawn/1", "Spawn/2"})
                machine["variables"].push_back({{"name", path}, {"type", "object"}, {"value", {{"path", path}}}});
            for (Platform::Json& state : machine["states"]) {
                // Only the state for the scenario's begin is extended; the new actions go after
                // those it already has, in the order they are pushed.
                if (state.value("name", std::string()) != "On SCENARIO_BEGIN") continue;
                Platform::Json& actions = state["actions"];
                for (const char* tile : {"Tiles/A1", "Tiles/A2"})
                    actions.push_back({{"type", "QRN.KX.Actions.RevealTile"}, {"fields", {{"Tile", {{"var", tile}}}, {"FocusCamera", false}}}});
                // The budget is set ahead of the spawn action, which would otherwise start from
                // whatever Threat held before.
                actions.push_back({{"type", "Platform.Actions.SetFloatValue"},
                                   {"fields", {{"floatVariable", {{"global", "Threat"}}}, {"floatValue", 60.0}}}});
                // The limit of 6 is the group count PlayTenRounds insists on; raising or lowering
                // it makes that check reject the run.
                actions.push_back({{"type", "QRN.KX.Actions.SpawnRandomGroups"},
                                   {"fields",
                                    {{"RandomSpawnPoints", true},
                                     {"SpawnPoints", Platform::Json::array({{{"var", "Spawn/1"}}, {{"var", "Spawn/2"}}})},
                                     {"SpawningLimit", 6},
                                     {"SpendAsMuchThreatAsPossible", true},
                                     {"IgnoreQuestBlacklist", true},
                                     {"ExcludeReinforcement", true},
                                     {"FocusCamera", false}}}});
            }
        }
    }
    ~ScriptedMissionBench() {
        // The runtime goes first, while the database, the perils and the statics its objects may
        // still use are alive; only then are the statics cleared.
        runtime.reset();
        ResetStatics();
    }
};

// Ten rounds played to the end of the mission, each iteration on a fresh runtime; with
// `deployByBudget` the mission's script first reveals its board and deploys six groups by its
// threat budget (each with its reveal sequence) instead of six placed from code.
void PlayTenRounds(benchmark::State& state, bool deployByBudget) {
    // Both are overwritten in each iteration, so the counters report the last mission played and
    // not a sum.
    int cards = 0, groups = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<ScriptedMissionBench>(deployByBudget);
        if (!bench->mission) {
            state.SkipWithError("the test mission could not be placed");
            return;
        }
        // Seeding again after the set-up starts each iteration's play from the same random state,
        // however many numbers the construction drew.
        Platform::Random::InitState(20261227);
        state.ResumeTiming();
        MissionScripts::PlayResult result = MissionScripts::PlayMission(*bench->runtime, bench->controller, bench->mission, bench->side, 10);
        state.PauseTiming();
        groups = static_cast<int>(bench->mission->EnemiesInPlay.size());
        // A mission that stops early or has fewer groups does less work and would pass for a
        // faster one, so such a run is reported as an error instead of a time.
        if (!result.finished || result.roundsPlayed != 10 || groups != 6) {
            state.SkipWithError("the mission did not have six groups and reach its end");
            return;
        }
        cards = static_cast<int>(result.cards.size());
        // Destroyed while the timer is paused, and only after the groups and cards have been
        // counted, because the mission dies with it.
        bench.reset();
        // The timer has to be running again here, since the next iteration opens by pausing it.
        state.ResumeTiming();
    }
    state.counters["enemy_cards"] = cards;
    state.counters["groups"] = groups;
    // Rate and invert together give seconds per round: 50 iterations in 2 s are 500 rounds, 250
    // per second, inverted to 0.004 s. The 10.0 must follow the round count passed to PlayMission.
    state.counters["per_round"] = benchmark::Counter(10.0 * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_ScriptedTenRoundMission(benchmark::State& state) { PlayTenRounds(state, false); }
BENCHMARK(BM_ScriptedTenRoundMission)->Unit(benchmark::kMillisecond);
// Its time includes the work of the actions DeployByBudget adds, so the gap to the benchmark above
// also reflects different groups on the board, not the deployment alone.
void BM_BudgetDeployedTenRoundMission(benchmark::State& state) { PlayTenRounds(state, true); }
BENCHMARK(BM_BudgetDeployedTenRoundMission)->Unit(benchmark::kMillisecond);

} // namespace
