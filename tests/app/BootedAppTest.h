#pragma once
// The app as it starts: the bundled content, the boot scene run through its start-up sequence to
// the title screen with the interface, headless on the test clock, with a temporary data folder.
// Tests start games on it and move between the places of the scene flow.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppSetup.h"
#include "app/ScriptTargets.h"
#include "content/GameFsmVariables.h"
#include "content/KX_GameData.h"
#include "content/KX_CampaignSerializer.h"
#include "content/KX_SaveLoader.h"
#include "content/KX_UserCollectionManager.h"
#include "engine/KX_Campaign.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_EnemyActivationPopup.h"
#include "engine/KX_GameController.h"
#include "engine/KX_LevelLoader.h"
#include "engine/KX_Mission.h"
#include "engine/KX_NewRoundVisual.h"
#include "engine/KX_Player.h"
#include "framework/CameraController.h"
#include "framework/AssetPackageManager.h"
#include "framework/GlobalVariablesSerializer.h"
#include "framework/IYieldableComponent.h"
#include "framework/PersistentSceneObject.h"
#include "frontend/KX_CampaignLocation.h"
#include "frontend/KX_CampaignMapOverlays.h"
#include "frontend/KX_CampaignRecapController.h"
#include "frontend/KX_CampaignTaskManager.h"
#include "frontend/KX_GameSetupController.h"
#include "frontend/KX_RaidRecapController.h"
#include "frontend/KX_RewardDialog.h"
#include "frontend/KX_StartUpMenuController.h"
#include "frontend/MissionSelector.h"
#include "ingame/KX_UI_Game.h"
#include "platform/fsm/FsmGlobals.h"
#include "platform/input/Input.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/object/Layers.h"
#include "platform/system/Application.h"
#include "platform/system/Paths.h"
#include "platform/time/Time.h"
#include "platform/widgets/Localization.h"
#include "platform/world/Scene.h"
#include "support/TestRuntime.h"
#include "ui/KX_AssetLoader.h"
#include "ui/MessageButtonController.h"
#include "ui/MessagePopup.h"

