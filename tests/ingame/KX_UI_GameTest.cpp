// The interface hub: the click gate, which popup lies on top, the layout per scene and the
// medpack counter.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "HubTestSupport.h"
#include "frontend/KX_StartUpMenuController.h"
#include "frontend/MissionSelector.h"
#include "content/KX_MissionModel.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "ingame/KX_MenuPageController.h"
#include "ingame/KX_OperationsPageController.h"
#include "platform/widgets/Tweens.h"
#include "ingame/KX_OptionsPage.h"
#include "support/TestRuntime.h"

using namespace HubTests;

namespace {

// Seconds per step, small enough to stop inside the fades below: two steps make 0.1 s, half of the
// story background's 0.2 s fade, and twenty make 1 s, well past its end.
constexpr float kDt = 0.05f;

// The rows fix how three inputs combine: the hub's lock flag, the forced list and the locked list.
// While the forced list holds anything, an ordinary element outside it is refused; the lock flag
// refuses even a forced one. Surge priority and log pass in every row.
TEST_F(HubTest, ClickGate) {
    Wake();
    constexpr UI_Element kSurge = UI_Element::ActivationSurgePriority, kLog = UI_Element::Log;
    constexpr UI_Element kFinish = UI_Element::ActivationFinish, kInfo = UI_Element::ActivationInfo;
    struct Case {
        const char* name;
        bool locked;
        std::vector<UI_Element> forced, lockedList;
        // Answers for surge priority, log, finish, info.
        std::array<bool, 4> expected;
    };
    // In the fourth row finish stands in both lists. Being forced gets it past the forced list,
    // yet the locked list still refuses it, so a lock wins over a force; info is refused for not
    // being forced.
    const std::vector<Case> cases = {
        {"nothing set", false, {}, {}, {true, true, true, true}},
        {"hub locked", true, {}, {}, {true, true, false, false}},
        {"finish forced", false, {kFinish}, {}, {true, true, true, false}},
        {"finish forced and locked", false, {kFinish}, {kFinish}, {true, true, false, false}},
        {"info locked", false, {}, {kInfo}, {true, true, true, false}},
        {"the two always allowed, locked and not forced", false, {kFinish}, {kSurge, kLog}, {true, true, true, false}},
        {"locked with finish forced", true, {kFinish}, {}, {true, true, false, false}},
    };
    for (const Case& c : cases) {
        hub->SetIsLocked(c.locked);
        // All rows share one hub, so both lists are emptied before a row fills them. Otherwise
        // finish, locked in the fourth row, would still be refused in the fifth, which expects it
        // to pass.
        hub->ClearForcedElements();
        hub->ClearLockedElements();
        for (UI_Element e : c.forced) hub->AddForcedElement(e);
        for (UI_Element e : c.lockedList) hub->AddLockedElement(e);
        const std::array<bool, 4> got = {hub->CanClickElement(kSurge), hub->CanClickElement(kLog), hub->CanClickElement(kFinish),
                                         hub->CanClickElement(kInfo)};
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(hub->IsLocked(), c.locked) << c.name << ": asking changes nothing";
    }
}

TEST_F(HubTest, ElementListsHoldEachElementOnceAndNothingBeforeTheHubWakes) {
    // Wake has not run, so this add has no list to go into and is dropped without failing.
    hub->AddForcedElement(UI_Element::ActivationFinish);
    EXPECT_FALSE(hub->IsForcedElement(UI_Element::ActivationFinish)) << "no lists before the hub is initialized";
    Wake();
    hub->AddForcedElement(UI_Element::ActivationFinish);
    hub->AddForcedElement(UI_Element::ActivationFinish);
    EXPECT_TRUE(hub->IsForcedElement(UI_Element::ActivationFinish));
    // Two adds and one removal tell a list of unique entries from one that keeps copies: had the
    // second add stored another entry, finish would still be forced here.
    hub->RemoveForcedElement(UI_Element::ActivationFinish);
    EXPECT_FALSE(hub->IsForcedElement(UI_Element::ActivationFinish)) << "one removal takes an element added twice";
    hub->AddLockedElement(UI_Element::ActivationPause);
    hub->AddLockedElement(UI_Element::ActivationPause);
    hub->RemoveLockedElement(UI_Element::ActivationPause);
    // Asked through the click gate, this also relies on the forced list being empty again: with
    // finish still in it, pause would be refused for that reason and not for its own lock.
    EXPECT_TRUE(hub->CanClickElement(UI_Element::ActivationPause));
}

// The question is whether something lies above the given dialog, not whether the dialog itself is
// open: with nothing open all four answer true. In the game scene an open interrupt covers the
// tutorial and main dialogs, and an open tutorial covers the main one. In the other scenes listed
// neither covers anything.
TEST_F(HubTest, TopMessagePopupPerSceneAndDialog) {
    Wake();
    // Bit flags, so that one number describes both dialogs: kBoth is 1 | 2, and the loop takes
    // each dialog's bit out with &.
    enum Dialogs { kNone = 0, kTutorial = 1, kInterrupt = 2, kBoth = 3 };
    struct Case {
        Scene scene;
        int open;
        // Answers for the main, tutorial, interrupt and world-map dialogs.
        std::array<bool, 4> expected;
    };
    const std::vector<Case> cases = {
        {Scene::Game, kNone, {true, true, true, true}},
        {Scene::Game, kTutorial, {false, true, true, true}},
        {Scene::Game, kInterrupt, {false, false, true, true}},
        {Scene::Game, kBoth, {false, false, true, true}},
        {Scene::WorldMap, kBoth, {true, true, true, true}},
        {Scene::Titlescreen, kBoth, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        KX_LevelLoader::SetCurrentScene(c.scene);
        Open(hub->MessageDialogTutorial, (c.open & kTutorial) != 0);
        Open(hub->MessageDialogInterrupt, (c.open & kInterrupt) != 0);
        const std::array<bool, 4> got = {hub->IsTopMessagePopup(hub->MessageDialog.Get()), hub->IsTopMessagePopup(hub->MessageDialogTutorial.Get()),
                                         hub->IsTopMessagePopup(hub->MessageDialogInterrupt.Get()),
                                         hub->IsTopMessagePopup(hub->MessageDialogWorldmap.Get())};
        EXPECT_EQ(got, c.expected) << "scene " << static_cast<int>(c.scene) << ", open " << c.open;
        EXPECT_FALSE(hub->IsTopMessagePopup(nullptr));
    }
}

TEST_F(HubTest, IsShowingMessageCountsOpenDialogsAndTheTwoAnimations) {
    Wake();
    EXPECT_FALSE(hub->IsShowingMessage());
    Open(hub->MessageDialogTask);
    EXPECT_TRUE(hub->IsShowingMessage());
    Open(hub->MessageDialogTask, false);
    hub->IsTurnTransitioning = true;
    EXPECT_TRUE(hub->IsShowingMessage()) << "a turn change with no popup open";
    hub->IsTurnTransitioning = false;
    hub->IsSpawnRandomAnimating = true;
    EXPECT_TRUE(hub->IsShowingMessage()) << "a deployment roulette";
    hub->IsSpawnRandomAnimating = false;
    // Clearing the reference makes the question meet a popup that is not assigned; it has to pass
    // over it rather than follow a null.
    hub->MessageDialogWorldmap.Reset();
    EXPECT_FALSE(hub->IsShowingMessage()) << "an unset popup counts as closed";
}

// Part of the reset is common to all listed scenes: popups closed, animation flags cleared,
// element lists emptied, the hub object switched on. The panels follow the scene. Each row starts
// from a deliberately spoilt state, so a step left out shows.
TEST_F(HubTest, ResetForScene) {
    Wake();
    struct Case {
        Scene scene;
        bool hud;
        // Title, shared, world map, mission, story background; -1 keeps what was there.
        std::array<int, 5> panels;
        bool medpack;
    };
    // The world map and the game share the HUD, the shared panel and the story background; they
    // differ in their own panel and in the medpack button and label.
    const std::vector<Case> cases = {
        {Scene::Titlescreen, false, {1, 0, 0, 0, 0}, false}, {Scene::WorldMap, true, {0, 1, 1, 0, 1}, false},
        {Scene::Game, true, {0, 1, 0, 1, 1}, true},          {Scene::DemoScene, false, {0, 0, 0, 0, 0}, false},
        {Scene::CampaignPromo, false, {0, 0, 0, 0, 0}, false}, {Scene::Loading, false, {-1, -1, -1, -1, -1}, false},
        {Scene::Cutscene, false, {-1, -1, -1, -1, -1}, false},
    };
    // Pointers to the hub's own references, in the order of Case::panels. The two are matched by
    // index, so a change to one order needs the same change in the other.
    const std::array<Ref<SceneObject>*, 5> panels = {&hub->PanelTitlescreen, &hub->PanelSharedGameWorldmap, &hub->PanelWorldmap, &hub->PanelGame,
                                                     &hub->PanelStoryBG};
    for (const Case& c : cases) {
        // A mixed start, so "unchanged" is told apart from any fixed layout.
        const std::array<bool, 5> before = {true, false, true, false, true};
        for (size_t i = 0; i < panels.size(); ++i) (*panels[i])->SetActive(before[i]);
        hubObject->SetActive(false);
        Open(hub->MessageDialog);
        Open(hub->MessageDialogInterrupt);
        hub->ButtonCloseDrawer->SetActive(true);
        hub->AddForcedElement(UI_Element::ActivationFinish);
        hub->AddLockedElement(UI_Element::ActivationInfo);
        hub->SetIsLocked(true);
        // A roulette or a banner change cut off by the scene change.
        hub->IsSpawnRandomAnimating = true;
        hub->IsTurnTransitioning = true;

        hub->ResetForScene(c.scene);
        const int scene = static_cast<int>(c.scene);
        EXPECT_FALSE(hub->IsSpawnRandomAnimating) << scene;
        EXPECT_FALSE(hub->IsTurnTransitioning) << scene;
        EXPECT_FALSE(hub->IsShowingMessage()) << scene << ": taps are taken again";
        EXPECT_TRUE(hubObject->ActiveSelf()) << scene;
        EXPECT_FALSE(hub->MessageDialog->Object().ActiveSelf()) << scene;
        EXPECT_FALSE(hub->MessageDialogInterrupt->Object().ActiveSelf()) << scene;
        EXPECT_FALSE(On(hub->ButtonCloseDrawer)) << scene;
        EXPECT_EQ(On(hub->HUD), c.hud) << scene;
        EXPECT_EQ(On(hub->ButtonMedPack), c.medpack) << scene;
        EXPECT_EQ(On(hub->LabelMedpacs), c.medpack) << scene;
        for (size_t i = 0; i < panels.size(); ++i) {
            // For loading, -1 gives back before[i], so the title panel must still be on and the
            // shared panel off. A 0 or 1 ignores before[i].
            const bool want = c.panels[i] < 0 ? before[i] : c.panels[i] == 1;
            EXPECT_EQ((*panels[i])->ActiveSelf(), want) << "scene " << scene << ", panel " << i;
        }
        EXPECT_FALSE(hub->IsForcedElement(UI_Element::ActivationFinish)) << scene;
        EXPECT_FALSE(hub->CanClickElement(UI_Element::ActivationFinish)) << scene << ": the lock flag stays";
        // The lock flag alone would refuse info, so it has to be lifted before the locked list can
        // be judged. A forced list still holding finish would refuse info too, which is why that
        // list is checked first.
        hub->SetIsLocked(false);
        EXPECT_TRUE(hub->CanClickElement(UI_Element::ActivationInfo)) << scene << ": the locked list is emptied";
    }
}

// Every layout closes the location panel; the world map's also brings its panel's bars to rest.
TEST_F(HubTest, TheLayoutClosesTheLocationPanelAndTheMapsLayoutRestsItsBars) {
    Wake();
    SceneObject* panelObject = Child("MissionSelector", hub->PanelWorldmap.Get());
    auto* panel = panelObject->AddComponent<QRN::KX::MissionSelector>();
    panel->LocationParent.Reset(Child("Location", panelObject));
    panel->InputBlocker.Reset(Child("InputBlocker", panelObject));
    auto* top = Child("Top", panelObject)->AddComponent<Platform::TweenPosition>();
    top->from = glm::vec3(0, 0, 0);
    top->to = glm::vec3(0, 100, 0);
    panel->PanelTweenTop.Reset(top);
    hub->MissionSelector.Reset(panel);
    for (Scene scene : {Scene::Game, Scene::WorldMap}) {
        const int s = static_cast<int>(scene);
        panel->LocationParent->SetActive(true);
        panel->InputBlocker->SetActive(true);
        // The tween is set running from its start in both passes, so a stopped tween at factor 1
        // has to come from the layout. In the game scene it must stay enabled: that layout leaves
        // the bars alone.
        top->SetEnabled(true);
        top->ResetToBeginning();
        hub->ResetForScene(scene);
        EXPECT_FALSE(panel->LocationParent->ActiveSelf()) << s;
        EXPECT_FALSE(panel->InputBlocker->ActiveSelf()) << s;
        EXPECT_EQ(top->Enabled(), scene != Scene::WorldMap) << s;
        if (scene == Scene::WorldMap) EXPECT_FLOAT_EQ(top->Factor(), 1.0f) << "the bar rests at its end";
    }
}

// The story background shows over a locked interface and hides again; on the world map the
// map's credits and mission list fade out while it shows. A second show only warns.
TEST_F(HubTest, TheStoryBackgroundShowsAndHidesOverALockedInterface) {
    auto fadeOn = [](SceneObject* o, float seconds) {
        auto* tween = o->AddComponent<Platform::TweenAlpha>();
        tween->SetEnabled(false);
        tween->SetDuration(seconds);
        return tween;
    };
    SceneObject* backgroundObject = Child("TaskBackground", hub->PanelStoryBG.Get());
    auto* background = backgroundObject->AddComponent<Platform::TextureWidget>();
    Platform::TweenAlpha* fade = fadeOn(backgroundObject, 0.2f);
    backgroundObject->SetActive(false);
    hub->TaskBackground.Reset(background);
    SceneObject* armoryObject = Child("OperationsPage");
    auto* armory = armoryObject->AddComponent<QRN::KX::KX_OperationsPageController>();
    Platform::TweenAlpha* currency = fadeOn(Child("Currency", hub->PanelWorldmap.Get()), 0.1f);
    Platform::TweenAlpha* missions = fadeOn(Child("Missions", hub->PanelWorldmap.Get()), 0.1f);
    armory->TweenCurrency.Reset(currency);
    armory->TweenMissionSelection.Reset(missions);
    hub->OperationsPage.Reset(armory);
    Wake();
    // A cutscene keeps the panels of the world map before it: the background only fades there.
    for (Scene scene : {Scene::Game, Scene::WorldMap, Scene::Cutscene}) {
        const int s = static_cast<int>(scene);
        KX_LevelLoader::SetCurrentScene(scene);
        hub->ResetForScene(scene);
        armoryObject->SetActive(true);
        // Both lists start fully shown in each pass, so a factor of 0 later has to come from the
        // show and not from the pass before.
        for (Platform::TweenAlpha* t : {currency, missions}) {
            t->SetFactor(1.0f);
            t->Sample(1.0f);
        }
        // A fresh texture in each pass, because hiding at the end of the pass before released the
        // last one.
        background->SetTexture(std::make_shared<Platform::Texture>());
        hub->StartCoroutine(hub->CoroutineAnimateStoryBGVisibility(true));
        Step(2, kDt);
        EXPECT_TRUE(hub->IsLocked()) << s << ": locked while it moves";
        Step(20, kDt);
        EXPECT_TRUE(backgroundObject->ActiveSelf()) << s;
        EXPECT_FLOAT_EQ(fade->Factor(), 1.0f) << s;
        EXPECT_FALSE(hub->IsLocked()) << s;
        // 0 means faded out. In the game and the cutscene the lists must still be at the 1 set
        // above.
        const float mapLists = scene == Scene::WorldMap ? 0.0f : 1.0f;
        EXPECT_FLOAT_EQ(currency->Factor(), mapLists) << s;
        EXPECT_FLOAT_EQ(missions->Factor(), mapLists) << s;

        _log.Clear();
        hub->StartCoroutine(hub->CoroutineAnimateStoryBGVisibility(true));
        Step(2, kDt);
        EXPECT_TRUE(_log.Contains("Please use 'ChangeImageLive' to change images while the TaskBackground is on.")) << s;
        EXPECT_FALSE(hub->IsLocked()) << s << ": a second show does not lock";

        hub->StartCoroutine(hub->CoroutineAnimateStoryBGVisibility(false));
        Step(2, kDt);
        EXPECT_TRUE(hub->IsLocked()) << s;
        Step(20, kDt);
        EXPECT_FALSE(backgroundObject->ActiveSelf()) << s;
        EXPECT_FALSE(background->MainTexture()) << s << ": its picture released";
        EXPECT_FALSE(hub->IsLocked()) << s;
        EXPECT_FLOAT_EQ(currency->Factor(), 1.0f) << s << ": the map's lists come back";
        EXPECT_FLOAT_EQ(missions->Factor(), 1.0f) << s;
    }
}

// Every layout sets the menu page's buttons up for the place: surrender only in a mission that
// can be lost.
TEST_F(HubTest, TheLayoutSetsUpTheMenuButtonsForThePlace) {
    SceneObject* pageObject = Child("MenuPage");
    auto* menu = pageObject->AddComponent<QRN::KX::KX_MenuPageController>();
    menu->ButtonSurrender.Reset(Child("ButtonSurrender", pageObject));
    menu->ButtonSaveQuit.Reset(Child("ButtonSaveQuit", pageObject));
    hub->MenuPage.Reset(menu);
    auto* controller = SceneObject::Create("GameController")->AddComponent<QRN::KX::KX_GameController>();
    auto* mission = SceneObject::Create("Mission")->AddComponent<QRN::KX::KX_Mission>();
    QRN::KX::KX_MissionModel model;
    // The mission keeps a plain pointer to this local model, so a change to model.CanFail in the
    // loop is seen at the next layout without setting the mission again.
    mission->Model = &model;
    controller->SetCurrentMission(mission);
    Wake();
    struct Case {
        Scene scene;
        bool canFail;
        bool surrender;
    };
    // The third row can fail but lies on the world map, so the button needs both conditions: the
    // game scene and a mission that can fail.
    for (const Case& c : {Case{Scene::Game, true, true}, Case{Scene::Game, false, false}, Case{Scene::WorldMap, true, false}}) {
        model.CanFail = c.canFail;
        // The button starts as the opposite of the expected state, so a layout that does nothing
        // fails in each row.
        menu->ButtonSurrender->SetActive(!c.surrender);
        KX_LevelLoader::SetCurrentScene(c.scene);
        hub->ResetForScene(c.scene);
        EXPECT_EQ(menu->ButtonSurrender->ActiveSelf(), c.surrender) << static_cast<int>(c.scene) << " " << c.canFail;
        EXPECT_TRUE(menu->ButtonSaveQuit->ActiveSelf());
    }
    // The model lives on the stack and ends with this test; the controller lets go of the mission
    // that points to it before that happens.
    controller->SetCurrentMission(nullptr);
}

TEST_F(HubTest, TheTitleLayoutAsksTheDifficultyPageForItsPictures) {
    Wake();
    SceneObject* setupObject = Child("Setup", hub->PanelTitlescreen.Get());
    auto* setup = setupObject->AddComponent<QRN::KX::KX_GameSetupController>();
    auto* difficulty = Child("Difficulty", setupObject)->AddComponent<QRN::KX::KX_CampaignDifficultySelection>();
    difficulty->_textureDifficultyNormal.Reset(Child("Normal", &difficulty->Object())->AddComponent<Platform::TextureWidget>());
    setup->DifficultyController.Reset(difficulty);
    // Attached after waking, so the layout that waking performs cannot have asked for the picture.
    // The log gathers over both calls below, which is why the world map, expected to ask for
    // nothing, comes before the title.
    hub->GameSetupController.Reset(setup);
    // None of the pictures is bundled yet: the request shows as the missing resource's error.
    hub->ResetForScene(Scene::WorldMap);
    EXPECT_FALSE(_log.Contains(QRN::KX::KX_CampaignDifficultySelection::kNormalPicture));
    hub->ResetForScene(Scene::Titlescreen);
    EXPECT_TRUE(_log.Contains(QRN::KX::KX_CampaignDifficultySelection::kNormalPicture));
}

TEST_F(HubTest, WakingLaysOutTheCurrentSceneAndSurvivesSceneLoads) {
    // Scene and popup are prepared before waking, because the first layout runs inside it: the
    // mission panel comes on and the popup closes without a call to ResetForScene here.
    KX_LevelLoader::SetCurrentScene(Scene::Game);
    Open(hub->MessageDialogTask);
    Wake();
    EXPECT_TRUE(hubObject->DontDestroyOnLoad());
    EXPECT_EQ(KX_UI_Game::Existing(), hub);
    EXPECT_TRUE(On(hub->PanelGame));
    EXPECT_FALSE(On(hub->PanelTitlescreen));
    EXPECT_FALSE(hub->MessageDialogTask->Object().ActiveSelf());
    EXPECT_FALSE(hub->IsLocked());
}

TEST_F(HubTest, MedPackCounter) {
    Wake();
    // Kept as a plain pointer because the hub's reference is cleared below, while the label itself
    // lives on and can still be read.
    Label* counter = hub->LabelMedPackCount.Get();
    // Zero is still shown; -1 hides the label although its text is written all the same. Twelve
    // comes last to prove that the label returns after having been hidden.
    for (int count : {3, 0, -1, 12}) {
        hub->SetMedPackCount(count);
        EXPECT_EQ(counter->Text(), std::to_string(count));
        EXPECT_EQ(counter->Object().ActiveSelf(), count >= 0) << count;
    }
    hub->LabelMedPackCount.Reset();
    hub->SetMedPackCount(5);
    EXPECT_EQ(counter->Text(), "12") << "nothing without the label";
}

TEST_F(HubTest, ResetTitlescreenTurnsTheStartUpMenuOnAndTheSetUpOff) {
    Wake();
    {
        // A capture of its own in an inner scope keeps these two errors out of the second capture,
        // which has to stay empty.
        TestSupport::LogCapture log;
        hub->ResetTitlescreen();
        EXPECT_EQ(log.Errors(), (std::vector<std::string>{"No startup controller!", "No setup controller!"}));
    }
    SceneObject* menus = Child("Menus", hub->PanelTitlescreen.Get());
    SceneObject* startUp = Child("StartUp", menus);
    startUp->AddComponent<QRN::KX::KX_StartUpMenuController>();
    SceneObject* setup = Child("Setup", menus);
    setup->AddComponent<QRN::KX::KX_GameSetupController>();
    startUp->SetActive(false);
    // With the parent off too, a search limited to active objects would find neither controller.
    // ActiveSelf reads an object's own flag, so the parent's state does not affect the checks
    // below.
    menus->SetActive(false);
    TestSupport::LogCapture log;
    hub->ResetTitlescreen();
    EXPECT_TRUE(startUp->ActiveSelf()) << "found under an inactive parent";
    EXPECT_FALSE(setup->ActiveSelf());
    EXPECT_TRUE(log.Errors().empty());
}

TEST(OptionsPageTest, LanguageNameForCode) {
    using QRN::KX::KX_OptionsPage;
    const std::vector<std::pair<const char*, const char*>> known = {
        {"en", "English"}, {"de", "German"}, {"es", "Spanish"}, {"fr", "French"}, {"it", "Italian"}};
    for (const auto& [code, name] : known) EXPECT_EQ(KX_OptionsPage::GetOrvelLanguageForCode(code), std::optional<std::string>(name)) << code;
    // The match is exact: case counts, a region suffix is not cut off, so en-US does not become
    // en, and a language's name is not a code. An unknown code gives an empty optional instead of
    // a default language.
    for (const char* other : {"", "EN", "pt", "English", "en-US"})
        EXPECT_EQ(KX_OptionsPage::GetOrvelLanguageForCode(other), std::nullopt) << other;
}

} // namespace
