// The story messages as the players meet them: the dialog each scene or override picks, the taps
// that answer it, the events and log lines the answers give, and a late answer after the script
// moved on.

#include <gtest/gtest.h>

#include "StoryTestSupport.h"
#include "engine/KX_Campaign.h"
#include "frontend/KX_CampaignTaskManager.h"

using namespace StoryTests;
using Platform::Json;

namespace {

using Dialog = Platform::Ref<MessagePopup> KX_UI_Game::*;

// One row of the dialog table. The expected dialog is a pointer to a member of the hub's UI rather
// than a dialog, because the rows are built outside any running test; the test body resolves it
// with `hub->*expected` against its own hub.
struct DialogCase {
    const char* name;
    Scene scene;
    bool overrideDialog;
    // Counts only while overrideDialog is true: the OverrideOff row passes 20 on the world map and
    // still expects the world map dialog. With the override on, 0 leaves the choice to the scene.
    int overrideType;
    Dialog expected; // null: no dialog
};

class MessageTest : public StoryTest, public ::testing::WithParamInterface<DialogCase> {};

} // namespace

// The scene is set both on the loader and on the hub before the script starts, since the dialog is
// picked from the scene when no override names one. The message is logged by the answer, not by
// the opening, so the log is checked on both sides of the tap.
TEST_P(MessageTest, ShowsInTheDialogOfItsSceneOrOverrideAndFinishesAfterTheContinueTap) {
    const DialogCase& c = GetParam();
    KX_LevelLoader::SetCurrentScene(c.scene);
    hub->ResetForScene(c.scene);
    Step(4, 0.05f);
    auto* fsm = Script(Message("DisplayMessage", {{"OverridePopupDialog", c.overrideDialog}, {"PopupOverride", c.overrideType}}));
    Go(fsm);
    // A null member pointer tests false, so this branch must return before `hub->*c.expected` is
    // evaluated below.
    if (!c.expected) {
        // Nothing could answer it: the script goes on at once and the fault is logged.
        Step();
        EXPECT_EQ(At(fsm), "Done");
        EXPECT_EQ(OpenDialog(), nullptr);
        EXPECT_FALSE(_log.Errors().empty());
        return;
    }
    // Null after three seconds without a dialog, which the next assertion turns into a stop before
    // the popup is used. Once a dialog opens, WaitOpen steps 16 more frames so that it takes taps.
    MessagePopup* popup = WaitOpen();
    ASSERT_EQ(popup, (hub->*c.expected).Get());
    EXPECT_EQ(TextOf(popup), "The gate is open.");
    EXPECT_EQ(At(fsm), "Act");
    EXPECT_TRUE(LogLines().empty()) << "logged on the answer";
    TapButton(ButtonsOf(popup)->_buttonNext);
    EXPECT_FALSE(Open(popup));
    EXPECT_EQ(At(fsm), "Done");
    EXPECT_EQ(LogLines(), std::vector<std::string>{"The gate is open."});
}