namespace AppTests {

using namespace QRN::KX;

class BootedAppTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        Platform::Paths::SetInstallPath(App::DefaultInstallDir());
        ResetStatics();
        RuntimeTest::SetUp();
        BootToTitle();
    }
    // The app's start: services, the boot scene, the start-up sequence up to the title screen.
    void BootToTitle() {
        _services = std::make_unique<App::AppServices>(Rt(), false, std::string(), RenderBackend());
        KX_AssetLoader::SetAssetPackagesURL(std::string());
        ASSERT_NE(Rt().Scenes().LoadSceneNow("Boot", Platform::LoadSceneMode::Single), nullptr);
        ASSERT_TRUE(Rt().StepUntil(
            [this] {
                auto* boot = QRN::Common::PersistentSceneObject::IsInitialized() ? QRN::Common::PersistentSceneObject::Instance() : nullptr;
                return boot && boot->StartupFinished() && IsLoaded(KX_LevelLoader::kTitlescreenScene) && IsLoaded("UI");
            },
            3000))
            << "the start-up reaches the title screen";
    }
    // Where the board's frames go (null: recorded only); a test with a window gives its own.
    virtual std::shared_ptr<Platform::IRenderBackend> RenderBackend() { return nullptr; }
    void TearDown() override {
        _services.reset();
        RuntimeTest::TearDown();
        ResetStatics();
        Platform::FsmGlobals::Clear();
        Platform::Layers::Reset();
    }
    static void ResetStatics() {
        KX_AssetLoader::ResetState();
        QRN::Common::AssetPackageManager::ResetState();
        Platform::Localization::Clear();
        // The catalogue keeps the models of the database it was built from; each run has its own.
        KX_UserCollectionManager::Clear();
        QRN::Common::GlobalVariablesSerializer::ResetForTests();
        GameFsmVariables::ResetForTests();
        KX_LevelLoader::SetCurrentScene(Scene::Titlescreen);
        // Each run's clock starts at 0: the slots' tap gate starts over with it.
        KX_SaveSlot::s_timeLastClicked = -1000.0;
    }

    // The app quit and started again on the same data folder.
    void RestartApp() {
        _services.reset();
        ResetStatics();
        Restart();
        Platform::FsmGlobals::Clear();
        Platform::Layers::Reset();
        BootToTitle();
    }

    bool IsLoaded(const std::string& scene) { return Rt().Scenes().IsLoaded(scene); }
    // A tap on the object's place would reach it: nothing (a banner's blocker, a page) lies over it.
    static bool ReachesInterface(const Platform::SceneObject& object) {
        glm::vec2 point;
        return Platform::InterfaceCamera::ScreenPointOf(object, point) && Platform::InterfaceCamera::Raycast(point) == &object;
    }

    // A tap on the interface object at the hierarchy path, as an input script's tap-object, then
    // a few frames; false when there is no such object active on screen.
    bool TapPath(const std::string& path) { return TapOnScreen(Rt().Find(path), 3); }
    // A tap on an interface object where the interface camera shows it, then `frames` frames;
    // false when it is missing, switched off or off screen.
    bool TapOnScreen(const Platform::SceneObject* object, int frames) {
        glm::vec2 point;
        if (!object || !object->ActiveInHierarchy() || !Platform::InterfaceCamera::ScreenPointOf(*object, point)) return false;
        Platform::Input::Tap(point.x, point.y);
        Step(frames);
        return true;
    }
    // A player's tap on an interface object (or a component's); a failed tap names the object.
    void Tap(const Platform::SceneObject* object, int frames = 6) {
        ASSERT_TRUE(TapOnScreen(object, frames)) << "cannot tap " << (object ? object->Name() : "a missing object");
    }
    void Tap(const Platform::Component* c, int frames = 6) { Tap(c ? c->ObjectPtr() : nullptr, frames); }
    // Runs frames until the object at the path is active (a page or dialog has come up).
    bool WaitForPath(const std::string& path, int maxFrames = 600) {
        return Rt().StepUntil([this, path] {
            Platform::SceneObject* object = Rt().Find(path);
            return object && object->ActiveInHierarchy();
        }, maxFrames);
    }
    // Runs frames until no screen of the front end moves: taps during a move are dropped.
    bool WaitUntilSettled(int maxFrames = 1200) {
        return Rt().StepUntil([] {
            KX_UI_Game* hub = KX_UI_Game::Existing();
            KX_GameSetupController* setup = hub ? hub->GameSetupController.Get() : nullptr;
            KX_MenuTransitioner* transitioner = setup ? setup->MenuTransitioner.Get() : nullptr;
            return !(setup && setup->InTransition) && !(transitioner && (transitioner->IsBlockingInput() || transitioner->InTransition));
        }, maxFrames);
    }
    // Waits for the object and for the screens to stand still, then taps it; a failed step names
    // the object.
    void TapWhenShown(const std::string& path) {
        ASSERT_TRUE(WaitForPath(path)) << path << " does not come up";
        RunSeconds(0.5);
        ASSERT_TRUE(WaitUntilSettled()) << "the front end does not settle before " << path;
        ASSERT_TRUE(TapPath(path)) << "cannot tap " << path;
    }
    // The new game a player sets up on the title screen's pages.
    struct NewGameByTaps {
        std::string campaignId = "CAM_1";
        std::vector<int> heroIds{1, 2};
        int slot = 0;
        std::string partyName = "Harbour Watch";
        // For a campaign without a tutorial (a campaign with one is played at Normal).
        bool hard = false;
        // Called just before the tap that begins the game (a seed for the game's draws).
        std::function<void()> beforeBegin;
    };
    static std::string TitlePath(const std::string& path) { return "UI Root/PanelTitlescreen/" + path; }
    // From the title screen through the set-up pages by taps, as a player does: the reminder closed
    // when it shows, the campaign or raid, its difficulty, the slot (an occupied one overwritten),
    // "played before" for a campaign with a tutorial, the heroes by id, the typed party name; then
    // the frames until the game's first place is up.
    void StartNewGameByTaps(const NewGameByTaps& game) {
        KX_CampaignModel* campaign = KX_UserCollectionManager::GetCampaign(game.campaignId, false);
        ASSERT_TRUE(campaign) << game.campaignId;
        ASSERT_NO_FATAL_FAILURE(ShowTitleMenu());
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("StartUpMenu/MenuButtons/GridButtons/ButtonNewGame")));
        ASSERT_NO_FATAL_FAILURE(
            TapWhenShown(TitlePath(campaign->IsRaid ? "StartUpMenu/MenuButtons/NewGameTab/Buttons/ButtonNewRaid" : "StartUpMenu/MenuButtons/NewGameTab/Buttons/ButtonNewCampaign")));
        const std::string grid = campaign->IsRaid ? "RaidGrid" : "CampaignGrid";
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/CampaignPage/CampaignScroll/" + grid + "/Campaign_" + game.campaignId)));
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/CampaignPage/ButtonContinue")));
        if (!campaign->HasTutorial)
            ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath(game.hard ? "GameSetup/DifficultyPage/ButtonHard" : "GameSetup/DifficultyPage/ButtonNormal")));
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/SavePage/Slot" + std::to_string(game.slot + 1) + "/SlotButton")));
        if (KX_SaveLoader::SaveExists(game.slot, false)) ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/SavePage/DeleteDialog/ButtonConfirm")));
        if (campaign->HasTutorial) ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/SavePage/FirstTimeDialog/ButtonYes")));
        for (int id : game.heroIds)
            ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/HeroPage/HeroScroll/HeroGrid/Hero_" + std::to_string(id))));
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/HeroPage/ButtonContinue")));
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/PartyPage/PartyNameInput")));
        TypeText(game.partyName);
        ASSERT_TRUE(WaitForPath(TitlePath("GameSetup/PartyPage/ButtonContinue")));
        if (game.beforeBegin) game.beforeBegin();
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/PartyPage/ButtonContinue")));
        ASSERT_TRUE(RunUntilPlaying()) << "the new game does not start";
    }
    // On the world map, as a player begins an offered mission: once the campaign's script is idle, a
    // tap on the overlay of the mission's location, on the mission's row in the location panel and
    // on Begin; then the frames until the mission is up.
    void BeginMissionFromMapByTaps(int missionId) {
        KX_MissionModel* mission = KX_UserCollectionManager::GetMission(missionId, false);
        ASSERT_TRUE(mission && mission->Location) << "mission " << missionId;
        ASSERT_TRUE(Rt().StepUntil([] { return KX_LevelLoader::CurrentScene() == Scene::WorldMap && MapIdle(); }, 1800))
            << "the world map does not come to rest";
        std::string location;
        for (const auto& overlay : KX_CampaignMapOverlays::Instance()->Overlays)
            if (overlay && overlay->Node && overlay->Node->Model == mission->Location) location = overlay->Node->Object().Name();
        ASSERT_FALSE(location.empty()) << "the map shows no overlay at the location of mission " << missionId;
        ASSERT_NO_FATAL_FAILURE(OpenLocation(location));
        ASSERT_NO_FATAL_FAILURE(OpenActivityDetails(mission));
        ASSERT_NO_FATAL_FAILURE(Tap(LocationPanel()->ButtonBegin.Get(), 2));
        ASSERT_TRUE(RunUntilPlaying() && KX_LevelLoader::CurrentScene() == Scene::Game) << "mission " << missionId << " does not begin";
    }
    // From the title screen, Load and the slot's tap; then the frames until the game is up again.
    void LoadSlotByTaps(int slot) {
        ASSERT_NO_FATAL_FAILURE(ShowTitleMenu());
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("StartUpMenu/MenuButtons/GridButtons/ButtonLoad")));
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/SavePage/Slot" + std::to_string(slot + 1) + "/SlotButton")));
        ASSERT_TRUE(RunUntilPlaying()) << "slot " << slot << " does not load";
    }
    // The title menu with its buttons in, the first-start reminder closed when it shows.
    void ShowTitleMenu() {
        ASSERT_TRUE(Rt().StepUntil([this] {
            Platform::SceneObject* reminder = Rt().Find(TitlePath("StartUpMenu/CompanionReminder"));
            KX_UI_Game* hub = KX_UI_Game::Existing();
            Platform::SceneObject* panel = hub ? hub->PanelTitlescreen.Get() : nullptr;
            auto* menu = panel ? panel->GetComponentInChildren<KX_StartUpMenuController>(true) : nullptr;
            return (reminder && reminder->ActiveInHierarchy()) || (menu && menu->IsStartupDone() && menu->Object().ActiveInHierarchy());
        }, 1200)) << "the title menu does not come up";
        if (Platform::SceneObject* reminder = Rt().Find(TitlePath("StartUpMenu/CompanionReminder")); reminder && reminder->ActiveInHierarchy())
            ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("StartUpMenu/CompanionReminder/ButtonClose")));
        // The buttons' slide-in ends by laying the tabs out afresh: a tab opened before that shows
        // closed, so the players (and the tests) wait for the buttons.
        ASSERT_TRUE(Rt().StepUntil([] {
            KX_UI_Game* hub = KX_UI_Game::Existing();
            Platform::SceneObject* panel = hub ? hub->PanelTitlescreen.Get() : nullptr;
            auto* menu = panel ? panel->GetComponentInChildren<KX_StartUpMenuController>(true) : nullptr;
            return menu && menu->IsStartupDone();
        }, 1200)) << "the title buttons do not come in";
    }
    // The frames until a mission or the world map is up and the scene flow has ended its move.
    bool RunUntilPlaying(int maxFrames = 6000) {
        const bool up = Rt().StepUntil([] {
            ContinueCutscene();
            const Scene scene = KX_LevelLoader::CurrentScene();
            return (scene == Scene::Game || scene == Scene::WorldMap) && !KX_LevelLoader::IsLoading();
        }, maxFrames);
        return up && RunTransition();
    }

    // Text typed into the focused text field, as an input script's type.
    void TypeText(const std::string& text) {
        Platform::Input::InjectText(text);
        Step(2);
    }

    // A new game of CAM_1 (or of another campaign or raid) for `players` heroes (ids 1 up) in slot
    // `slot`, set up as the new-game pages leave it: globals reset for the party, the party's
    // starting items, the record current.
    std::shared_ptr<SerializedGame> NewCampaignGame(int players, int slot = 0, const std::string& campaignId = "CAM_1") {
        auto game = std::make_shared<SerializedGame>();
        game->Campaign = KX_UserCollectionManager::GetCampaign(campaignId, true);
        game->CampaignId = campaignId;
        game->SaveIndex = slot;
        game->PartyName = "Harbour Watch";
        game->Players.emplace();
        game->Items.emplace();
        for (int i = 0; i < players; ++i) {
            KX_HeroModel* hero = KX_UserCollectionManager::GetHero(i + 1, false);
            game->Players->push_back(std::make_shared<KX_Player>(hero));
            for (KX_InventoryItemModel* item : hero->StartingItems) game->Items->push_back(item);
        }
        KX_GameData::GlobalVariables()->ResetAll(players);
        KX_GameData::Initialize(game, 0);
        return game;
    }

    // A campaign's own text table, as the set-up pages and the save-slot page load it.
    bool LoadCampaignTexts(const std::string& campaignId) {
        auto* boot = QRN::Common::PersistentSceneObject::Instance();
        Platform::RoutineHandle load = boot->StartCoroutine(boot->CoroutineLoadCampaignLocalization(campaignId, "en"));
        return Rt().StepUntil([load] { return !load.IsRunning(); }, 600);
    }

    // Runs frames until the transition under way has ended.
    // A prologue or an ending that plays on the way is read and continued, and the recap at the end
    // of a campaign or raid tapped away once it has shown everything, as a player does.
    bool RunTransition(int maxFrames = 3000) {
        return Rt().StepUntil([] {
            ContinueCutscene();
            CloseRecap();
            return !KX_LevelLoader::IsLoading();
        }, maxFrames);
    }
    // A tap on the recap that waits for one.
    static void CloseRecap() {
        KX_UI_Game* hub = KX_UI_Game::Existing();
        if (!hub) return;
        for (KX_RecapController* recap : {static_cast<KX_RecapController*>(hub->CampaignRecapController.Get()),
                                          static_cast<KX_RecapController*>(hub->RaidRecapController.Get())}) {
            glm::vec2 point;
            if (recap && recap->IsWindowOpen() && !recap->IsHiding() && (!recap->InputBlocker || !recap->InputBlocker->ActiveInHierarchy()) &&
                ReachesInterface(recap->Object()) && Platform::InterfaceCamera::ScreenPointOf(recap->Object(), point))
                Platform::Input::Tap(point.x, point.y);
        }
    }
    // A tap on the cutscene's continue button while a cutscene waits for it.
    static void ContinueCutscene() {
        KX_UI_Game* hub = KX_UI_Game::Existing();
        KX_CutsceneController* player = hub ? hub->CutsceneController.Get() : nullptr;
        Platform::Button* button = player ? player->ButtonContinue.Get() : nullptr;
        glm::vec2 point;
        if (player && player->IsPlaying && button && button->Object().ActiveInHierarchy() &&
            Platform::InterfaceCamera::ScreenPointOf(button->Object(), point))
            Platform::Input::Tap(point.x, point.y);
    }
    void RunSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0) + 1); }
    // A tap on the screen where the board node stands, the camera brought over it first.
    void TapBoardNode(const Platform::SceneObject* node) {
        ASSERT_TRUE(node) << "no such board node";
        QRN::Common::CameraController::SnapCameraTo(node->GetTransform().Position());
        Step(2);
        const glm::vec2 centre(Platform::Device::ScreenWidth() / 2.0f, Platform::Device::ScreenHeight() / 2.0f);
        Platform::Input::InjectTouchBegan(0, centre);
        Platform::Input::InjectTouchEnded(0, centre);
        Step(3);
    }

    // ---- the world map by taps ----
    static KX_Campaign* MapCampaign() { return KX_CampaignSerializer::FindCampaign(); }
    static KX_CampaignTaskManager* MapTasks() { return MapCampaign() ? MapCampaign()->TaskManager.Get() : nullptr; }
    static MissionSelector* LocationPanel() { return KX_UI_Game::Existing()->MissionSelector.Get(); }
    // The campaign has done its work: no processing, no task spawning, no scene load.
    static bool MapIdle() {
        KX_Campaign* campaign = MapCampaign();
        KX_CampaignTaskManager* tasks = MapTasks();
        return campaign && !campaign->IsProcessing() && tasks && tasks->TaskCurrentlySpawning == 0 && !KX_LevelLoader::IsLoading();
    }
    // The overlay that shows a location, null when it has none.
    static KX_LocationUIOverlay* OverlayAt(const std::string& location) {
        for (const auto& overlay : KX_CampaignMapOverlays::Instance()->Overlays)
            if (overlay && overlay->Node && overlay->Node->Object().Name() == location) return overlay.Get();
        return nullptr;
    }
    // The mission's last words read, the reward dialog tapped away and the frames until the world
    // map is up and idle.
    void FinishOnTheRewardDialog() {
        auto* dialog = KX_UI_Game::Existing()->RewardDialog.Get();
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(StepAnswering([dialog] { return dialog->Object().ActiveInHierarchy() && !dialog->IsRevealing(); }, 900));
        Tap(dialog, 2);
        // A second tap while the dialog fades is dropped: one return to the map only.
        Tap(dialog, 2);
        ASSERT_TRUE(RunTransition());
        ASSERT_EQ(KX_LevelLoader::CurrentScene(), Scene::WorldMap);
        ASSERT_TRUE(Rt().StepUntil(MapIdle, 1800));
        Step(40);
    }
    // Taps a location's overlay and waits for the zoom and the panel's opening.
    void OpenLocation(const std::string& location) {
        KX_LocationUIOverlay* overlay = OverlayAt(location);
        ASSERT_TRUE(overlay) << location << " shows no overlay";
        Tap(overlay, 2);
        ASSERT_TRUE(Rt().StepUntil([] { return LocationPanel()->IsLocationVisible() && !LocationPanel()->InputBlocker->ActiveSelf(); }, 300));
    }
    // Taps the row of a mission or task in the open location panel and waits for its details.
    void OpenActivityDetails(const ICampaignActivity* activity) {
        LocationActivity* row = nullptr;
        for (const auto& r : LocationPanel()->LocationActivities)
            if (r && r->Object().ActiveSelf() && r->GetActivity() == activity) row = r.Get();
        ASSERT_TRUE(row) << "no row for " << (activity ? activity->GetNameKey() : std::string("nothing"));
        Tap(row, 2);
        ASSERT_TRUE(Rt().StepUntil([] { return LocationPanel()->IsDetailsVisible() && !LocationPanel()->InputBlocker->ActiveSelf(); }, 120));
    }

    // ---- the players at the table, in a mission ----
    // The buttons of a dialog that waits for the players: open, on top, past its input delay and
    // no roulette spinning; null otherwise.
    static QRN::Common::MessageButtonController* WaitingButtons(QRN::Common::MessagePopup* dialog) {
        KX_UI_Game* hub = KX_UI_Game::Existing();
        QRN::Common::MessageButtonController* buttons = dialog ? dialog->_buttonController.Get() : nullptr;
        if (!hub || !buttons || !dialog->Object().ActiveInHierarchy() || hub->IsSpawnRandomAnimating || !buttons->IsInputEnabled() ||
            !buttons->IsPopupOnTop())
            return nullptr;
        return buttons;
    }
    static bool Shown(const Platform::Ref<QRN::Common::GameViewButton>& b) { return b && b->Object().ActiveInHierarchy(); }
    // A finger's tap on the object at the path (the input script's tap-object), then the frames for
    // its answer and a slide.
    void TapAt(const std::string& path, double seconds = 0.6) {
        std::string why;
        ASSERT_TRUE(App::TapObject(Rt(), path, why)) << path << ": " << why;
        RunSeconds(seconds);
    }
    // The object at the path is there and shown.
    bool Shown(const std::string& path) {
        Platform::SceneObject* o = Rt().Find(path);
        return o && o->ActiveInHierarchy();
    }
    static std::string DialogText(QRN::Common::MessagePopup* dialog) {
        if (!dialog || !dialog->Object().ActiveInHierarchy() || !dialog->_localizedText) return {};
        auto* label = dialog->_localizedText->GetComponent<Platform::Label>();
        return label ? label->Text() : std::string();
    }
    // A tap on the answer the hub's message dialog waits for: a colour choice confirmed with the
    // colour it offers first, a numbered choice (how many figures of a group stand on the board)
    // answered `figures` (or the most it offers), any other message continued. False when the
    // dialog waits for nothing (closed, fading, spinning its roulette or in its input delay).
    bool AnswerMessage(int figures = 1) {
        KX_UI_Game* hub = KX_UI_Game::Existing();
        QRN::Common::MessageButtonController* buttons = WaitingButtons(hub ? hub->MessageDialog.Get() : nullptr);
        if (!buttons) return false;
        std::vector<const Platform::SceneObject*> choices;
        for (const auto& b : buttons->_linkedButtons)
            if (Shown(b)) choices.push_back(b->ObjectPtr());
        const Platform::SceneObject* answer = nullptr;
        if (Shown(buttons->_buttonConfirmColorPick)) answer = buttons->_buttonConfirmColorPick->ObjectPtr();
        else if (!choices.empty()) answer = choices[static_cast<size_t>(std::clamp(figures, 1, static_cast<int>(choices.size())) - 1)];
        else if (Shown(buttons->_buttonNext)) answer = buttons->_buttonNext->ObjectPtr();
        if (answer && _answered) {
            const std::string text = DialogText(hub->MessageDialog.Get());
            if (!text.empty() && (_answered->empty() || _answered->back() != text)) _answered->push_back(text);
        }
        return answer && TapOnScreen(answer, 3);
    }
    // When set, each message the players answer (AnswerMessage) is written down here in order.
    std::vector<std::string>* _answered = nullptr;
    // The text of the hub's message dialog while it is up, else "".
    static std::string MessageText() {
        KX_UI_Game* hub = KX_UI_Game::Existing();
        return DialogText(hub ? hub->MessageDialog.Get() : nullptr);
    }
    // A tap on the answer the story dialog waits for: the yes (the first choice, or the confirm) or
    // the no (the second choice, or the cancel) of a question, else its continue. False when it
    // waits for nothing.
    bool AnswerStory(bool confirm = true) {
        KX_UI_Game* hub = KX_UI_Game::Existing();
        QRN::Common::MessageButtonController* buttons = WaitingButtons(hub ? hub->MessageDialogTask.Get() : nullptr);
        if (!buttons) return false;
        std::vector<const Platform::SceneObject*> choices;
        for (const auto& b : buttons->_linkedButtons)
            if (Shown(b)) choices.push_back(b->ObjectPtr());
        const Platform::SceneObject* answer = nullptr;
        if (choices.size() >= 2)
            answer = choices[confirm ? 0 : 1];
        else if (Shown(buttons->_buttonConfirm) && Shown(buttons->_buttonCancel))
            answer = (confirm ? buttons->_buttonConfirm : buttons->_buttonCancel)->ObjectPtr();
        else if (Shown(buttons->_buttonNext))
            answer = buttons->_buttonNext->ObjectPtr();
        return answer && TapOnScreen(answer, 3);
    }
    // The story dialog's text while it is up, else "".
    static std::string StoryText() {
        KX_UI_Game* hub = KX_UI_Game::Existing();
        return DialogText(hub ? hub->MessageDialogTask.Get() : nullptr);
    }
    // Frames until `done` holds, every story message continued and every question answered
    // `confirm`; the texts shown, in order, go to `shown` when given.
    bool StepAnsweringStory(const std::function<bool()>& done, bool confirm, std::vector<std::string>* shown = nullptr, int maxFrames = 3000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return true;
            const std::string text = StoryText();
            if (shown && !text.empty() && (shown->empty() || shown->back() != text)) shown->push_back(text);
            if (!AnswerStory(confirm)) Step();
        }
        return done();
    }
    // Frames until `done` holds, every message of the mission's script answered as it comes
    // (deployments, reinforcement prompts).
    bool StepAnswering(const std::function<bool()>& done, int maxFrames = 3000, int figures = 1) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return true;
            CloseRecap();
            if (!AnswerMessage(figures)) Step();
        }
        return done();
    }
    void RunSecondsAnswering(double seconds) {
        const double until = Platform::Time::TimeSinceStart() + seconds;
        StepAnswering([until] { return Platform::Time::TimeSinceStart() >= until; }, static_cast<int>(seconds * 60.0) + 600);
    }
    // The mission's script is between events: no quest event in work, no message up, no banner.
    static bool MissionScriptIdle() {
        KX_GameController* controller = KX_GameController::Existing();
        KX_Mission* mission = controller ? controller->CurrentMission() : nullptr;
        KX_UI_Game* hub = KX_UI_Game::Existing();
        if (!mission || !hub) return false;
        auto* yieldable = mission->Object().GetComponent<QRN::Common::IYieldableComponent>();
        QRN::Common::MessagePopup* dialog = hub->MessageDialog.Get();
        KX_NewRoundVisual* banner = hub->RoundVisual.Get();
        return !(yieldable && yieldable->IsProcessing()) && !(dialog && dialog->Object().ActiveSelf()) && !hub->IsTurnTransitioning &&
               !hub->IsSpawnRandomAnimating && !(banner && banner->Object().ActiveSelf());
    }
    // A mission's set-up played to its first round: at least `seconds`, and until its script has
    // deployed the enemy (the players answering its messages) and is idle.
    bool PlaySetUp(double seconds = 3.5) {
        const double until = Platform::Time::TimeSinceStart() + seconds;
        double idleSince = -1.0;
        return StepAnswering([until, &idleSince] {
            const double now = Platform::Time::TimeSinceStart();
            if (!MissionScriptIdle()) idleSince = -1.0;
            else if (idleSince < 0.0) idleSince = now;
            // The script's work and the round's banner follow one another: idle for a while is done.
            return now >= until && idleSince >= 0.0 && now - idleSince >= 0.5;
        }, 6000);
    }
    // The heroes at the table: one after another reports an activation, every enemy card is
    // confirmed by a tap on its Finish once it shows, and every message of the script is answered,
    // a player acting at most every 0.6 s, until `done` holds. With `cards`, each confirmed card
    // is written down: round, group, target, bonus and action.
    bool PlayUntil(const std::function<bool()>& done, int maxFrames = 6000, std::vector<std::string>* cards = nullptr) {
        KX_UI_Game* hub = KX_UI_Game::Existing();
        double lastAction = -1.0;
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return true;
            const double now = Platform::Time::TimeSinceStart();
            if (now - lastAction >= 0.6 && AnswerMessage()) {
                lastAction = now;
                continue;
            }
            Step();
            if (now - lastAction < 0.6) continue;
            KX_EnemyActivationController* engine = KX_EnemyActivationController::Existing();
            if (engine && engine->IsRunning()) {
                KX_EnemyActivationPopup* card = hub->EnemyActivationPopup.Get();
                if (engine->GetCurrentActivationState() != ActivationState::WaitingForFinish || !card || !card->IsVisible() ||
                    card->IsTweening() || !card->ButtonFinish)
                    continue;
                const KX_EnemyActivation* shown = engine->currentActivation();
                const KX_EnemyGroup* group = shown ? shown->Group.Get() : nullptr;
                const std::string line = std::to_string(KX_GameData::GlobalVariables()->Round()) + " " + (group ? group->Object().Name() : "?") +
                                         " " + (shown ? shown->TargetKey : "") + " " + (shown && shown->Bonus ? shown->Bonus->Key : "-") + " " +
                                         (shown && shown->Action ? shown->Action->Key : "-");
                if (TapOnScreen(card->ButtonFinish.Get(), 1)) {
                    if (cards) cards->push_back(line);
                    lastAction = now;
                }
                continue;
            }
            if (hub->IsTurnTransitioning || !MissionScriptIdle()) continue;
            const auto& players = *KX_GameData::Players();
            for (size_t seat = 0; seat < players.size(); ++seat)
                if (players[seat]->Hero->CanActivate()) {
                    if (TapHeroActivation(static_cast<int>(seat))) lastAction = Platform::Time::TimeSinceStart();
                    break;
                }
        }
        return done();
    }
    // A tap on the seat's portrait in the hero tracker (a second one when the first only unselected
    // it, still selected from its last report) until the drawer control at `control` (a path below
    // the tracker) is up and has slid out; false when it does not come.
    bool OpenHeroDrawer(int seat, const std::string& control) {
        KX_UI_Game* hub = KX_UI_Game::Existing();
        if (!hub || !hub->HeroMenu) return false;
        const std::string heroes = hub->HeroMenu->Object().FullPath() + "/";
        const auto up = [this, path = heroes + control] {
            Platform::SceneObject* button = Rt().Find(path);
            return button && button->ActiveInHierarchy();
        };
        for (int tap = 0; tap < 2 && !up(); ++tap) {
            if (!TapOnScreen(Rt().Find(heroes + "Grid/Hero" + std::to_string(seat)), 1)) return false;
            Rt().StepUntil(up, 45);
        }
        Step(36);
        return up();
    }
    static KX_Hero* SeatHero(int seat) {
        const auto* players = KX_GameData::Players();
        if (!players || seat < 0 || static_cast<size_t>(seat) >= players->size()) return nullptr;
        return (*players)[static_cast<size_t>(seat)]->Hero.get();
    }
    // A player's report of the seat's activation: the hero's portrait, then Confirm in the drawer;
    // true when the hero's activation was counted.
    bool TapHeroActivation(int seat) {
        const KX_Hero* hero = SeatHero(seat);
        if (!hero || !OpenHeroDrawer(seat, "ConfirmDrawer/Confirm")) return false;
        const int used = hero->ActivationsUsed();
        if (!TapOnScreen(Rt().Find(KX_UI_Game::Existing()->HeroMenu->Object().FullPath() + "/ConfirmDrawer/Confirm"), 2)) return false;
        return hero->ActivationsUsed() > used;
    }
    // A player's report of the seat's wound: the hero's portrait, Wound in its info drawer and the
    // question's confirm; true when the hero's state went down a step.
    bool TapHeroWound(int seat) {
        const KX_Hero* hero = SeatHero(seat);
        if (!hero || !OpenHeroDrawer(seat, "InfoDrawer/Wound")) return false;
        const KX_Hero::HeroStatus before = hero->Status();
        KX_UI_Game* hub = KX_UI_Game::Existing();
        if (!TapOnScreen(Rt().Find(hub->HeroMenu->Object().FullPath() + "/InfoDrawer/Wound"), 2)) return false;
        QRN::Common::MessageButtonController* buttons = nullptr;
        Rt().StepUntil([&buttons, hub] {
            buttons = WaitingButtons(hub->MessageDialogInterrupt.Get());
            return buttons && Shown(buttons->_buttonConfirm);
        }, 120);
        if (!buttons || !TapOnScreen(buttons->_buttonConfirm->ObjectPtr(), 3)) return false;
        return hero->Status() != before;
    }

    // Errors and warnings: anything the app complained of (a template or machine it could not read, a
    // saved machine that does not match, a missing picture or sound).
    std::vector<std::string> Faults() const {
        std::vector<std::string> faults = _log.Errors();
        for (const auto& line : _log.Lines())
            if (line.level == Platform::LogLevel::Warning) faults.push_back("warning: " + line.message);
        return faults;
    }

    std::unique_ptr<App::AppServices> _services;
};

} // namespace AppTests
