#pragma once
// A headless board with the scripts' globals for the enemy-group and board-node tests, and a small
// enemy type with one group card of every rank, built in code.

#include <array>
#include <memory>

#include "content/GameTestSupport.h"
#include "content/KX_EnemyGroupModel.h"
#include "content/KX_EnemyTypeModel.h"
#include "engine/EngineRegistration.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "engine/KX_NodeEnemy.h"
#include "framework/AudioController.h"
#include "ingame/IngameRegistration.h"
#include "ingame/KX_EnemyMenu.h"
#include "ingame/KX_EnemyMiniView.h"
#include "ingame/KX_UI_Game.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SpriteWidget.h"
#include "framework/BoardTestSupport.h"
#include "platform/audio/AudioSystem.h"
#include "platform/fsm/FsmVariables.h"
#include "platform/render/RenderBackend.h"

namespace GroupsTests {

using namespace QRN::KX;

// Content models whose ids a test gives.
template <class Model>
struct WithId : Model {
    explicit WithId(int id = 0) { this->SetId(id); }
    using Model::SetId;
};

// Troopers: three figures, 2 threat each (3 elite), 6 a full group (9 elite); regular fame falls
// back to the threat, elite fame is 7.5.
struct EnemyContent {
    WithId<KX_EnemyTypeModel> type;
    std::array<WithId<KX_EnemyGroupModel>, 6> cards; // indexed by GroupRank

    EnemyContent() {
        type.SetId(100);
        type.KeySingular = "ENEMY_TROOPER";
        type.KeyPlural = "ENEMY_TROOPERS";
        type.MaxUnitCount = 3;
        type.UnitThreatReg = 2.0f;
        type.UnitThreatElite = 3.0f;
        type.TotalGroupThreatReg = 6.0f;
        type.TotalGroupThreatElite = 9.0f;
        type.GroupFameReg = 0.0f;
        type.GroupFameElite = 7.5f;
        for (int rank = 0; rank < 6; ++rank) {
            WithId<KX_EnemyGroupModel>& card = cards[static_cast<size_t>(rank)];
            card.SetId(101 + rank);
            card.EnemyType = &type;
            card.Rank = static_cast<GroupRank>(rank);
            type.EnemyGroups.push_back(&card);
        }
    }
    KX_EnemyGroupModel* Card(GroupRank rank) { return &cards[static_cast<size_t>(rank)]; }
};

class GroupsTest : public BoardTests::BoardTest {
protected:
    // Two reveal clips, "Sounds/Roar" and "Sounds/Growl".
    std::filesystem::path AssetsRoot() const override { return TestSupport::FixturePath("engine/groups"); }
    void SetUp() override {
        BoardTest::SetUp();
        GameTests::DeclareGlobals();
        Platform::RegisterRenderTypes();
        RegisterEngineTypes();
        _audio = std::make_unique<Platform::AudioSystem>(Rt(), std::make_unique<Platform::RecordingAudioOutput>());
        for (const char* cue : {"NewRound02", "DoorsOpen", "DefeatEnemy", "Marching01", "CrateSound", "tk9q_04", "DoorInteract", "NewRound01",
                                "Cell door 5130"})
            _audio->CreateSoundGroup(cue, Platform::AudioClip::Make(cue, 0.5), cue);
        Platform::SceneObject::Create("Audio")->AddComponent<QRN::Common::AudioController>();
    }
    void TearDown() override {
        KX_GameData::ResetForTests();
        GameFsmVariables::ResetForTests();
        Platform::FsmVariables::Globals().Clear();
        _audio.reset();
        BoardTest::TearDown();
    }

    // How often a clip (a cue's clip has the cue's name) started playing.
    size_t Played(const std::string& clip) const { return _audio->Recording()->Plays(clip).size(); }
    // Every clip that started, in order.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const auto& e : _audio->Recording()->Plays()) names.push_back(e.clip);
        return names;
    }

    static void SetPlayerCount(int players) { Platform::FsmVariables::Globals().FindAs<Platform::FsmVarInt>("PlayerCount")->Value = players; }

    KX_EnemyGroup* MakeGroup(KX_EnemyGroupModel* model, const char* name = "Group") {
        auto* group = Platform::SceneObject::Create(name)->AddComponent<KX_EnemyGroup>();
        group->Model = model;
        return group;
    }

    // The game controller, made on first use.
    KX_GameController* Controller() {
        if (!_controller) _controller = Platform::SceneObject::Create("GameController")->AddComponent<KX_GameController>();
        return _controller;
    }
    // The game controller running a mission of `missionModel`.
    KX_Mission* MakeMission() {
        KX_GameController* controller = Controller();
        auto* mission = Platform::SceneObject::Create("Mission")->AddComponent<KX_Mission>();
        mission->Model = &missionModel;
        controller->SetCurrentMission(mission);
        return mission;
    }
    // A group in play, as a reveal leaves it.
    KX_EnemyGroup* InPlay(KX_Mission* mission, KX_EnemyGroupModel* model, const char* name = "Group") {
        KX_EnemyGroup* group = MakeGroup(model, name);
        mission->EnemiesInPlay.emplace_back(group);
        return group;
    }
    // The interface hub with an enemy tracker whose views are copies of a small template.
    KX_EnemyMenu* MakeTracker() {
        RegisterIngameTypes();
        Platform::SceneObject* hubObject = Platform::SceneObject::Create("KX_UI_Game", root);
        hubObject->SetActive(false);
        auto* hub = hubObject->AddComponent<KX_UI_Game>();
        Platform::SceneObject* menuObject = Platform::SceneObject::Create("EnemyMenu", hubObject);
        auto* menu = menuObject->AddComponent<KX_EnemyMenu>();
        Platform::SceneObject* view = Platform::SceneObject::Create("EnemyView", menuObject);
        view->AddComponent<Platform::Widget>();
        view->AddComponent<KX_EnemyMiniView>()->Image.Reset(view->AddComponent<Platform::SpriteWidget>());
        view->SetActive(false);
        menu->_templateItemView.Reset(view);
        menu->_grid.Reset(Platform::SceneObject::Create("Grid", menuObject)->AddComponent<Platform::Grid>());
        hub->EnemyMenu.Reset(menu);
        hubObject->SetActive(true);
        return menu;
    }
    static KX_EnemyMiniView* ViewOf(KX_EnemyMenu* menu, size_t index) {
        return dynamic_cast<KX_EnemyMiniView*>((*menu->Items)[index].Get());
    }
    static int Global(const char* name) { return Platform::FsmVariables::Globals().FindAs<Platform::FsmVarInt>(name)->Value; }

    EnemyContent content;
    WithId<KX_MissionModel> missionModel{3001};
    std::unique_ptr<Platform::AudioSystem> _audio;
    KX_GameController* _controller = nullptr;
};

} // namespace GroupsTests
