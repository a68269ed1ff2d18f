// The tutorial as the players meet it: the controls it lets them click, the message that waits for
// one of them, the arrows pointing at the interface, the pages it opens and the objective it sets.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "../story/StoryTestSupport.h"
#include "actions/tutorial/TutorialActions.h"
#include "content/KX_SaveLoader.h"
#include "ingame/KX_TutorialArrowController.h"
#include "platform/assets/resources/Resources.h"
#include "platform/render/Texture.h"

using namespace StoryTests;
using Platform::Json;

namespace {

class TutorialTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        KX_UI_Game::LastTutorialClicked = UI_Element::Invalid;
        NewGame(2);
        KX_GameData::GlobalVariables()->SetIsTutorial(true);
        Step(4, 0.05f);
    }
    void TearDown() override {
        KX_UI_Game::LastTutorialClicked = UI_Element::Invalid;
        StoryTest::TearDown();
    }
    // The HUD's training button, as the players tap it, and its page closed again: an open page
    // covers the HUD, so a later tap would not reach the button. Whether the page opened.
    bool ClickTraining() {
        const bool before = hub->SkillsPage->IsVisible();
        Tap(hub->ButtonTraining.Get());
        const bool opened = !before && hub->SkillsPage->IsVisible();
        if (hub->SkillsPage->IsVisible()) {
            hub->SkillsPage->Hide(false);
            hub->SetSkillsPageVisibility(false);
            Step(4, 0.05f);
        }
        return opened;
    }
    // The same, the click not left for a later wait.
    bool TapTraining() {
        const bool opened = ClickTraining();
        KX_UI_Game::LastTutorialClicked = UI_Element::Invalid;
        return opened;
    }
    static Json Tutorial(Json fields = Json::object()) { return Message("DisplayTutorialMessage", std::move(fields)); }
};

} // namespace

// Without a control to wait for, the whole interface is locked while the message shows and set
// back as it was afterwards; a tutorial message shows in the tutorial dialog.
TEST_F(TutorialTest, AMessageWithoutAControlLocksTheInterfaceUntilTheTapOn) {
    for (bool lockedBefore : {false, true}) {
        SCOPED_TRACE(lockedBefore);
        hub->SetIsLocked(lockedBefore);
        auto* fsm = Script(Tutorial());
        Go(fsm);
        MessagePopup* popup = WaitOpen();
        ASSERT_EQ(popup, hub->MessageDialogTutorial.Get());
        EXPECT_TRUE(hub->IsLocked());
        TapButton(ButtonsOf(popup)->_buttonNext);
        EXPECT_EQ(At(fsm), "Done");
        EXPECT_EQ(hub->IsLocked(), lockedBefore);
        EXPECT_FALSE(Open(popup));
    }
    hub->SetIsLocked(false);
    EXPECT_TRUE(TapTraining());
}

// Waiting for the training button: a tap on the message does nothing, every other control is
// refused, the training button closes the message and is no longer forced; the message is logged
// when its state is left.
TEST_F(TutorialTest, AMessageWaitingForAControlClosesOnlyWhenThatControlIsClicked) {
    auto* fsm = Script(Tutorial({{"WaitForUI", true}, {"UIToWaitFor", static_cast<int>(UI_Element::Log)}}));
    Go(fsm);
    MessagePopup* popup = WaitOpen();
    ASSERT_EQ(popup, hub->MessageDialogTutorial.Get());
    EXPECT_FALSE(ButtonsOf(popup)->_buttonNext->Object().ActiveInHierarchy()) << "no continue button";
    Tap(&popup->Object());
    Tap(hub->ButtonInventory.Get());
    EXPECT_FALSE(hub->InventoryPage->IsVisible()) << "only the forced control can be clicked";
    EXPECT_EQ(At(fsm), "Act");
    EXPECT_TRUE(LogLines().empty());
    Tap(hub->ButtonLog.Get());
    Step(10, 0.05f);
    EXPECT_EQ(At(fsm), "Done");
    EXPECT_FALSE(Open(popup));
    EXPECT_FALSE(hub->IsForcedElement(UI_Element::Log));
    EXPECT_EQ(LogLines(), std::vector<std::string>{"The gate is open."});
}