INSTANTIATE_TEST_SUITE_P(Scenes, MessageTest,
                         ::testing::Values(DialogCase{"Mission", Scene::Game, false, 0, &KX_UI_Game::MessageDialog},
                                           DialogCase{"WorldMap", Scene::WorldMap, false, 0, &KX_UI_Game::MessageDialogWorldmap},
                                           DialogCase{"OverrideOff", Scene::WorldMap, false, 20, &KX_UI_Game::MessageDialogWorldmap},
                                           DialogCase{"AutomaticOverride", Scene::Game, true, 0, &KX_UI_Game::MessageDialog},
                                           DialogCase{"Story", Scene::Game, true, 20, &KX_UI_Game::MessageDialogTask},
                                           DialogCase{"WorldmapTutorial", Scene::Game, true, 16, &KX_UI_Game::MessageDialogWorldmapTutorial},
                                           DialogCase{"TitleScreen", Scene::Titlescreen, false, 0, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// The story dialog's title names the mission in a mission, the task being processed on the world
// map, and stays as it was outside a task; any other dialog takes the story background down.
TEST_F(StoryTest, TheStoryDialogIsTitledByTheMissionOrTheTaskInHand) {
    // Reads the label anew on each call, so the same lambda serves before and after the title
    // changes.
    auto title = [this] { return hub->TaskDialogTitle->GetComponent<Platform::Label>()->Text(); };
    auto* fsm = Script(Message("DisplayMessage", {{"OverridePopupDialog", true}, {"PopupOverride", 20}}));
    Go(fsm);
    ASSERT_EQ(WaitOpen(), hub->MessageDialogTask.Get());
    EXPECT_EQ(title(), "The Quiet Harbour");
    TapButton(ButtonsOf(hub->MessageDialogTask.Get())->_buttonNext);
    ASSERT_EQ(At(fsm), "Done");

    // From here on the test runs on the world map. The script is kept: GO is a global transition,
    // so it enters Act again from Done, and the same override keeps picking the story dialog.
    KX_LevelLoader::SetCurrentScene(Scene::WorldMap);
    hub->ResetForScene(Scene::WorldMap);
    auto* campaignObject = Platform::SceneObject::Create("Campaign");
    // The manager sits on a tagged child and is added before the campaign component. The assertion
    // after the two frames makes sure that the campaign holds this very manager, as the task title
    // checked later depends on it.
    Platform::SceneObject* holder = Platform::SceneObject::Create("TaskManager", campaignObject);
    holder->SetTag("TaskManager");
    auto* tasks = holder->AddComponent<KX_CampaignTaskManager>();
    auto* campaign = campaignObject->AddComponent<KX_Campaign>();
    Step(2, 0.05f);
    ASSERT_EQ(campaign->TaskManager.Get(), tasks);
    ASSERT_FALSE(KX_UserCollectionManager::GetTasks(false).empty());
    KX_CampaignTaskModel* task = KX_UserCollectionManager::GetTasks(false).front();
    // The task comes from the collection with its own name key, so a known text is loaded under
    // that key and the title can be compared with a fixed string.
    ASSERT_TRUE(Platform::Localization::LoadCSV("KEY,English\n" + task->NameKey + ",A Debt Repaid\n"));
    Go(fsm);
    ASSERT_EQ(WaitOpen(), hub->MessageDialogTask.Get());
    // The title still reads what the mission run above wrote into it, which is how this shows that
    // nothing was written this time.
    EXPECT_EQ(title(), "The Quiet Harbour") << "no task in hand: the title stays";
    TapButton(ButtonsOf(hub->MessageDialogTask.Get())->_buttonNext);
    // The pending id is what puts a task in hand; the same script then gives the title from that
    // task's name key.
    tasks->PendingTaskId = task->Id();
    Go(fsm);
    ASSERT_EQ(WaitOpen(), hub->MessageDialogTask.Get());
    EXPECT_EQ(title(), "A Debt Repaid");
    TapButton(ButtonsOf(hub->MessageDialogTask.Get())->_buttonNext);

    // Switched on by hand so that both checks start from a known state: the story dialog must
    // leave it on, and the plain message after it must turn it off.
    hub->TaskBackground->Object().SetActive(true);
    Go(fsm);
    WaitOpen();
    EXPECT_TRUE(hub->TaskBackground->Object().ActiveSelf()) << "the story dialog keeps its background";
    TapButton(ButtonsOf(hub->MessageDialogTask.Get())->_buttonNext);
    auto* plain = Script(Message("DisplayMessage"));
    Go(plain);
    EXPECT_EQ(WaitOpen(), hub->MessageDialogWorldmap.Get());
    EXPECT_FALSE(hub->TaskBackground->Object().ActiveSelf());
}

namespace {

// One answer to a confirm question. The state is named after the event the answer sends, and the
// log holds the exact lines expected, in order.
struct ConfirmCase {
    const char* name;
    bool confirm;
    bool addToLog;
    const char* state;
    std::vector<std::string> log;
};

class ConfirmTest : public StoryTest, public ::testing::WithParamInterface<ConfirmCase> {};

} // namespace

// FINISHED alone would leave the script in Done. Ending in CONFIRM or CANCEL shows that the event
// was sent too, since those states are reached by global transitions and not by FINISHED.
TEST_P(ConfirmTest, TheAnswerFinishesThenSendsItsEventAndOnlyAConfirmIsLogged) {
    const ConfirmCase& c = GetParam();
    auto* fsm = Script(Message("DisplayMessageCancelConfirm", {{"ConfirmLabel", {{"Key", "STORY_TEST_YES"}}}, {"AddToLog", c.addToLog}}));
    Go(fsm);
    MessagePopup* popup = WaitOpen();
    ASSERT_EQ(popup, hub->MessageDialog.Get());
    TapButton(c.confirm ? ButtonsOf(popup)->_buttonConfirm : ButtonsOf(popup)->_buttonCancel);
    EXPECT_FALSE(Open(popup));
    EXPECT_EQ(At(fsm), c.state);
    // With AddToLog the confirm label follows the message, giving two lines; without it the
    // message stands alone. The Cancel row sets AddToLog as well and still expects an empty log,
    // so a cancel leaves out even the message.
    EXPECT_EQ(LogLines(), c.log);
}

INSTANTIATE_TEST_SUITE_P(Answers, ConfirmTest,
                         ::testing::Values(ConfirmCase{"ConfirmLogged", true, true, "CONFIRM", {"The gate is open.", "Agreed"}},
                                           ConfirmCase{"ConfirmPlain", true, false, "CONFIRM", {"The gate is open."}},
                                           ConfirmCase{"Cancel", false, true, "CANCEL", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The script left the question's state before the players answered: the dialog stays, and the
// answer still sends its event.
TEST_F(StoryTest, AQuestionLeftUnansweredStillSendsItsEventWhenAnswered) {
    auto* fsm = Script(Message("DisplayMessageCancelConfirm"));
    Go(fsm);
    MessagePopup* popup = WaitOpen();
    // AWAY leads out of Act only, so it must be sent while the question is still open.
    fsm->Machine()->SendEvent("AWAY");
    ASSERT_EQ(At(fsm), "Away");
    // Half a second of frames, so a dialog that closed some time after the state was left would be
    // noticed as well.
    Step(10, 0.05f);
    EXPECT_TRUE(Open(popup));
    TapButton(ButtonsOf(popup)->_buttonConfirm);
    // CONFIRM is a global transition and is therefore taken from Away, although the action's own
    // state is long gone.
    EXPECT_EQ(At(fsm), "CONFIRM");
    EXPECT_EQ(LogLines(), std::vector<std::string>{"The gate is open."});
}

namespace {

// One tap on a three-way question. Tap 0 to 2 indexes the linked buttons in the order of the
// Choices array.
struct ChoiceCase {
    const char* name;
    int tap; // a choice button, or -1 for the cancel button
    const char* state;
    std::vector<std::string> log;
};

class ChoiceTest : public StoryTest, public ::testing::WithParamInterface<ChoiceCase> {};

// A null event becomes a JSON null. The test is needed because building a JSON string from a null
// char pointer is undefined behaviour.
Json Choice(const char* key, const char* event) {
    return {{"Localization", {{"Key", key}}}, {"Event", event ? Json(event) : Json()}};
}

} // namespace

TEST_P(ChoiceTest, EachButtonSendsItsEventAfterTheFinishAndLogsItsLabel) {
    const ChoiceCase& c = GetParam();
    // The third choice has no event: its tap only finishes the action, so the script rests in Done
    // and the label "Turn back" is not logged. The cancel choice shares that text but sends C, and
    // logs nothing at all.
    auto* fsm = Script(Message("DisplayMessageMultipleChoice",
                               {{"Choices", Json::array({Choice("STORY_TEST_LEFT", "A"), Choice("STORY_TEST_RIGHT", "B"), Choice("STORY_TEST_BACK", nullptr)})},
                                {"CancelChoice", Choice("STORY_TEST_BACK", "C")}}));
    Go(fsm);
    MessagePopup* popup = WaitOpen();
    ASSERT_EQ(popup, hub->MessageDialog.Get());
    auto* buttons = ButtonsOf(popup);
    if (c.tap < 0)
        TapButton(buttons->_buttonCancelMultipleChoice);
    else
        TapButton(buttons->_linkedButtons[static_cast<size_t>(c.tap)]);
    EXPECT_FALSE(Open(popup));
    EXPECT_EQ(At(fsm), c.state);
    EXPECT_EQ(LogLines(), c.log);
}

INSTANTIATE_TEST_SUITE_P(Answers, ChoiceTest,
                         ::testing::Values(ChoiceCase{"First", 0, "A", {"The gate is open.", "Take the left road"}},
                                           ChoiceCase{"Second", 1, "B", {"The gate is open.", "Take the right road"}},
                                           ChoiceCase{"NoEventOnlyFinishes", 2, "Done", {"The gate is open."}},
                                           ChoiceCase{"CancelNotLogged", -1, "C", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoryTest, AQuestionWithoutItsCancelOptionShowsNoCancelButton) {
    // CancelChoice is filled in on purpose, to show that HasCancelOption set to false hides the
    // button even when there is a choice behind it.
    auto* fsm = Script(Message("DisplayMessageMultipleChoice", {{"Choices", Json::array({Choice("STORY_TEST_LEFT", "A")})},
                                                                {"CancelChoice", Choice("STORY_TEST_BACK", "C")},
                                                                {"HasCancelOption", false}}));
    Go(fsm);
    MessagePopup* popup = WaitOpen();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(ButtonsOf(popup)->_buttonCancelMultipleChoice->Object().ActiveSelf());
}

namespace {

// One count and its outcome. A negative threshold in pairs stands for a pair whose FsmSum is null.
// shownAtStart is kept apart from start because the dialog clamps: a start of 150 shows "99".
struct ChallengeCase {
    const char* name;
    int start;
    int steps; // + taps when positive, - taps when negative
    std::vector<std::pair<int, const char*>> pairs;
    const char* shownAtStart;
    const char* state;
    // Expected both in the script variable and on the label once the taps are done.
    int sum;
};

class ChallengeTest : public StoryTest, public ::testing::WithParamInterface<ChallengeCase> {};

} // namespace

// The pairs are tried in order and the first with count <= threshold wins. With thresholds 2, 5
// and 99, a count of 2 gives A, 3 gives B and 6 gives C. A count above them all takes the last
// pair that has a threshold, so 7 against 2, 5 and null gives B.
TEST_P(ChallengeTest, TheCounterStartsFromSumAndTheFirstThresholdHoldingTheCountDecides) {
    const ChallengeCase& c = GetParam();
    Json pairs = Json::array();
    for (const auto& [threshold, event] : c.pairs)
        pairs.push_back({{"FsmSum", threshold < 0 ? Json() : Json(threshold)}, {"Event", event}});
    auto* fsm = Script(Message("DisplayMessageChallenge", {{"Sum", {{"var", "Sum"}}}, {"ResultPairs", pairs}}));
    // Replaces the definition's 0. It must be written before GO, because the action takes its
    // starting count from the variable on entry.
    fsm->Machine()->Variables().FindInt("Sum")->Value = c.start;
    Go(fsm);
    MessagePopup* popup = WaitOpen();
    ASSERT_TRUE(popup);
    auto* buttons = ButtonsOf(popup);
    EXPECT_EQ(buttons->_labelChallengeValue->Text(), c.shownAtStart);
    // The counter stops at zero on the way down: from 1, three minus taps give 0, 0 and 0. From
    // 150 it starts at the clamped 99, so one minus tap gives 98.
    for (int i = 0; i < std::abs(c.steps); ++i) TapButton(c.steps > 0 ? buttons->_buttonIncrease : buttons->_buttonDecrease, 2);
    EXPECT_EQ(buttons->_labelChallengeValue->Text(), std::to_string(c.sum)) << "the dialog shows the count the script holds";
    TapButton(buttons->_buttonConfirmChallenge);
    EXPECT_EQ(At(fsm), c.state);
    EXPECT_EQ(Int(fsm, "Sum"), c.sum);
    // The confirm logs the count as a line of its own after the message.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"The gate is open.", std::to_string(c.sum)}));
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ChallengeTest,
    ::testing::Values(ChallengeCase{"LowGivesFirst", 0, 2, {{2, "A"}, {5, "B"}, {99, "C"}}, "0", "A", 2},
                      ChallengeCase{"JustAboveGivesSecond", 0, 3, {{2, "A"}, {5, "B"}, {99, "C"}}, "0", "B", 3},
                      ChallengeCase{"GoesOnFromTheVariable", 4, 1, {{2, "A"}, {5, "B"}, {99, "C"}}, "4", "B", 5},
                      ChallengeCase{"HighGivesLast", 4, 2, {{2, "A"}, {5, "B"}, {99, "C"}}, "4", "C", 6},
                      ChallengeCase{"AboveEveryThresholdGivesTheLast", 5, 2, {{2, "A"}, {5, "B"}}, "5", "B", 7},
                      ChallengeCase{"NeverBelowZero", 1, -3, {{2, "A"}, {5, "B"}}, "1", "A", 0},
                      ChallengeCase{"ATooHighStartShowsItsClamp", 150, -1, {{2, "A"}, {99, "C"}}, "99", "C", 98},
                      ChallengeCase{"AnEmptyLastPairIsPassedOver", 7, 0, {{2, "A"}, {5, "B"}, {-1, "C"}}, "7", "B", 7},
                      ChallengeCase{"AnEmptyPairIsSkipped", 4, 0, {{2, "A"}, {-1, "B"}, {9, "C"}}, "4", "C", 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoryTest, TheChallengeCounterStopsAt99) {
    auto* fsm = Script(Message("DisplayMessageChallenge", {{"Sum", {{"var", "Sum"}}}, {"ResultPairs", Json::array({{{"FsmSum", 99}, {"Event", "A"}}})}}));
    fsm->Machine()->Variables().FindInt("Sum")->Value = 98;
    Go(fsm);
    MessagePopup* popup = WaitOpen();
    ASSERT_TRUE(popup);
    // 98 goes to 99 on the first tap, and the other two must change neither the label nor the
    // variable.
    for (int i = 0; i < 3; ++i) TapButton(ButtonsOf(popup)->_buttonIncrease, 2);
    EXPECT_EQ(ButtonsOf(popup)->_labelChallengeValue->Text(), "99");
    EXPECT_EQ(Int(fsm, "Sum"), 99);
}

// A mission rule goes on the bar and off again; the action waits for the bar.
TEST_F(StoryTest, ARuleIsShownOnTheBarAndHiddenAgain) {
    KX_MissionRuleModel* rule = KX_UserCollectionManager::GetMissionRule(1);
    ASSERT_TRUE(rule);
    // The field names the same rule by type and id, so the bar must end up holding the very model
    // fetched above.
    auto* show = Script(Action("DisplayRule", {{"RuleModel", "MissionRule:1"}, {"Display", true}}));
    Go(show);
    // Two seconds of frames, as the action does not finish until the bar is done.
    Step(40, 0.05f);
    EXPECT_EQ(At(show), "Done");
    EXPECT_EQ(mission->Rules, std::vector<KX_MissionRuleModel*>{rule});
    // A second script does the hiding: the shown rule is kept by the mission and not by the script
    // that displayed it.
    auto* hide = Script(Action("DisplayRule", {{"RuleModel", "MissionRule:1"}, {"Display", false}}));
    Go(hide);
    Step(40, 0.05f);
    EXPECT_EQ(At(hide), "Done");
    EXPECT_TRUE(mission->Rules.empty());
}

namespace {

// One set of picks on the tracker. An invalid index of -1 bars no hero. The mask has one bit for
// each picked index, so heroes 0 and 2 give 1 + 4 = 5 with a count of 2. When proceeds is false
// the last three numbers are not compared.
struct HeroCase {
    const char* name;
    bool single;
    int invalid;
    std::vector<int> taps;
    bool proceeds;
    int mask, count, singleIndex;
};

class HeroChoiceTest : public StoryTest, public ::testing::WithParamInterface<HeroCase> {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        NewGame(3);
        // Fills the tracker from the new game's players; HeroView needs these items to index into.
        hub->HeroMenu->Initialize(*KX_GameData::Players());
        Step(4, 0.05f);
    }
    // The index is the hero's place on the tracker, the same number that sets the mask bit and
    // fills the single pick.
    Platform::SceneObject* HeroView(int i) { return &(*hub->HeroMenu->Items)[static_cast<size_t>(i)]->Object(); }
};

} // namespace

TEST_P(HeroChoiceTest, ThePicksOnTheHeroTrackerGoIntoTheScriptsVariables) {
    const HeroCase& c = GetParam();
    auto* fsm = Script(Message("DisplayMessageHeroChoice", {{"IsSingleSelect", c.single}, {"InvalidIndex", c.invalid},
                                                            {"MultiSelectVariable", {{"var", "Mask"}}}, {"MultiSelectCount", {{"var", "Count"}}},
                                                            {"SingleSelectVariable", {{"var", "Single"}}}}));
    Go(fsm);
    MessagePopup* popup = WaitOpen();
    ASSERT_EQ(popup, hub->MessageDialog.Get());
    EXPECT_TRUE(hub->HeroMenu->IsInSelectionMode());
    // The picks are made on the tracker while the dialog is open; the dialog itself only takes the
    // confirm.
    for (int i : c.taps) Tap(HeroView(i));
    TapButton(ButtonsOf(popup)->_buttonConfirm);
    // Hero 1 is the invalid one here, so the confirm is refused: the dialog stays, the script
    // waits in Act, and Mask keeps the -1 of its definition, which shows that nothing was written.
    if (!c.proceeds) {
        EXPECT_TRUE(Open(popup));
        EXPECT_EQ(At(fsm), "Act");
        EXPECT_EQ(Int(fsm, "Mask"), -1);
        return;
    }
    EXPECT_FALSE(Open(popup));
    EXPECT_EQ(At(fsm), "Done");
    EXPECT_EQ(Int(fsm, "Mask"), c.mask);
    EXPECT_EQ(Int(fsm, "Count"), c.count);
    EXPECT_EQ(Int(fsm, "Single"), c.singleIndex);
    EXPECT_FALSE(hub->HeroMenu->IsInSelectionMode());
    EXPECT_EQ(LogLines(), std::vector<std::string>{"The gate is open."});
}

INSTANTIATE_TEST_SUITE_P(Picks, HeroChoiceTest,
                         ::testing::Values(HeroCase{"TwoOfThree", false, -1, {0, 2}, true, 5, 2, -1},
                                           HeroCase{"NobodyIsAnAnswer", false, -1, {}, true, 0, 0, -1},
                                           HeroCase{"SingleTakesTheOne", true, 1, {2}, true, 4, 1, 2},
                                           HeroCase{"SingleCannotTakeTheInvalidOne", true, 1, {1}, false, 0, 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// On the world map the hero tracker is switched on for the choice, which can be answered with
// nobody picked.
TEST_F(StoryTest, OnTheWorldMapTheHeroTrackerIsSwitchedOnForTheChoice) {
    NewGame(2);
    KX_LevelLoader::SetCurrentScene(Scene::WorldMap);
    hub->ResetForScene(Scene::WorldMap);
    Step(4, 0.05f);
    // The tracker has to be hidden beforehand, or the check that the choice switches it on would
    // prove nothing.
    ASSERT_FALSE(hub->HeroMenu->Object().ActiveSelf());
    auto* fsm = Script(Message("DisplayMessageHeroChoice", {{"MultiSelectVariable", {{"var", "Mask"}}}}));
    Go(fsm);
    MessagePopup* popup = WaitOpen();
    ASSERT_EQ(popup, hub->MessageDialogWorldmap.Get());
    EXPECT_TRUE(hub->HeroMenu->Object().ActiveInHierarchy()) << "the players see the tracker on the world map";
    EXPECT_TRUE(hub->HeroMenu->IsInSelectionMode());
    TapButton(ButtonsOf(popup)->_buttonConfirm);
    EXPECT_EQ(At(fsm), "Done");
    // Mask starts at -1, so 0 means that an empty pick was really written and not that the
    // variable was left alone.
    EXPECT_EQ(Int(fsm, "Mask"), 0);
    EXPECT_FALSE(hub->HeroMenu->IsInSelectionMode());
    // Selection mode ends with the answer, but the tracker is given three seconds to disappear.
    Step(60, 0.05f);
    EXPECT_FALSE(hub->HeroMenu->Object().ActiveInHierarchy()) << "hidden again after the choice";
}

// The message points at its node and reveals it first; a source without a node used at this party
// size is logged and the message still shows.
TEST_F(StoryTest, ARevealingMessageShowsItsNodeFirst) {
    NewGame(2);
    struct Case {
        int minPlayers;
        bool revealed;
    };
    // The party is two. A range of 1 to 4 includes it, so the node is revealed; a range of 3 to 4
    // does not, so the node stays hidden and an error is logged.
    for (const Case c : {Case{1, true}, Case{3, false}}) {
        SCOPED_TRACE(c.minPlayers);
        Platform::SceneObject* crate = Platform::SceneObject::Create("Crate");
        crate->GetTransform().SetPosition(glm::vec3(2.0f, 0.0f, 3.0f));
        auto* node = crate->AddComponent<KX_NodeBase>();
        node->RequiredPlayersMin = c.minPlayers;
        node->RequiredPlayersMax = 4;
        Step(2, 0.05f);
        // The log carries over from one pass to the next, so errors are counted from here and not
        // from zero.
        const size_t errors = _log.Errors().size();
        auto* fsm = Script(Message("DisplayMessageAndReveal", {{"MessageSource", {{"var", "Source"}}}}));
        // The source has to be in the variable before GO, since the reveal happens as Act is
        // entered.
        fsm->Machine()->Variables().FindObject("Source")->Value.Reset(crate);
        Go(fsm);
        // Checked before any further frame is stepped, which is what shows that the reveal comes
        // ahead of the dialog.
        EXPECT_EQ(node->HasBeenRevealed(), c.revealed);
        EXPECT_EQ(_log.Errors().size() > errors, !c.revealed);
        MessagePopup* popup = WaitOpen();
        ASSERT_EQ(popup, hub->MessageDialog.Get());
        // Holds in both passes: the dialog is placed at the crate even when its node is not used
        // at this party size.
        EXPECT_TRUE(popup->Placement().UseWorldPosition());
        EXPECT_EQ(popup->Placement().WorldPosition(), glm::vec3(2.0f, 0.0f, 3.0f));
        TapButton(ButtonsOf(popup)->_buttonNext);
        EXPECT_EQ(At(fsm), "Done");
    }
}
