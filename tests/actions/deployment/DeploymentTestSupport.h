/*
 * Sets up a mission in which a test can run a deployment action and answer its dialogs by tapping
 * the interface. A test makes enemy types and cards, lists them with Own, sets the threat and
 * builds a machine with Quest or FixedQuest; "GO" then starts the action. Continue and Answer wait
 * for the dialog and tap its buttons, while InPlay, Threat and Draws show the outcome. The threat
 * and the enemy group lists are global, so SetUp clears the owned list and a TestType takes its
 * cards out of both lists when it goes. RunAction does the same for an action of another type.
 */
#pragma once
// A small mission for the deployment actions: the bundled "UI" scene (its message dialog and enemy
// tracker are tapped as a player taps them), the game controller with a mission of a test model,
// the English texts, and enemy types made in code that replace the owned enemy groups.

#include <algorithm>
#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "actions/ScriptActions.h"
#include "content/GameTestSupport.h"
#include "content/KX_EnemyGroupModel.h"
#include "content/KX_EnemyTypeModel.h"
#include "content/KX_MissionModel.h"
#include "engine/EngineRegistration.h"
#include "engine/KX_EnemySpawnPoint.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "framework/FrameworkRegistration.h"
#include "frontend/FrontendRegistration.h"
#include "ingame/IngameRegistration.h"
#include "ingame/KX_EnemyMenu.h"
#include "ingame/KX_UI_Game.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/input/Input.h"
#include "platform/render/RenderBackend.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/WidgetTypes.h"
#include "platform/world/Scene.h"
#include "support/ScriptedRandom.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/Tweens.h"
#include "platform/widgets/WidgetCollider.h"
#include "ui/GameViewButton.h"
#include "ui/MessageButtonController.h"
#include "ui/SmallWidgets.h"
#include "ui/UILocalizationPacket.h"
#include "ui/MessagePopup.h"
#include "ui/UiTypes.h"

namespace DeploymentTests {

using namespace QRN::KX;

// Gives a content model its id as it is constructed. SetId is called through `this` because the
// base depends on the template parameter, and a bare name would not be looked up there.
template <class Model>
struct WithId : Model {
    explicit WithId(int id = 0) { this->SetId(id); }
};

// An enemy type of the test with one group card per rank it is given.
struct TestType {
    WithId<KX_EnemyTypeModel> type;
    // A deque keeps its elements in place when it grows at the end. Card hands out pointers to
    // them and stores them in the type, and a vector could leave those dangling when it
    // reallocates.
    std::deque<WithId<KX_EnemyGroupModel>> cards;