// Another event leads out of a waiting message: its dialog goes, its forced control is released,
// the arrows go unless it keeps them, and it is still logged.
TEST_F(TutorialTest, LeavingAWaitingMessageUndoesItsControlAndArrows) {
    KX_TutorialArrowController* arrows = KX_TutorialArrowController::Instance();
    ASSERT_TRUE(arrows);
    for (bool clearArrows : {true, false}) {
        SCOPED_TRACE(clearArrows);
        arrows->ClearAll();
        arrows->ShowArrow(KX_TutorialArrowController::UI_Positions::Skills, KX_TutorialArrowController::ArrowDirection::N, true,
                          Platform::Color{1, 1, 1, 1});
        auto* fsm = Script(Tutorial({{"WaitForUI", true}, {"UIToWaitFor", static_cast<int>(UI_Element::Skills)}, {"ClearArrowsOnExit", clearArrows}}));
        Go(fsm);
        MessagePopup* popup = WaitOpen();
        ASSERT_TRUE(popup);
        fsm->Machine()->SendEvent("AWAY");
        Step(12, 0.05f);
        EXPECT_EQ(At(fsm), "Away");
        EXPECT_FALSE(Open(popup));
        EXPECT_FALSE(hub->IsForcedElement(UI_Element::Skills));
        EXPECT_EQ(arrows->UsedCount(), clearArrows ? 0 : 1);
        EXPECT_EQ(LogLines().back(), "The gate is open.");
    }
}

// A click made before the wait and not taken yet satisfies it at once; entered again, it waits for
// a new click. A tutorial message entered after such a click waits for a new one.
TEST_F(TutorialTest, AnEarlierClickSatisfiesAWaitButNotATutorialMessage) {
    auto* wait = Script(Action("WaitForUI", {{"UIToWaitFor", static_cast<int>(UI_Element::Skills)}}));
    ASSERT_TRUE(ClickTraining());
    ASSERT_EQ(KX_UI_Game::LastTutorialClicked, UI_Element::Skills);
    Go(wait);
    Step(2, 0.05f);
    EXPECT_EQ(At(wait), "Done");
    EXPECT_EQ(KX_UI_Game::LastTutorialClicked, UI_Element::Invalid);
    Go(wait);
    Step(4, 0.05f);
    EXPECT_EQ(At(wait), "Act") << "a second entry waits again";
    ASSERT_TRUE(ClickTraining());
    EXPECT_EQ(At(wait), "Done");

    ASSERT_TRUE(ClickTraining());
    ASSERT_EQ(KX_UI_Game::LastTutorialClicked, UI_Element::Skills);
    auto* message = Script(Tutorial({{"WaitForUI", true}, {"UIToWaitFor", static_cast<int>(UI_Element::Skills)}}));
    Go(message);
    Step(10, 0.05f);
    EXPECT_EQ(At(message), "Act");
}

// Outside a tutorial the clicks are not recorded, so a wait never ends.
TEST_F(TutorialTest, OutsideATutorialAWaitDoesNotEnd) {
    KX_GameData::GlobalVariables()->SetIsTutorial(false);
    auto* wait = Script(Action("WaitForUI", {{"UIToWaitFor", static_cast<int>(UI_Element::Skills)}}));
    Go(wait);
    Tap(hub->ButtonTraining.Get());
    EXPECT_EQ(At(wait), "Act");
}

namespace {

struct GateCase {
    const char* name;
    Json actions;
    bool trainingOpens;
};

class GateTest : public TutorialTest, public ::testing::WithParamInterface<GateCase> {};

Json Forced(UI_Element e, bool on) { return StoryTest::Action("SetForcedUI", {{"ForcedElement", static_cast<int>(e)}, {"IsForced", on}}); }
Json Locked(UI_Element e, bool on, bool all = false) {
    return StoryTest::Action("SetLockedUI", {{"Element", static_cast<int>(e)}, {"IsLocked", on}, {"SetAll", all}});
}

} // namespace

