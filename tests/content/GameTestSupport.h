#pragma once
// A runtime with the bundled content, the scripts' globals declared, and the game-state singleton
// on a boot object; plus a full mid-mission game to save.

#include <memory>

#include "content/GameFsmVariables.h"
#include "content/KX_ContentLoader.h"
#include "content/KX_GameData.h"
#include "content/KX_UserCollectionManager.h"
#include "engine/KX_Ally.h"
#include "engine/KX_EnemySpawnPoint.h"
#include "engine/KX_LevelLoader.h"
#include "engine/KX_Player.h"
#include "engine/KX_Survivor.h"
#include "framework/GlobalVariablesSerializer.h"
#include "platform/fsm/FsmVariables.h"
#include "platform/object/SceneObject.h"
#include "platform/widgets/Localization.h"
#include "support/TestRuntime.h"

namespace GameTests {

using namespace QRN::KX;

// The globals the game state reads, with start values of their own so a reset is visible.
inline void DeclareGlobals() {
    auto& g = Platform::FsmVariables::Globals();
    g.Clear();
    using namespace Platform;
    for (const char* name : {"Peril", "PartyGold", "Campaign/DayCounter", "Fame", "Round", "ExtraActivationIndex",
                             "Campaign/MinWeaponValue", "Campaign/MaxWeaponValue", "Campaign/MaxSkillLevel", "MissionFame",
                             "Campaign/ItemCurrencyBalance", "Raid/ObjectivesBase", "Raid/ObjectivesBonus", "Raid/Enemies",
                             "Raid/Penalties"})
        g.Add<FsmVarInt>(name, 1);
    g.Add<FsmVarInt>("PlayerCount", 2);
    g.Add<FsmVarInt>("MedpackCount", 2);
    g.Add<FsmVarInt>("Campaign/ItemFameThreshold", 10);
    for (const char* name : {"IsTutorial", "MinorPerilTriggered", "MajorPerilTriggered", "DeadlyPerilTriggered", "Campaign/HasPendingSkills"})
        g.Add<FsmVarBool>(name, false);
    g.Add<FsmVarString>("PartyName", "Start");
    g.Add<FsmVarFloat>("Attrition", 0.5f);
    g.Add<FsmVarFloat>("Campaign/Threat", 1.25f);
    g.Add<FsmVarFloat>("Threat", 2.0f);
}

class GameTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Boot();
    }
    // The start of a run: statics forgotten, globals declared, content loaded, boot object made.
    void Boot() {
        ResetStatics();
        DeclareGlobals();
        _db = KX_ContentLoader::Load(Rt().GetResources(), "Database/Database", nullptr);
        ASSERT_TRUE(_db);
        KX_UserCollectionManager::Initialize(_db.get());
        _boot = Platform::SceneObject::Create("Boot");
        _boot->AddComponent<KX_GameData>();
        ASSERT_TRUE(KX_GameData::Game());
    }
    // A fresh runtime on the same data folder, booted again.
    void RestartAndBoot() {
        ResetStatics();
        Restart();
        Boot();
    }
    void TearDown() override {
        ResetStatics();
        RuntimeTest::TearDown();
    }
    // The text table of a test, in English.
    void UseTexts(const std::string& csv) {
        Platform::Localization::Clear();
        ASSERT_TRUE(Platform::Localization::LoadCSV(csv));
        Platform::Localization::SetLanguage("English");
    }
    static void ResetStatics() {
        Platform::Localization::Clear();
        KX_UserCollectionManager::Clear();
        QRN::Common::GlobalVariablesSerializer::ResetForTests();
        GameFsmVariables::ResetForTests();
        KX_GameData::ResetForTests();
        KX_GameSerializer::s_failJsonForTests = false;
        KX_LevelLoader::SetCurrentScene(Scene::Titlescreen);
        Platform::FsmVariables::Globals().Clear();
    }

    // A new game of `players` heroes (ids 1..players) in slot `slot`, made current.
    std::shared_ptr<SerializedGame> NewGame(int players, int slot = 0) {
        auto game = std::make_shared<SerializedGame>();
        game->Campaign = KX_UserCollectionManager::GetCampaign("CAM_1", true);
        game->SaveIndex = slot;
        game->PartyName = "Party";
        game->Players.emplace();
        for (int i = 0; i < players; ++i)
            game->Players->push_back(std::make_shared<KX_Player>(KX_UserCollectionManager::GetHero(i + 1, false)));
        game->Items.emplace();
        KX_GameData::GlobalVariables()->ResetAll(players);
        KX_GameData::Initialize(game, 0);
        return game;
    }

    // A four-hero game in the middle of a mission: skills, allies in and out of the mission,
    // survivors, items, a skill selection, a mission state with groups and perils, changed globals.
    std::shared_ptr<SerializedGame> MidMissionGame(int slot = 0) {
        auto game = NewGame(4, slot);
        auto& players = *game->Players;
        players[0]->EquippedSkills = std::vector<int>{101, 102};
        players[0]->RewardSkills = std::vector<int>{15};
        players[1]->EquippedSkills = std::vector<int>{201, 202, 203, 204, 205, 206, 207, 208};
        players[2]->Hero->SetActivationsUsed(1);
        players[2]->Hero->SetRemainingActivation(0);
        KX_GameData::AddAllyToAssets(std::make_shared<KX_Ally>(KX_UserCollectionManager::GetAlly(1, false), 0, 0, false));
        auto elite = std::make_shared<KX_Ally>(KX_UserCollectionManager::GetAlly(4, false), 0, 0, true);
        elite->SetUseCount(2);
        KX_GameData::AddAllyToAssets(elite);
        KX_GameData::AddAllyToMission(std::make_shared<KX_Ally>(KX_UserCollectionManager::GetAlly(2, false), 0, 0, true));
        KX_GameData::Survivors()->push_back(std::make_shared<KX_Survivor>(KX_UserCollectionManager::GetSurvivor(7001, false), true));
        KX_GameData::Survivors()->push_back(std::make_shared<KX_Survivor>(KX_UserCollectionManager::GetSurvivor(7002, false), false));
        game->Items->push_back(KX_UserCollectionManager::GetItem(8, false));
        game->Items->push_back(KX_UserCollectionManager::GetItem(12, false));
        KX_GameData::AddSkillValueToSelection(3);
        game->CurrentQuest = KX_UserCollectionManager::GetMission(3001, false);
        game->CurrentObjective = "[-1|UI_TODO|1|10|0|Reach the | gate\nnow|0]\n";
        auto* globals = KX_GameData::GlobalVariables();
        globals->SetRound(3);
        globals->SetPartyGold(450);
        globals->SetMissionThreat(0.1f);
        globals->SetPartyName("The \"Quoted\" | Party");

        auto mission = std::make_shared<SerializedMission>();
        mission->SceneData = std::make_shared<QRN::Common::SerializedScene>();
        mission->SceneData->SceneId = 2;
        auto tile = std::make_shared<QRN::Common::SavedTile>();
        tile->SceneObjectPath = "Mission/Tiles/A1";
        tile->Visible = true;
        mission->SceneData->TileSaveData.push_back(tile);
        auto node = std::make_shared<QRN::Common::SavedNode>();
        node->SceneObjectPath = "Mission/Nodes/Door";
        node->RendererColor = Platform::Color(0.1f, 0.2f, 0.3f, 1.0f);
        node->WorldX = 1.5f;
        mission->SceneData->NodeSaveData.push_back(node);
        auto fsm = std::make_shared<QRN::Common::SavedFsm>();
        fsm->Name = "Quest";
        fsm->ActiveStateName = "Round";
        fsm->IntVars = std::vector<std::optional<QRN::Common::SavedFsmInt>>{QRN::Common::SavedFsmInt("Count", 3)};
        mission->SceneData->FSMSaveData.push_back(fsm);
        auto group = std::make_shared<SerializedEnemyGroup>();
        group->Id = 5;
        group->EstimatedThreat = 3.3f;
        group->GroupColor = Platform::Color(1.0f, 0.0f, 0.0f, 1.0f);
        group->SpawnPointPath = "Mission/Spawn/1";
        mission->EnemiesInPlay.push_back(group);
        MissionBoard()->SetRandomSelectedGroupId(5);
        auto peril = std::make_shared<SerializedPeril>();
        peril->Id = 2;
        peril->FSMSaveData.emplace();
        peril->FSMSaveData->push_back(fsm);
        mission->ActivePerilEffects.push_back(peril);
        mission->RoundCount = 3;
        mission->HeroHealthStates = {0, 1, 0, 3};
        KX_GameData::Game()->Mission->Load(mission, false); // kept as the record, not restored
        KX_LevelLoader::SetCurrentScene(Scene::Game);
        return game;
    }

    // The mission's board as its template places it: Mission/Spawn/1, a spawn point, registered
    // with the mission's serializer as spawn points register, and the tree with its registry.
    KX_EnemySpawnPoint* MissionBoard() {
        auto* root = Platform::SceneObject::Create("Mission");
        auto* point = Platform::SceneObject::Create("1", Platform::SceneObject::Create("Spawn", root))->AddComponent<KX_EnemySpawnPoint>();
        KX_GameData::Game()->Mission->Register(point);
        KX_GameData::Game()->Mission->Scene->RegisterAll(root);
        return point;
    }

    std::shared_ptr<KX_Database> _db;
    Platform::SceneObject* _boot = nullptr;
};

} // namespace GameTests