    // Regular and elite threats are set alike, so the rank of a card makes no difference to these
    // costs.
    TestType(int id, float unitThreat, float groupThreat, int figures, int maxInPlay = 2) : type(id) {
        // The names come from the texts that SetUp adds: id 1 gives ENEMY_TEST_1, "Raider", and
        // ENEMY_TEST_1_PL, "Raiders". SetUp has such rows for ids 1 to 3, so a type with another
        // id needs rows of its own.
        type.KeySingular = "ENEMY_TEST_" + std::to_string(id);
        type.KeyPlural = "ENEMY_TEST_" + std::to_string(id) + "_PL";
        type.MaxUnitCount = figures;
        type.UnitThreatReg = unitThreat;
        type.TotalGroupThreatReg = groupThreat;
        type.UnitThreatElite = unitThreat;
        type.TotalGroupThreatElite = groupThreat;
        type.MaxInPlayGroupCount = maxInPlay;
    }
    // Links card and type in both directions. The pointer returned stays owned by this TestType
    // and is valid as long as it lives.
    KX_EnemyGroupModel* Card(int id, GroupRank rank = GroupRank::Regular) {
        cards.emplace_back(id);
        cards.back().EnemyType = &type;
        cards.back().Rank = rank;
        type.EnemyGroups.push_back(&cards.back());
        return &cards.back();
    }
    // The collection must not list a card that is gone.
    ~TestType() {
        // Own puts a card in both the owned and the unowned list, so both are searched. The
        // members are still alive while the destructor's body runs, which is what makes looking
        // through `cards` possible.
        for (bool owned : {true, false})
            std::erase_if(KX_UserCollectionManager::GetEnemyGroups(owned), [this](KX_EnemyGroupModel* e) {
                // Cards are matched by address, not by id, so a card of another type that happens
                // to share an id stays listed.
                return std::any_of(cards.begin(), cards.end(), [e](const auto& c) { return &c == e; });
            });
    }
    // A copy's cards would still point at the type inside the source object. Deleting the copy
    // operations also keeps the compiler from supplying moves.
    TestType(const TestType&) = delete;
    TestType& operator=(const TestType&) = delete;
};

// Each test gets the interface, a controller and a mission joined together, with a dialog that is
// ready to be tapped.
class DeploymentTest : public GameTests::GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        // The types are registered before the scene is loaded and before a machine definition
        // names an action, since both refer to types by name.
        Platform::RegisterWidgetTypes();
        Platform::RegisterRenderTypes();
        QRN::Common::RegisterFrameworkTypes();
        RegisterUiTypes();
        RegisterIngameTypes();
        RegisterFrontendTypes();
        RegisterEngineTypes();
        Actions::RegisterScriptActionTypes();
        std::ifstream in(TestSupport::SourceDir() / "assets" / "Packages" / "localization" / "Localization_en.csv");
        std::stringstream csv;
        csv << in.rdbuf();
        // The test's rows are joined straight onto the file's text, so the file has to end with a
        // line break or ENEMY_TEST_1 would run into its last row.
        UseTexts(csv.str() + "ENEMY_TEST_1,Raider\nENEMY_TEST_1_PL,Raiders\nENEMY_TEST_2,Hound\nENEMY_TEST_2_PL,Hounds\n"
                             "ENEMY_TEST_3,Brute\nENEMY_TEST_3_PL,Brutes\n");
        ASSERT_NE(Rt().Scenes().LoadSceneNow("UI", Platform::LoadSceneMode::Additive), nullptr);
        Step();
        hub = KX_UI_Game::Existing();
        // A failed assertion returns from SetUp and GoogleTest then skips the test body, so tests
        // can use `hub` without checking it.
        ASSERT_NE(hub, nullptr);
        KX_LevelLoader::SetCurrentScene(Scene::Game);
        hub->ResetForScene(Scene::Game);
        // A dialog the scene already supplies is kept; the one made in code fills in when the hub
        // has none.
        if (!hub->MessageDialog) hub->MessageDialog.Reset(MakeMessageDialog(hub->PanelGame.Get()));
        controller = Platform::SceneObject::Create("GameController")->AddComponent<KX_GameController>();
        mission = Platform::SceneObject::Create("Mission")->AddComponent<KX_Mission>();
        missionModel.RandomGroupThreatCeiling = 10;
        // The mission holds a pointer to the fixture's model, so a test can still change the
        // model's values after SetUp.
        mission->Model = &missionModel;
        controller->SetCurrentMission(mission);
        // Only the test's own groups are owned.
        KX_UserCollectionManager::GetEnemyGroups(true).clear();
        // Twelve frames of 0.05 make 0.6 seconds for the new objects to settle before the test
        // begins.
        Step(12, 0.05f);
    }

    // The message dialog as an interface scene holds it: text, fade, and a strip of tappable
    // buttons (continue, six numbered choices, five colours and the colour confirm).
    static QRN::Common::MessagePopup* MakeMessageDialog(Platform::SceneObject* parent) {
        using namespace Platform;
        // Every object made here takes the layer of the panel it hangs under, so the whole dialog
        // belongs to the same interface layer.
        const int layer = parent->Layer();
        auto make = [layer](const std::string& name, SceneObject* under, glm::vec3 at) {
            SceneObject* o = SceneObject::Create(name, under);
            o->SetLayer(layer);
            o->GetTransform().SetLocalPosition(at);
            return o;
        };
        SceneObject* o = make("MessageDialog", parent, glm::vec3(0.0f));
        // The dialog stays inactive while it is put together, so that its components do not start
        // before the references between them are filled in.
        o->SetActive(false);
        o->AddComponent<Widget>()->SetDimensions(900, 600);
        auto* popup = o->AddComponent<QRN::Common::MessagePopup>();
        auto* fade = o->AddComponent<TweenAlpha>();
        // The fade is switched off so that it does not play by itself. It runs from 0 to 1 in 0.25
        // seconds, which is five of the 0.05 frames used here.
        fade->SetEnabled(false);
        fade->from = 0.0f;
        fade->to = 1.0f;
        fade->SetDuration(0.25f);
        popup->_tweenAlpha.Reset(fade);
        SceneObject* text = make("Text", o, glm::vec3(0, 150, 0));
        text->AddComponent<QRN::Common::QRN_UILabel>()->SetDimensions(800, 120);
        // The packet shares its object with the label, and DialogText depends on that: it goes
        // from the packet to the label beside it.
        popup->_localizedText.Reset(text->AddComponent<QRN::Common::UILocalizationPacket>());
        popup->_spriteIconInside.Reset(make("IconInside", o, glm::vec3(0.0f))->AddComponent<Widget>());
        popup->_spriteIconOutside.Reset(make("IconOutside", o, glm::vec3(0.0f))->AddComponent<Widget>());
        SceneObject* strip = make("Buttons", o, glm::vec3(0.0f));
        auto* buttons = strip->AddComponent<QRN::Common::MessageButtonController>();
        popup->_buttonController.Reset(buttons);
        // Makes a button that can be tapped: the collider follows the size of the widget, 80 by
        // 60, so the area that takes a tap matches the sprite. The caption is a child with its own
        // label and text packet.
        auto button = [&](const std::string& name, SceneObject* under, glm::vec3 at) {
            SceneObject* b = make(name, under, at);
            b->AddComponent<SpriteWidget>()->SetDimensions(80, 60);
            b->AddComponent<Button>();
            b->AddComponent<WidgetCollider>()->SetAutoResize(true);
            SceneObject* caption = make("Label", b, glm::vec3(0.0f));
            caption->AddComponent<Label>();
            caption->AddComponent<QRN::Common::UILocalizationPacket>();
            return b->AddComponent<QRN::Common::GameViewButton>();
        };
        buttons->_buttonNext.Reset(button("Next", strip, glm::vec3(0, -200, 0)));
        buttons->_buttonConfirmColorPick.Reset(button("ColorDone", strip, glm::vec3(300, -200, 0)));
        buttons->_spriteContinueFrame.Reset(make("Frame", strip, glm::vec3(0.0f))->AddComponent<Widget>());
        auto* choices = make("Choices", strip, glm::vec3(-300, -80, 0))->AddComponent<Grid>();
        choices->SetCellSize(100, 80);
        buttons->_gridMultipleChoice.Reset(choices);
        // Button i stands for the number i + 1, as Answer expects. The offsets match the grid's
        // cell width of 100: the third choice is at 200 in the grid, which is -100 in the strip.
        for (int i = 0; i < 6; ++i)
            buttons->_linkedButtons.emplace_back(button("Choice" + std::to_string(i), &choices->Object(), glm::vec3(100.0f * i, 0, 0)));
        auto* colors = make("Colors", strip, glm::vec3(-300, 40, 0))->AddComponent<Grid>();
        colors->SetCellSize(100, 80);
        buttons->_gridColorPick.Reset(colors);
        for (int i = 0; i < 5; ++i)
            buttons->_colorButtons.emplace_back(button("Color" + std::to_string(i), &colors->Object(), glm::vec3(100.0f * i, 0, 0)));
        buttons->_selectedColorPick.Reset(make("Marker", strip, glm::vec3(0.0f))->AddComponent<Widget>());
        // By now the references are set, so the dialog can be activated. It is hidden straight
        // after, so that a test starts with no message showing.
        o->SetActive(true);
        popup->Hide(false, nullptr);
        return popup;
    }

    // Lists the models as both owned and unowned. The models must not be null and have to outlive
    // their listing, as the lists hold bare pointers.
    void Own(std::initializer_list<KX_EnemyGroupModel*> models) {
        for (KX_EnemyGroupModel* m : models) {
            // Only live models are listed (a test type forgets its cards when it goes), so an
            // earlier model with the same id can be asked for it.
            for (bool owned : {true, false}) {
                auto& list = KX_UserCollectionManager::GetEnemyGroups(owned);
                // An entry with the same id is dropped before the new one is added, so owning a
                // card twice leaves one entry, now at the end. Null entries are passed over and
                // stay.
                std::erase_if(list, [m](KX_EnemyGroupModel* e) { return e && e->Id() == m->Id(); });
                list.push_back(m);
            }
        }
    }

    KX_EnemySpawnPoint* Point(const char* name, int defaultThreat = 0, glm::vec3 at = glm::vec3(0.0f)) {
        Platform::SceneObject* o = Platform::SceneObject::Create(name);
        o->GetTransform().SetPosition(at);
        auto* point = o->AddComponent<KX_EnemySpawnPoint>();
        point->DefaultThreat = defaultThreat;
        return point;
    }

    // Both values are written on every call, so leaving out the second argument sets the campaign
    // threat back to 0.
    void SetThreat(float threat, float campaignThreat = 0.0f) {
        KX_GameData::GlobalVariables()->SetMissionThreat(threat);
        KX_GameData::GlobalVariables()->SetCampaignThreat(campaignThreat);
    }
    static float Threat() { return KX_GameData::GlobalVariables()->MissionThreat(); }

    // The quest machine: "GO" enters "Deploy" holding the action; its "FINISHED" leads to "Done".
    Platform::StateMachineComponent* Quest(const Platform::Json& fields, std::vector<KX_EnemySpawnPoint*> points = {}) {
        // "Done" also listens for "GO", so one machine can deploy several times in a test.
        // "Deploy" must stay at index 1, where the action is put in below.
        Platform::Json def = Platform::Json::parse(R"({"name": "Quest", "events": ["GO"],
            "states": [{"name": "Idle", "transitions": [{"event": "GO", "to": "Deploy"}]},
                       {"name": "Deploy", "transitions": [{"event": "FINISHED", "to": "Done"}]},
                       {"name": "Done", "transitions": [{"event": "GO", "to": "Deploy"}]}],
            "startState": "Idle"})");
        Platform::Json vars = Platform::Json::array();
        // Each point gets an object variable named by its position: two points give P0 and P1. The
        // fields reach a point through such a name, as in {"var": "P0"}.
        for (size_t i = 0; i < points.size(); ++i) vars.push_back({{"name", "P" + std::to_string(i)}, {"type", "object"}});
        def["variables"] = vars;
        def["states"][1]["actions"] = Platform::Json::array({{{"type", "QRN.KX.Actions.SpawnRandomGroups"}, {"fields", fields}}});
        questObject = Platform::SceneObject::Create("Quest");
        auto* fsm = questObject->AddComponent<Platform::StateMachineComponent>();
        fsm->SetDefinition(def, "quest");
        // The definition declares the variables without values, so the points can be filled in
        // only after SetDefinition has created them, and before "GO" makes the action read them.
        for (size_t i = 0; i < points.size(); ++i)
            fsm->Machine()->Variables().FindObject("P" + std::to_string(i))->Value.Reset(&points[i]->Object());
        // The machine is left waiting in "Idle". The caller sends "GO" once the cards and the
        // threat are as the test needs them.
        Step();
        return fsm;
    }

    Platform::StateMachineComponent* FixedQuest(KX_EnemySpawnPoint* point, Platform::Json fields = Platform::Json::object()) {
        // The fields are taken by value, so the caller's object is not changed. SpawnPoint is
        // always overwritten, while IncludeCampaignThreat becomes false only if the caller did not
        // set it.
        fields["SpawnPoint"] = {{"var", "P0"}};
        if (!fields.contains("IncludeCampaignThreat")) fields["IncludeCampaignThreat"] = false;
        return Quest(fields, {point});
    }

    // A machine holding one action in "Act", with object variables "A" and "B" and a float "Out":
    // "GO" enters "Act", "FINISHED" leads to "Done", "YES" to "Yes", "NO" to "No".
    Platform::StateMachineComponent* RunAction(const std::string& type, const Platform::Json& fields) {
        // "Yes" and "No" have no way out, so the machine rests there and its state tells which
        // event the action sent. "Done" takes "GO" again for a second run.
        Platform::Json def = Platform::Json::parse(R"({"name": "Quest", "events": ["GO", "YES", "NO"],
            "variables": [{"name": "A", "type": "object"}, {"name": "B", "type": "object"}, {"name": "Out", "type": "float"}],
            "states": [{"name": "Idle", "transitions": [{"event": "GO", "to": "Act"}]},
                       {"name": "Act", "transitions": [{"event": "FINISHED", "to": "Done"}, {"event": "YES", "to": "Yes"},
                                                       {"event": "NO", "to": "No"}]},
                       {"name": "Done", "transitions": [{"event": "GO", "to": "Act"}]}, {"name": "Yes"}, {"name": "No"}],
            "startState": "Idle"})");
        def["states"][1]["actions"] = Platform::Json::array({{{"type", type}, {"fields", fields}}});
        questObject = Platform::SceneObject::Create("Quest");
        auto* fsm = questObject->AddComponent<Platform::StateMachineComponent>();
        fsm->SetDefinition(def, "quest");
        Step();
        return fsm;
    }
    // The name has to be an object variable that the definition declares, such as "A" or "B" from
    // RunAction or "P0" from Quest, because the lookup is dereferenced unchecked.
    static void SetVar(Platform::StateMachineComponent* fsm, const char* var, Platform::SceneObject* o) {
        fsm->Machine()->Variables().FindObject(var)->Value.Reset(o);
    }

    QRN::Common::MessagePopup* Dialog() const { return hub->MessageDialog.Get(); }
    QRN::Common::MessageButtonController* Buttons() const { return Dialog()->_buttonController.Get(); }
    bool DialogOpen() const { return Dialog()->Object().ActiveSelf(); }
    std::string DialogText() const {
        // A dialog without a text packet, or a packet without a label beside it, gives an empty
        // string, so a text comparison fails without a crash.
        auto* label = Dialog()->_localizedText ? Dialog()->_localizedText->GetComponent<Platform::Label>() : nullptr;
        return label ? label->Text() : std::string();
    }

    // A tap where the interface camera shows the object, then time for the answer to land.
    void Tap(Platform::SceneObject* object, int frames = 12) {
        glm::vec2 point;
        // A null object or one the camera cannot place is reported as a failure. The assertion
        // returns from Tap alone, so the calling test goes on without the tap.
        ASSERT_TRUE(object && Platform::InterfaceCamera::ScreenPointOf(*object, point)) << (object ? object->FullPath() : "none");
        Platform::Input::Tap(point.x, point.y);
        Step(frames, 0.05f);
    }
    // Waits until the dialog is open and past its input delay, or `seconds` have passed.
    bool WaitForDialog(float seconds = 6.0f) {
        // The dialog is checked before a frame is run, so one that is already open is found at
        // once. The default of 6 seconds allows about 120 checks.
        for (float t = 0; t < seconds; t += 0.05f) {
            // An open dialog is not enough: the wait goes on while the hub is still animating a
            // random spawn.
            if (DialogOpen() && !hub->IsSpawnRandomAnimating) {
                // Sixteen frames of 0.05 add 0.8 seconds for the input delay. This time comes on
                // top of `seconds`.
                Step(16, 0.05f);
                return true;
            }
            Step(1, 0.05f);
        }
        return false;
    }
    // The players continue past the message shown.
    void Continue() {
        // If no dialog opens in time, the assertion returns before the tap, so the button is not
        // pressed on a closed dialog.
        ASSERT_TRUE(WaitForDialog());
        Tap(&Buttons()->_buttonNext->Object());
    }
    // The players answer a numbered choice with `figures`.
    void Answer(int figures) {
        ASSERT_TRUE(WaitForDialog());
        // `figures` counts from 1, so an answer of 3 taps index 2. It has to be between 1 and the
        // number of linked buttons, six in the dialog made here; 0 would wrap round to a huge
        // index.
        Tap(&Buttons()->_linkedButtons[static_cast<size_t>(figures - 1)]->Object());
    }

    // One entry per group, in the mission's order, with empty slots left out. Two groups deployed
    // from the same card list its model twice.
    std::vector<KX_EnemyGroupModel*> InPlay() const {
        std::vector<KX_EnemyGroupModel*> out;
        for (auto& g : mission->EnemiesInPlay)
            if (g) out.push_back(g->Model);
        return out;
    }
    // The draws made, as "[min,max)=answer".
    static std::vector<std::string> Draws(const TestSupport::ScriptedRandom& random) {
        // Bounds and answers are cut to whole numbers: a draw from 0 to 3 answered with 1 reads
        // "[0,3)=1", and an answer of 0.75 would read as 0.
        std::vector<std::string> out;
        for (auto& c : random.Calls())
            out.push_back("[" + std::to_string(static_cast<int>(c.min)) + "," + std::to_string(static_cast<int>(c.max)) + ")=" +
                          std::to_string(static_cast<int>(c.answer)));
        return out;
    }

    KX_UI_Game* hub = nullptr;
    KX_GameController* controller = nullptr;
    KX_Mission* mission = nullptr;
    // Held by value, since the mission only points at it and the fixture has to keep it alive
    // through the test.
    WithId<KX_MissionModel> missionModel{9901};
    // The object of the machine built last: Quest and RunAction both replace it, so a test with
    // two machines has to keep the first one's component itself.
    Platform::SceneObject* questObject = nullptr;
};

} // namespace DeploymentTests
