#pragma once
// A mission on the test board: a game of some heroes in the mission scene, the game controller,
// and the test mission placed from its template (tiles, nodes, spawn points, the enemies' and
// timers' objects, and a quest machine that counts each event it hears before ending the
// processing handshake).

#include <fstream>
#include <sstream>
#include <string>

#include "actions/common/CommonActionsRegistration.h"
#include "content/GameTestSupport.h"
#include "engine/EngineRegistration.h"
#include "engine/FixturePerils.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "framework/FrameworkRegistration.h"
#include "platform/fsm/FsmTemplate.h"
#include "platform/object/Template.h"
#include "platform/system/Json.h"

namespace MissionTests {

using namespace GameTests;
using Status = KX_Hero::HeroStatus;

class MissionTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        QRN::Common::RegisterFrameworkTypes();
        QRN::Common::Actions::RegisterCommonActionTypes();
        RegisterEngineTypes();
    }

    // A JSON file of tests/fixtures/engine.
    static Platform::Json Fixture(const std::string& file) {
        std::ifstream in(TestSupport::FixturePath("engine") / file);
        std::stringstream text;
        text << in.rdbuf();
        auto json = Platform::ParseJson(text.str());
        EXPECT_TRUE(json) << file;
        return json ? *json : Platform::Json();
    }

    // A new game of `players` heroes with the controller and the test mission (model 3001) placed.
    KX_Mission* Place(int players) {
        // A mission placed earlier in the test goes first, with its controller.
        if (_mission) Platform::DestroyImmediate(_mission->ObjectPtr());
        if (_controller) Platform::DestroyImmediate(_controller->ObjectPtr());
        NewGame(players);
        KX_LevelLoader::SetCurrentScene(Scene::Game);
        // The board's template names its mission model by content id.
        KX_Database::SetCurrent(_db);
        _controller = Platform::SceneObject::Create("GameController")->AddComponent<KX_GameController>();
        return PlaceBoard();
    }

    // The test mission's board placed for the current controller, as the scene flow places each
    // mission of a campaign.
    KX_Mission* PlaceBoard() {
        std::vector<std::string> errors;
        Platform::SceneObject* board = Platform::Templates::Instantiate(Fixture("TestMission.json"), {}, &errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        _mission = board ? board->GetComponent<KX_Mission>() : nullptr;
        EXPECT_TRUE(_mission && _mission->FSMQuest);
        _controller->SetCurrentMission(_mission);
        return _mission;
    }

    // Placed, begun, and the set-up played to its end.
    KX_Mission* Begin(int players) {
        Place(players);
        _mission->BeginQuest();
        RunSeconds(3.0);
        return _mission;
    }

    void RunSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0) + 1); }

    // How often the quest machine heard an event (its counter variable).
    int Heard(const char* counter) const {
        auto* var = _mission->FSMQuest->Machine()->Variables().FindInt(counter);
        return var ? var->Value : -1;
    }

    // The owned perils become the given ones, each running the test's peril machine.
    static void OwnPerils(std::vector<KX_PerilModel*> perils) { MissionTests::OwnPerils(std::move(perils), Fixture("Peril.json")); }

    static KX_Hero& Hero(int seat) { return *(*KX_GameData::Players())[static_cast<size_t>(seat)]->Hero; }
    static GameFsmVariables& Globals() { return *KX_GameData::GlobalVariables(); }

    KX_GameController* _controller = nullptr;
    KX_Mission* _mission = nullptr;
};

} // namespace MissionTests