TEST_P(GateTest, TheGateActionsDecideWhichControlsTheClicksReach) {
    const GateCase& c = GetParam();
    auto* fsm = Script(c.actions);
    Go(fsm);
    Step(2, 0.05f);
    EXPECT_EQ(At(fsm), "Done");
    EXPECT_EQ(TapTraining(), c.trainingOpens);
}

INSTANTIATE_TEST_SUITE_P(
    Gate, GateTest,
    ::testing::Values(GateCase{"ForcedItself", Json::array({Forced(UI_Element::Skills, true)}), true},
                      GateCase{"ForcedAnother", Json::array({Forced(UI_Element::Inventory, true)}), false},
                      GateCase{"ForcedThenReleased", Json::array({Forced(UI_Element::Inventory, true), Forced(UI_Element::Inventory, false)}), true},
                      GateCase{"ForcedThenCleared", Json::array({Forced(UI_Element::Inventory, true), StoryTest::Action("ClearForcedUI")}), true},
                      GateCase{"LockedItself", Json::array({Locked(UI_Element::Skills, true)}), false},
                      GateCase{"LockedAnother", Json::array({Locked(UI_Element::Log, true)}), true},
                      GateCase{"LockedThenUnlocked", Json::array({Locked(UI_Element::Skills, true), Locked(UI_Element::Skills, false)}), true},
                      GateCase{"AllLocked", Json::array({Locked(UI_Element::Invalid, true, true)}), false},
                      GateCase{"AllLockedThenUnlocked", Json::array({Locked(UI_Element::Invalid, true, true), Locked(UI_Element::Invalid, false, true)}), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Pages by script: in a mission the three pages open with their fade and City does nothing; on the
// world map City opens the armory.
TEST_F(TutorialTest, PagesOpenByScriptAsTheSceneAllows) {
    auto page = [this](GamePageType type, bool visible) {
        auto* fsm = Script(Action("SetPageVisibility", {{"Page", static_cast<int>(type)}, {"IsVisible", visible}}));
        Go(fsm);
        Step(20, 0.05f);
        EXPECT_EQ(At(fsm), "Done");
    };
    page(GamePageType::Log, true);
    EXPECT_TRUE(hub->LogPage->IsVisible());
    page(GamePageType::Log, false);
    EXPECT_FALSE(hub->LogPage->IsVisible());
    page(GamePageType::City, true);
    EXPECT_FALSE(hub->OperationsPage->IsVisible()) << "no armory in a mission";

    KX_LevelLoader::SetCurrentScene(Scene::WorldMap);
    hub->ResetForScene(Scene::WorldMap);
    Step(4, 0.05f);
    page(GamePageType::City, true);
    EXPECT_TRUE(hub->OperationsPage->IsVisible());
    EXPECT_EQ(hub->CurrentPage(), GamePageType::City);
}

TEST_F(TutorialTest, SelectingATrackerViewOutOfRangeSelectsNothing) {
    auto* fsm = Script(Action("SelectMenuIndex", {{"Menu", 0}, {"Index", 7}}));
    Go(fsm);
    Step(2, 0.05f);
    EXPECT_EQ(At(fsm), "Done");
    EXPECT_EQ(hub->HeroMenu->SelectedMiniView(), nullptr);
    auto* second = Script(Action("SelectMenuIndex", {{"Menu", 0}, {"Index", 1}}));
    Go(second);
    Step(2, 0.05f);
    EXPECT_EQ(hub->HeroMenu->SelectedMiniView(), (*hub->HeroMenu->Items)[1].Get());
}

// The objective shows on the log page and comes back the same from the saved game, text of the
// players' own with the log's delimiters included.
TEST_F(TutorialTest, AnObjectiveWithInsertsReadsTheSameAfterASaveAndLoad) {
    ASSERT_TRUE(Platform::Localization::LoadCSV("KEY,English\nSTORY_TEST_GOAL,Bring {0} home\n"));
    Json packet = {{"Key", "STORY_TEST_GOAL"}};
    packet["Inserts"] = Json::array({{{"IsUsed", true}, {"Filter", 10}, {"RawText", "Ada | the [Bold]"}}});
    auto* fsm = Script(Action("SetObjective", {{"Message", packet}}));
    Go(fsm);
    EXPECT_EQ(At(fsm), "Done");
    const std::string shown = hub->LogPage->CurrentObjectiveText();
    EXPECT_EQ(shown, "Bring Ada | the [Bold] home");
    ASSERT_TRUE(KX_GameData::Save(true, false, false));
    std::shared_ptr<SerializedGame> saved = KX_GameData::ReadFromDisk(0, false);
    ASSERT_TRUE(saved);
    // What a loaded game shows: the saved line, read back and put into words again.
    std::optional<LogEntry> objective = MasterMessageCache::DecompressMessage(saved->CurrentObjective);
    ASSERT_TRUE(objective) << saved->CurrentObjective;
    EXPECT_EQ(objective->ResolveLocalization(), shown);
}

// ---- arrows ----

namespace {

using Pos = KX_TutorialArrowController::UI_Positions;
using Dir = KX_TutorialArrowController::ArrowDirection;

class ArrowTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        arrows = KX_TutorialArrowController::Instance();
        ASSERT_TRUE(arrows);
        ASSERT_GE(arrows->Arrows.size(), 2u);
    }
    Platform::StateMachineComponent* Show(Pos at, Dir direction, bool clear, Json color = Json()) {
        Json fields = {{"Location", static_cast<int>(at)}, {"Orientation", static_cast<int>(direction)}, {"ClearCurrentArrows", clear}};
        if (!color.is_null()) fields["ArrowColor"] = color;
        auto* fsm = Script(Action("ShowTutorialArrow", fields));
        Go(fsm);
        EXPECT_EQ(At(fsm), "Done");
        return fsm;
    }
    int Shown() const {
        int n = 0;
        for (const auto& a : arrows->Arrows) n += a && a->ActiveSelf();
        return n;
    }
    static float Degrees(const Platform::SceneObject& arrow) {
        const glm::quat q = arrow.GetTransform().LocalRotation();
        return glm::degrees(2.0f * std::atan2(q.z, q.w));
    }
    KX_TutorialArrowController* arrows = nullptr;
};

} // namespace

TEST_F(ArrowTest, ArrowsComeFromThePoolInTurnAndGoTogether) {
    Show(Pos::Skills, Dir::N, true);
    Show(Pos::Log, Dir::E, false);
    EXPECT_EQ(Shown(), 2);
    Show(Pos::Inventory, Dir::S, true);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(arrows->Arrows[0]->GetTransform().Position(), hub->ButtonInventory->GetTransform().Position() * glm::vec3(1, 1, 0));
    auto* hide = Script(Action("HideTutorialArrows"));
    Go(hide);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(arrows->UsedCount(), 0);
}

TEST_F(ArrowTest, ABeyondThePoolArrowIsRefusedAndTheOthersStay) {
    const size_t pool = arrows->Arrows.size();
    for (size_t i = 0; i < pool; ++i) Show(Pos::Skills, Dir::N, i == 0);
    const size_t errors = _log.Errors().size();
    Show(Pos::Log, Dir::W, false);
    EXPECT_EQ(Shown(), static_cast<int>(pool));
    ASSERT_EQ(_log.Errors().size(), errors + 1);
    EXPECT_NE(_log.Errors().back().find(KX_TutorialArrowController::kPoolExhausted), std::string::npos);
}

namespace {

struct TurnCase {
    Dir direction;
    float degrees;
};

class ArrowTurnTest : public ArrowTest, public ::testing::WithParamInterface<TurnCase> {};

} // namespace

TEST_P(ArrowTurnTest, AnArrowIsTurnedByItsDirectionAndTinted) {
    Show(Pos::Skills, GetParam().direction, true, Json{{"r", 1.0}, {"g", 0.0}, {"b", 0.0}, {"a", 1.0}});
    const Platform::SceneObject& arrow = *arrows->Arrows[0];
    float expected = std::fmod(GetParam().degrees + 720.0f, 360.0f), got = std::fmod(Degrees(arrow) + 720.0f, 360.0f);
    EXPECT_NEAR(got, expected, 0.01f);
    const auto* sprite = arrow.GetComponentInChildren<Platform::SpriteWidget>(true);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->GetColor().g, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Directions, ArrowTurnTest,
                         ::testing::Values(TurnCase{Dir::N, 90.0f}, TurnCase{Dir::E, 0.0f}, TurnCase{Dir::SE, -45.0f}, TurnCase{Dir::S, -90.0f},
                                           TurnCase{Dir::NW, -225.0f}));

// Places without a default widget, and tracker views the tracker does not hold (a party of two
// has no fourth hero), stand at the origin.
TEST_F(ArrowTest, PlacesWithoutAWidgetStandAtTheOrigin) {
    for (Pos at : {Pos::StoreOpen, Pos::InGameMenu, Pos::Hero4, Pos::Invalid}) {
        SCOPED_TRACE(static_cast<int>(at));
        EXPECT_EQ(arrows->GetWidgetPosition(at), glm::vec3(0.0f));
    }
    EXPECT_EQ(arrows->GetWidgetPosition(Pos::Hero2), (*hub->HeroMenu->Items)[1]->Object().GetTransform().Position());
    EXPECT_EQ(arrows->GetWidgetPosition(Pos::Medpacks), hub->ButtonMedPack->GetTransform().Position());
}

// ---- story background ----

namespace {

using Effect = Actions::EditStoryBackground::BackgroundEffect;
using Image = Actions::EditStoryBackground::BackgroundImage;

class StoryBackgroundTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        // The pictures load as the app loads them.
        Platform::RegisterTextureLoaders(Rt().GetResources());
    }
    Platform::StateMachineComponent* Edit(Effect effect, int image) {
        auto* fsm = Script(Action("EditStoryBackground", {{"Effect", static_cast<int>(effect)}, {"Image", image}}));
        Go(fsm);
        return fsm;
    }
    // Until the script's state is left, at most a few seconds of frames.
    void UntilDone(Platform::StateMachineComponent* fsm) {
        for (int i = 0; i < 120 && At(fsm) == "Act"; ++i) Step(1, 0.05f);
    }
    bool Shown() const { return hub->TaskBackground->Object().ActiveInHierarchy(); }
    static std::shared_ptr<Platform::Texture> Picture(Image image) {
        return Platform::Resources::Current()->TryLoad<Platform::Texture>(Actions::EditStoryBackground::ImagePath(image));
    }
};

} // namespace

// Every picture a script can name is bundled, and values outside the table show the war room.
TEST_F(StoryBackgroundTest, EveryBackgroundPictureIsBundled) {
    for (const auto& member : Platform::EnumNames<Image>().members) {
        SCOPED_TRACE(member.name);
        EXPECT_TRUE(Picture(member.value));
    }
    for (int outside : {0, 2, 88, -4})
        EXPECT_EQ(Actions::EditStoryBackground::ImagePath(static_cast<Image>(outside)), Actions::EditStoryBackground::ImagePath(Image::BG_WarRoom));
}

// Enabling fades the background in with the picture and finishes after the fade; a live change
// swaps the picture and finishes at once; disabling fades it out and lets the picture go.
TEST_F(StoryBackgroundTest, TheBackgroundFadesInChangesLiveAndFadesOut) {
    ASSERT_TRUE(hub->TaskBackground);
    ASSERT_FALSE(Shown());
    auto* in = Edit(Effect::Enable, static_cast<int>(Image::BG_Desert));
    EXPECT_EQ(At(in), "Act") << "waits for the fade";
    UntilDone(in);
    EXPECT_EQ(At(in), "Done");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(hub->TaskBackground->MainTexture(), Platform::AssetPtr(Picture(Image::BG_Desert)));

    auto* live = Edit(Effect::ChangeImageLive, 0);
    EXPECT_EQ(At(live), "Done");
    Step(60, 0.05f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(hub->TaskBackground->MainTexture(), Platform::AssetPtr(Picture(Image::BG_WarRoom)));

    auto* out = Edit(Effect::Disable, 0);
    UntilDone(out);
    EXPECT_EQ(At(out), "Done");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(hub->TaskBackground->MainTexture(), nullptr);
}
