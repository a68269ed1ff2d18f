// The in-mission interface of the booted app, played by taps through the input layer on the
// bundled starting mission: the HUD's pages and medpack, the hero tracker's wound prompt during an
// enemy card, heroes withdrawn and incapacitated, an ally withdrawn, an enemy group's info and its
// activation by hand, a rule read from the rule bar, and the sound cues those taps play.
//
// The starting mission's own machine deploys its cutthroats at the set-up; the tests answer its
// messages by taps and play from there. The rule bar and two packs of one kind are played in the
// finale, reached from the world map; the ally is won on the map and chosen for the marsh mission.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/BootedAppTest.h"
#include "app/ScriptTargets.h"
#include "content/KX_MissionModel.h"
#include "engine/KX_Ally.h"
#include "engine/KX_Campaign.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Hero.h"
#include "engine/KX_Mission.h"
#include "frontend/KX_CampaignSelectController.h"
#include "ingame/KX_EnemyMiniView.h"
#include "ingame/KX_UI_Game.h"
#include "platform/audio/AudioSystem.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/Tweens.h"
#include "ui/MessageButtonController.h"

namespace AppTests {
namespace {

using QRN::KX::GamePageType;
using QRN::KX::KX_PageControllerBase;

const std::string kHud = "UI Root/PanelSharedGameWorldmap/HUD/";
const std::string kInterrupt = "UI Root/MessageDialogs/MessageDialogInterrupt/";
const std::string kHeroes = "UI Root/PanelSharedGameWorldmap/HeroMenu/";
const std::string kAllies = "UI Root/PanelSharedGameWorldmap/AllyMenu/";
const std::string kEnemies = "UI Root/PanelGame/EnemyMenu/";
const std::string kCard = "UI Root/PanelGame/EnemyActivationPopup/";
const std::string kInfoDialog = "UI Root/PanelGame/EnemyInfoDialog/";
const std::string kRules = "UI Root/PanelGame/RuleDisplayer/";

std::string HeroView(int seat) { return kHeroes + "Grid/Hero" + std::to_string(seat); }

class InMissionInterfaceTest : public BootedAppTest {
protected:
    void SetUp() override {
        BootedAppTest::SetUp();
        NewGameByTaps setup;
        setup.heroIds = {1, 2, 3};
        ASSERT_NO_FATAL_FAILURE(StartNewGameByTaps(setup));
        // The set-up's deployment (its messages answered by taps), banner and first round start.
        ASSERT_TRUE(PlaySetUp());
        ASSERT_TRUE(KX_GameController::Existing() && Mission());
        ASSERT_EQ(Mission()->Model->Id(), 3001);
        hub = KX_UI_Game::Existing();
        ASSERT_TRUE(hub);
    }
    static KX_Mission* Mission() { return KX_GameController::Existing()->CurrentMission(); }
    static KX_MissionModel* MissionModel() { return KX_GameController::CurrentMissionModel(); }
    static GameFsmVariables& Globals() { return *KX_GameData::GlobalVariables(); }
    static KX_Hero& Hero(int seat) { return *(*KX_GameData::Players())[static_cast<size_t>(seat)]->Hero; }
    static KX_EnemyActivationController& Engine() { return *KX_EnemyActivationController::Existing(); }

    bool InterruptOpen() { return hub->MessageDialogInterrupt && hub->MessageDialogInterrupt->Object().ActiveInHierarchy(); }
    std::string InterruptText() {
        auto* text = hub->MessageDialogInterrupt->_localizedText.Get();
        auto* label = text ? text->GetComponent<Platform::Label>() : nullptr;
        return label ? label->Text() : std::string();
    }
    Platform::RecordingAudioOutput& Sounds() { return *_services->Audio().Recording(); }
    // The sound groups of the effects played since the last clear, in order.
    std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const auto& e : Sounds().Plays())
            if (e.bus == Platform::AudioBus::Effects) names.push_back(e.owner);
        return names;
    }
    bool PlayedCue(const std::string& group) {
        const std::vector<std::string> cues = Played();
        return std::find(cues.begin(), cues.end(), group) != cues.end();
    }
    // The cutthroats the template lays out, which the mission's machine revealed and joined to the
    // enemy tracker at the set-up.
    KX_EnemyGroup* Cutthroats() { return Mission()->Object().FindChild("Enemies/Cutthroats")->GetComponent<KX_EnemyGroup>(); }
    std::string EnemyView(KX_EnemyGroup* group) {
        QRN::KX::KX_EnemyMiniView* view = hub->EnemyMenu->GetMiniView(group);
        return view ? view->Object().FullPath() : std::string();
    }
    // A hero's activation confirmed in its drawer; with a group in play its enemy card follows.
    void ActivateHeroByTaps(int seat) {
        ASSERT_NO_FATAL_FAILURE(TapAt(HeroView(seat)));
        ASSERT_TRUE(Shown(kHeroes + "ConfirmDrawer/Confirm")) << "the activation drawer of seat " << seat;
        ASSERT_NO_FATAL_FAILURE(TapAt(kHeroes + "ConfirmDrawer/Confirm"));
        RunSeconds(3);
    }
    // A hero's activation by taps, then the frames until the enemy card it brings is up.
    void UntilEnemyCard(int seat) {
        ASSERT_NO_FATAL_FAILURE(ActivateHeroByTaps(seat));
        ASSERT_TRUE(Rt().StepUntil([this] { return Engine().IsRunning() && hub->EnemyActivationPopup->IsVisible(); }, 600))
            << "an enemy card follows the hero's activation";
        RunSeconds(1.0);
    }
    // The wound prompt of a hero by taps: its portrait, then the info drawer's wound button.
    void OpenWoundPrompt(int seat) {
        ASSERT_NO_FATAL_FAILURE(TapAt(HeroView(seat)));
        ASSERT_TRUE(Shown(kHeroes + "InfoDrawer/Wound")) << "seat " << seat;
        ASSERT_NO_FATAL_FAILURE(TapAt(kHeroes + "InfoDrawer/Wound"));
    }

    // The starting mission won, then the finale begun from the world map as the location panel's
    // Begin begins it, its diver's question answered `answer` by taps (1 the stair, 2 the sea gate,
    // which wakes a second pack of stalkers) and its set-up played.
    void BeginTheFinale(int answer) {
        KX_GameController::Existing()->EndGame(true);
        ASSERT_NO_FATAL_FAILURE(FinishOnTheRewardDialog());
        KX_LevelLoader::WorldMapToGame(KX_UserCollectionManager::GetMission(3004, false));
        ASSERT_TRUE(RunTransition());
        ASSERT_EQ(Mission()->Model->Id(), 3004);
        const std::string asked = Platform::Localization::Get("CAM_1_M3004_QUESTION");
        bool answered = false;
        for (int frame = 0; frame < 6000 && !answered; ++frame) {
            const bool isQuestion = MessageText() == asked;
            if (AnswerMessage(isQuestion ? answer : 1)) {
                answered = isQuestion;
                continue;
            }
            Step();
        }
        ASSERT_TRUE(answered) << "the diver's question was not asked";
        ASSERT_TRUE(PlaySetUp());
    }

    KX_UI_Game* hub = nullptr;
};

// Each HUD button opens its page (the window cue, the current page) and the page's own close
// button closes it again. The training page has no close button yet: it comes last.
TEST_F(InMissionInterfaceTest, EachPageOpensFromTheHudAndClosesByItsButton) {
    struct Case {
        const char* button;
        GamePageType page;
        KX_PageControllerBase* (*controller)(KX_UI_Game&);
    };
    const Case cases[] = {
        {"ButtonLog", GamePageType::Log, [](KX_UI_Game& h) -> KX_PageControllerBase* { return h.LogPage.Get(); }},
        {"ButtonInventory", GamePageType::Inventory, [](KX_UI_Game& h) -> KX_PageControllerBase* { return h.InventoryPage.Get(); }},
        {"ButtonMenu", GamePageType::Menu, [](KX_UI_Game& h) -> KX_PageControllerBase* { return h.MenuPage.Get(); }},
        {"ButtonTraining", GamePageType::Skills, [](KX_UI_Game& h) -> KX_PageControllerBase* { return h.SkillsPage.Get(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        KX_PageControllerBase* page = c.controller(*hub);
        ASSERT_TRUE(page);
        Sounds().Clear();
        ASSERT_NO_FATAL_FAILURE(TapAt(kHud + c.button));
        EXPECT_EQ(hub->CurrentPage(), c.page);
        EXPECT_TRUE(page->IsVisible() && page->Object().ActiveSelf());
        EXPECT_EQ(Played(), std::vector<std::string>{"Slide"}) << "the window cue";
        if (!page->ButtonClose) continue;
        Sounds().Clear();
        Tap(page->ButtonClose.Get());
        RunSeconds(1.0);
        EXPECT_FALSE(page->IsVisible() || page->Object().ActiveSelf());
        EXPECT_EQ(Played(), std::vector<std::string>{"Slide"}) << "the window cue";
    }
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// The medpack: cancelled, nothing changes; confirmed, exactly one is spent, the counter and the
// pop-up show it and the medpack cue plays; without medpacks or during an enemy card the button
// does nothing.
TEST_F(InMissionInterfaceTest, AMedpackIsConfirmedOnTheInterruptDialog) {
    Globals().SetMedpackCount(2);
    hub->SetMedPackCount(2);
    ASSERT_NO_FATAL_FAILURE(TapAt(kHud + "ButtonMedPack"));
    ASSERT_TRUE(InterruptOpen());
    ASSERT_NO_FATAL_FAILURE(TapAt(kInterrupt + "Buttons/Cancel"));
    EXPECT_FALSE(InterruptOpen());
    EXPECT_EQ(Globals().MedpackCount(), 2);

    ASSERT_NO_FATAL_FAILURE(TapAt(kHud + "ButtonMedPack"));
    ASSERT_TRUE(InterruptOpen());
    Sounds().Clear();
    ASSERT_NO_FATAL_FAILURE(TapAt(kInterrupt + "Buttons/Confirm", 0.1));
    EXPECT_EQ(Globals().MedpackCount(), 1);
    EXPECT_EQ(hub->LabelMedPackCount->Text(), "1");
    EXPECT_TRUE(hub->_tweenMedpackGained->Object().ActiveSelf()) << "the pop-up for -1";
    for (const char* cue : {"ButtonMaster", "Medkit04", "Cell door 5130"}) EXPECT_TRUE(PlayedCue(cue)) << cue;
    RunSeconds(2.0);
    EXPECT_FALSE(InterruptOpen());

    // During an enemy card.
    Cutthroats();
    ASSERT_NO_FATAL_FAILURE(UntilEnemyCard(0));
    Sounds().Clear();
    ASSERT_NO_FATAL_FAILURE(TapAt(kHud + "ButtonMedPack"));
    EXPECT_FALSE(InterruptOpen());
    EXPECT_EQ(Played(), std::vector<std::string>{}) << "not even the click";
    ASSERT_NO_FATAL_FAILURE(TapAt(kCard + "Finish", 1.5));
    ASSERT_FALSE(Engine().IsRunning());

    // Without medpacks.
    Globals().SetMedpackCount(0);
    ASSERT_NO_FATAL_FAILURE(TapAt(kHud + "ButtonMedPack"));
    EXPECT_FALSE(InterruptOpen());
    EXPECT_EQ(Globals().MedpackCount(), 0);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// A hero's activation confirmed by taps brings the enemy card; a hero wounded while it shows
// pauses it behind the prompt (its pause button hidden), and the answer resumes it, cancelled or
// confirmed. The starting mission cannot be lost: a wounded hero cannot withdraw there.
TEST_F(InMissionInterfaceTest, AHeroWoundedDuringAnEnemyCardPausesAndResumesTheActivation) {
    KX_EnemyGroup* group = Cutthroats();
    ASSERT_NO_FATAL_FAILURE(UntilEnemyCard(0));
    EXPECT_EQ(Engine().GetCurrentActivationGroup(), group);
    EXPECT_EQ(Hero(0).RemainingActivation(), 1);

    Sounds().Clear();
    ASSERT_NO_FATAL_FAILURE(TapAt(HeroView(1)));
    EXPECT_TRUE(Shown(kHeroes + "InfoDrawer/Wound")) << "the info drawer opens alone during a card";
    EXPECT_FALSE(Shown(kHeroes + "ConfirmDrawer"));
    ASSERT_NO_FATAL_FAILURE(TapAt(kHeroes + "InfoDrawer/Wound"));
    ASSERT_TRUE(InterruptOpen());
    EXPECT_TRUE(Engine().IsPaused());
    ASSERT_NO_FATAL_FAILURE(TapAt(kInterrupt + "Buttons/Cancel"));
    EXPECT_EQ(Hero(1).Status(), KX_Hero::HeroStatus::Normal);
    EXPECT_FALSE(InterruptOpen());
    EXPECT_FALSE(Engine().IsPaused()) << "resumed after the cancel";

    ASSERT_NO_FATAL_FAILURE(OpenWoundPrompt(1));
    ASSERT_TRUE(Engine().IsPaused());
    ASSERT_NO_FATAL_FAILURE(TapAt(kInterrupt + "Buttons/Confirm"));
    EXPECT_EQ(Hero(1).Status(), KX_Hero::HeroStatus::Wounded);
    EXPECT_TRUE(Shown(HeroView(1) + "/Wounds")) << "the portrait shows the wound";
    EXPECT_FALSE(InterruptOpen());
    EXPECT_FALSE(Engine().IsPaused()) << "resumed after the answer";
    EXPECT_TRUE(Engine().IsRunning());
    for (const char* cue : {"InfoDrawerOpen", "SoftButton", "HeroWound04"}) EXPECT_TRUE(PlayedCue(cue)) << cue;

    // Wounded again in a mission that cannot be lost: the message instead of the prompt, the card
    // not paused; the hero stays selected with its drawers closed.
    ASSERT_FALSE(MissionModel()->CanFail);
    ASSERT_NO_FATAL_FAILURE(OpenWoundPrompt(1));
    ASSERT_TRUE(InterruptOpen());
    EXPECT_NE(InterruptText().find(Platform::Localization::Get("UI_TUTORIAL_NO_WITHDRAW")), std::string::npos) << InterruptText();
    EXPECT_FALSE(Engine().IsPaused());
    ASSERT_NO_FATAL_FAILURE(TapAt(kInterrupt + "Buttons/Next"));
    EXPECT_FALSE(InterruptOpen());
    EXPECT_EQ(Hero(1).Status(), KX_Hero::HeroStatus::Wounded);
    ASSERT_NO_FATAL_FAILURE(TapAt(HeroView(1)));
    EXPECT_FALSE(Shown(kHeroes + "InfoDrawer/Wound")) << "the tap on the still selected hero only unselects it";
    ASSERT_NO_FATAL_FAILURE(TapAt(HeroView(1)));
    EXPECT_TRUE(Shown(kHeroes + "InfoDrawer/Wound")) << "the next one opens its drawers";

    // The card goes on to its Finish, and play comes back to the heroes.
    ASSERT_NO_FATAL_FAILURE(TapAt(kCard + "Finish", 1.5));
    EXPECT_FALSE(Engine().IsRunning());
    EXPECT_TRUE(group->HasActivated());
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// The wound answer always lets the card go on: with the selection gone before the answer (as a
// script's unselect leaves it), the dialog still closes, the card resumes and taps are taken again.
TEST_F(InMissionInterfaceTest, TheWoundAnswerResumesTheCardEvenWithoutASelection) {
    Cutthroats();
    ASSERT_NO_FATAL_FAILURE(UntilEnemyCard(0));
    for (const char* answer : {"Buttons/Confirm", "Buttons/Cancel"}) {
        SCOPED_TRACE(answer);
        ASSERT_NO_FATAL_FAILURE(OpenWoundPrompt(2));
        ASSERT_TRUE(Engine().IsPaused());
        hub->HeroMenu->Unselect();
        ASSERT_NO_FATAL_FAILURE(TapAt(kInterrupt + answer));
        EXPECT_FALSE(InterruptOpen());
        EXPECT_FALSE(Engine().IsPaused());
        EXPECT_FALSE(hub->IsShowingMessage());
    }
    EXPECT_EQ(Hero(2).Status(), KX_Hero::HeroStatus::Normal) << "no hero was selected to wound";
    ASSERT_NO_FATAL_FAILURE(TapAt(kCard + "Finish", 1.5));
    EXPECT_FALSE(Engine().IsRunning()) << "the card takes its Finish";
}

// A wounded hero wounded again during a card, in a mission that can be lost: withdrawn, or
// incapacitated where the mission says so, with the mission's rules shown; the card resumes only
// when the rules are closed. A withdrawn hero's portrait takes no taps; an incapacitated hero's
// drawer offers the rules again in place of the wound button.
TEST_F(InMissionInterfaceTest, ASecondWoundWithdrawsOrIncapacitatesAsTheMissionSays) {
    KX_MissionModel* model = MissionModel();
    // The starting mission cannot be lost; as one that can, its heroes go down on a second wound.
    model->CanFail = true;
    Cutthroats();
    ASSERT_NO_FATAL_FAILURE(UntilEnemyCard(0));
    struct Case {
        int seat;
        bool incapacitatedInstead;
        KX_Hero::HeroStatus status;
    };
    const Case cases[] = {
        {1, true, KX_Hero::HeroStatus::Incapacitated},
        {2, false, KX_Hero::HeroStatus::Withdrawn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seat);
        model->IncapacitatedInsteadOfWithdrawn = c.incapacitatedInstead;
        for (int wound = 0; wound < 2; ++wound) {
            ASSERT_NO_FATAL_FAILURE(OpenWoundPrompt(c.seat));
            ASSERT_TRUE(InterruptOpen());
            ASSERT_NO_FATAL_FAILURE(TapAt(kInterrupt + "Buttons/Confirm"));
        }
        EXPECT_EQ(Hero(c.seat).Status(), c.status);
        if (c.incapacitatedInstead) {
            ASSERT_TRUE(InterruptOpen()) << "the rules message";
            EXPECT_NE(InterruptText().find(Platform::Localization::Get(model->IncapacitatedMessageKey)), std::string::npos) << InterruptText();
            EXPECT_TRUE(Engine().IsPaused()) << "the card waits for the rules to be read";
            EXPECT_TRUE(Shown(HeroView(c.seat) + "/Incapacitated"));
            ASSERT_NO_FATAL_FAILURE(TapAt(kInterrupt + "Buttons/Next"));
            EXPECT_FALSE(InterruptOpen());
            EXPECT_FALSE(Engine().IsPaused());
            // The drawer's second state: the rules again, pausing the card while they show.
            ASSERT_NO_FATAL_FAILURE(TapAt(HeroView(c.seat)));
            EXPECT_FALSE(Shown(kHeroes + "InfoDrawer/Wound"));
            ASSERT_TRUE(Shown(kHeroes + "InfoDrawer/IncapacitatedInfo"));
            ASSERT_NO_FATAL_FAILURE(TapAt(kHeroes + "InfoDrawer/IncapacitatedInfo"));
            ASSERT_TRUE(InterruptOpen());
            EXPECT_TRUE(Engine().IsPaused());
            ASSERT_NO_FATAL_FAILURE(TapAt(kInterrupt + "Buttons/Next"));
            EXPECT_FALSE(Engine().IsPaused());
        } else {
            EXPECT_FALSE(InterruptOpen());
            EXPECT_FALSE(Engine().IsPaused());
            ASSERT_NO_FATAL_FAILURE(TapAt(HeroView(c.seat)));
            EXPECT_FALSE(Shown(kHeroes + "InfoDrawer")) << "a withdrawn hero takes no taps";
        }
    }
    EXPECT_EQ(Hero(0).Status(), KX_Hero::HeroStatus::Normal);
    ASSERT_NO_FATAL_FAILURE(TapAt(kCard + "Finish", 1.5));
    EXPECT_FALSE(KX_GameController::Existing()->IsEndingGame()) << "one hero still stands";
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// An enemy group's view opens its defeat drawer and its info button; the info dialog asks before
// it activates a group that has not acted this round, and the confirm starts the group's card.
// A group that has acted starts at once.
TEST_F(InMissionInterfaceTest, AnEnemyGroupsInfoOpensAndTheGroupIsActivatedByHand) {
    KX_EnemyGroup* group = Cutthroats();
    const auto tapView = [this, group] { TapAt(EnemyView(group)); };
    Sounds().Clear();
    ASSERT_NO_FATAL_FAILURE(tapView());
    ASSERT_TRUE(Shown(kEnemies + "ConfirmDrawer/Confirm")) << "the defeat drawer";
    ASSERT_TRUE(Shown(kEnemies + "InfoDrawer/Info"));
    ASSERT_NO_FATAL_FAILURE(TapAt(kEnemies + "InfoDrawer/Info"));
    ASSERT_TRUE(hub->EnemyMenu->InfoDialog->IsVisible());
    EXPECT_FALSE(Shown(kEnemies + "ConfirmDrawer/Confirm")) << "the info closes the drawers";
    EXPECT_TRUE(PlayedCue("Deselect"));
    ASSERT_TRUE(Shown(kInfoDialog + "ManualActivation"));

    // Asked first; cancelled, nothing starts.
    ASSERT_NO_FATAL_FAILURE(TapAt(kInfoDialog + "ManualActivation"));
    ASSERT_TRUE(InterruptOpen()) << "a group that has not activated is asked about";
    ASSERT_NO_FATAL_FAILURE(TapAt(kInterrupt + "Buttons/Cancel"));
    EXPECT_FALSE(Engine().IsRunning());
    EXPECT_FALSE(hub->EnemyMenu->InfoDialog->IsVisible());

    // Confirmed: its card.
    ASSERT_NO_FATAL_FAILURE(tapView());
    ASSERT_NO_FATAL_FAILURE(TapAt(kEnemies + "InfoDrawer/Info"));
    ASSERT_NO_FATAL_FAILURE(TapAt(kInfoDialog + "ManualActivation"));
    ASSERT_NO_FATAL_FAILURE(TapAt(kInterrupt + "Buttons/Confirm", 1.0));
    EXPECT_TRUE(Engine().IsRunning());
    EXPECT_EQ(Engine().GetCurrentActivationGroup(), group);
    EXPECT_TRUE(hub->EnemyActivationPopup->IsVisible());
    ASSERT_NO_FATAL_FAILURE(TapAt(kCard + "Finish", 1.5));
    ASSERT_FALSE(Engine().IsRunning());
    EXPECT_TRUE(group->HasActivated());

    // Acted this round: no question, the card at once.
    ASSERT_NO_FATAL_FAILURE(tapView());
    ASSERT_NO_FATAL_FAILURE(TapAt(kEnemies + "InfoDrawer/Info"));
    ASSERT_NO_FATAL_FAILURE(TapAt(kInfoDialog + "ManualActivation", 1.0));
    EXPECT_FALSE(InterruptOpen());
    EXPECT_TRUE(Engine().IsRunning());
    EXPECT_FALSE(hub->EnemyMenu->InfoDialog->IsVisible());
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// A group's view marks it: its colour on the rank mark, the highlight while its card is up, and
// the health badge once a script makes it tougher than its card (its extra health, or the
// undefeatable mark, whose drawer only tells that it cannot be defeated).
TEST_F(InMissionInterfaceTest, AnEnemyViewShowsTheGroupsColourActivationAndHealth) {
    KX_EnemyGroup* group = Cutthroats();
    const std::string view = EnemyView(group);
    ASSERT_FALSE(view.empty());
    auto* rank = Rt().Find(view + "/Rank") ? Rt().Find(view + "/Rank")->GetComponent<Platform::SpriteWidget>() : nullptr;
    ASSERT_TRUE(rank && rank->Object().ActiveInHierarchy());
    const std::string mark = QRN::Common::MessageButtonController::ColorSpriteName(group->GroupColor());
    ASSERT_FALSE(mark.empty()) << "the deployment gave the cutthroats a colour with a mark";
    EXPECT_EQ(rank->SpriteName(), mark);
    EXPECT_FALSE(Shown(view + "/Health")) << "as tough as its card";
    EXPECT_FALSE(Shown(view + "/Highlight"));

    ASSERT_NO_FATAL_FAILURE(UntilEnemyCard(0));
    ASSERT_EQ(Engine().GetCurrentActivationGroup(), group);
    EXPECT_TRUE(Shown(view + "/Highlight")) << "the activating group is marked";
    ASSERT_NO_FATAL_FAILURE(TapAt(kCard + "Finish", 1.5));
    ASSERT_FALSE(Engine().IsRunning());
    EXPECT_FALSE(Shown(view + "/Highlight"));

    // As the named-enemy action leaves a group: its health set, the tracker refreshed.
    struct Case {
        int extraHealth;
        bool undefeatable;
        const char* value; // null: no number, the undefeatable mark instead
    };
    const Case cases[] = {{4, false, "+4"}, {4, true, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.undefeatable ? "undefeatable" : "extra health");
        group->SetExtraHealth(c.extraHealth);
        group->SetIsUndefeatable(c.undefeatable);
        hub->EnemyMenu->Refresh();
        ASSERT_TRUE(Shown(view + "/Health"));
        EXPECT_EQ(Shown(view + "/Health/Value"), c.value != nullptr);
        EXPECT_EQ(Shown(view + "/Health/Infinity"), c.value == nullptr);
        if (c.value) EXPECT_EQ(Rt().Find(view + "/Health/Value")->GetComponent<Platform::Label>()->Text(), c.value);
    }
    ASSERT_NO_FATAL_FAILURE(TapAt(view));
    ASSERT_TRUE(Shown(kEnemies + "ConfirmDrawer/Message"));
    EXPECT_FALSE(Shown(kEnemies + "ConfirmDrawer/Confirm")) << "an undefeatable group cannot be reported defeated";
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// Each enemy view is named by its place in the list, so a player's script taps the second of two
// packs of one kind by path; the names follow the list when a group leaves it. The finale's sea
// gate wakes the second pack beside the first.
TEST_F(InMissionInterfaceTest, EachEnemyViewIsTappedByItsPlaceInTheList) {
    ASSERT_NO_FATAL_FAILURE(BeginTheFinale(2));
    RunSeconds(0.6);
    const auto selected = [this] {
        auto* view = dynamic_cast<QRN::KX::KX_EnemyMiniView*>(hub->EnemyMenu->SelectedMiniView());
        return view ? view->Model() : nullptr;
    };
    const auto groupsInList = [this] {
        std::vector<KX_EnemyGroup*> groups;
        for (const auto& ref : *hub->EnemyMenu->Items)
            if (auto* view = dynamic_cast<QRN::KX::KX_EnemyMiniView*>(ref.Get())) groups.push_back(view->Model());
        return groups;
    };
    // Each place by its path opens that group's drawers; a second tap puts them away.
    const auto tapEachPlace = [&](const std::vector<KX_EnemyGroup*>& groups) {
        for (size_t i = 0; i < groups.size(); ++i) {
            const std::string place = kEnemies + "Grid/Enemy" + std::to_string(i);
            ASSERT_NO_FATAL_FAILURE(TapAt(place));
            EXPECT_EQ(selected(), groups[i]) << place;
            EXPECT_TRUE(Shown(kEnemies + "ConfirmDrawer/Confirm")) << place;
            ASSERT_NO_FATAL_FAILURE(TapAt(place, 1.0));
            EXPECT_FALSE(Shown(kEnemies + "ConfirmDrawer/Confirm")) << place;
        }
        EXPECT_FALSE(Shown(kEnemies + "Grid/Enemy" + std::to_string(groups.size()))) << "no view past the list's end";
    };
    std::vector<KX_EnemyGroup*> groups = groupsInList();
    ASSERT_GE(groups.size(), 2u);
    const auto ofOneKind = [](const std::vector<KX_EnemyGroup*>& list) {
        for (size_t a = 0; a < list.size(); ++a)
            for (size_t b = a + 1; b < list.size(); ++b)
                if (list[a]->Model && list[b]->Model && list[a]->Model->EnemyType == list[b]->Model->EnemyType) return true;
        return false;
    };
    ASSERT_TRUE(ofOneKind(groups)) << "two packs of one kind in the tracker";
    ASSERT_NO_FATAL_FAILURE(tapEachPlace(groups));

    // The top group defeated from its drawer: every other view moves up a place.
    KX_EnemyGroup* top = groups.front();
    ASSERT_NO_FATAL_FAILURE(TapAt(kEnemies + "Grid/Enemy0"));
    ASSERT_NO_FATAL_FAILURE(TapAt(kEnemies + "ConfirmDrawer/Confirm", 1.5));
    ASSERT_FALSE(hub->EnemyMenu->ContainsViewFor(top));
    groups.erase(groups.begin());
    ASSERT_EQ(groupsInList(), groups);
    ASSERT_NO_FATAL_FAILURE(tapEachPlace(groups));
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// An ally won on the world map (the harbour captain's task welcomed by taps) and chosen in the
// location panel for the marsh mission is withdrawn from its drawer during an enemy card: the
// prompt pauses the card, the confirm sends the ally away with its cue, slides its portrait out,
// hides the tracker with no ally left and resumes the card.
TEST_F(InMissionInterfaceTest, AnAllyChosenOnTheMapIsWithdrawnFromItsDrawerDuringAnEnemyCard) {
    KX_GameController::Existing()->EndGame(true);
    ASSERT_NO_FATAL_FAILURE(FinishOnTheRewardDialog());
    // The campaign draws the captain's task at the harbour.
    KX_CampaignTaskManager* tasks = MapTasks();
    KX_CampaignTaskModel* task = KX_CampaignTaskManager::GetTaskModelByID(4101);
    ASSERT_TRUE(tasks && task);
    tasks->SpawnTaskAsync(task);
    ASSERT_TRUE(Rt().StepUntil([tasks, task] { return tasks->TaskCurrentlySpawning == 0 && tasks->GetCurrentTaskByModel(task); }, 120));
    Step(10);
    ASSERT_NO_FATAL_FAILURE(OpenLocation(MapCampaign()->GetLocation(task->Location)->Object().Name()));
    ASSERT_NO_FATAL_FAILURE(OpenActivityDetails(task));
    Tap(LocationPanel()->ButtonBegin.Get(), 2);
    ASSERT_TRUE(StepAnsweringStory([tasks] { return !tasks->IsProcessingTask(); }, true));
    const KX_AllyModel* captain = KX_UserCollectionManager::GetAlly(3, false);
    std::shared_ptr<KX_Ally> ally;
    for (const auto& a : *KX_GameData::Allies())
        if (a && a->Model() == captain) ally = a;
    ASSERT_TRUE(ally) << "the captain joins the party on a welcome";
    ASSERT_TRUE(Rt().StepUntil(MapIdle, 600));
    RunSeconds(2);

    // The marsh mission's chooser opens on the captain, the only ally; Begin takes it along.
    KX_MissionModel* marsh = KX_UserCollectionManager::GetMission(3002, false);
    ASSERT_NO_FATAL_FAILURE(OpenLocation(MapCampaign()->GetLocation(marsh->Location)->Object().Name()));
    ASSERT_NO_FATAL_FAILURE(OpenActivityDetails(marsh));
    ASSERT_TRUE(LocationPanel()->AllySelectionParent->ActiveSelf());
    ASSERT_EQ(LocationPanel()->CurrentAllyIndex(), 0);
    Tap(LocationPanel()->ButtonBegin.Get(), 2);
    ASSERT_TRUE(RunTransition());
    ASSERT_EQ(KX_GameController::CurrentMissionModel(), marsh);
    ASSERT_TRUE(PlaySetUp());
    ASSERT_TRUE(ally->InMission());
    ASSERT_TRUE(Shown(kAllies + "Ally0")) << "the captain's portrait on the ally tracker";
    ASSERT_NO_FATAL_FAILURE(UntilEnemyCard(0));

    // Confirmed with the selection gone (as a script's unselect leaves it): nobody withdraws, and
    // the card still goes on.
    ASSERT_NO_FATAL_FAILURE(TapAt(kAllies + "Ally0"));
    ASSERT_NO_FATAL_FAILURE(TapAt(kAllies + "InfoDrawer/Withdraw"));
    ASSERT_TRUE(Engine().IsPaused());
    hub->AllyMenu->Unselect();
    ASSERT_NO_FATAL_FAILURE(TapAt(kInterrupt + "Buttons/Confirm"));
    EXPECT_TRUE(ally->InMission());
    EXPECT_FALSE(InterruptOpen());
    EXPECT_FALSE(Engine().IsPaused());

    // Cancelled: the ally stays and the card goes on.
    ASSERT_NO_FATAL_FAILURE(TapAt(kAllies + "Ally0"));
    EXPECT_FALSE(Shown(kAllies + "ConfirmDrawer/Confirm")) << "no activation during a card";
    ASSERT_TRUE(Shown(kAllies + "InfoDrawer/Withdraw"));
    ASSERT_NO_FATAL_FAILURE(TapAt(kAllies + "InfoDrawer/Withdraw"));
    ASSERT_TRUE(InterruptOpen());
    EXPECT_TRUE(Engine().IsPaused());
    ASSERT_NO_FATAL_FAILURE(TapAt(kInterrupt + "Buttons/Cancel"));
    EXPECT_TRUE(ally->InMission());
    EXPECT_FALSE(Engine().IsPaused());

    ASSERT_NO_FATAL_FAILURE(TapAt(kAllies + "Ally0"));
    ASSERT_NO_FATAL_FAILURE(TapAt(kAllies + "InfoDrawer/Withdraw"));
    ASSERT_TRUE(Engine().IsPaused());
    Sounds().Clear();
    ASSERT_NO_FATAL_FAILURE(TapAt(kInterrupt + "Buttons/Confirm", 1.5));
    EXPECT_FALSE(ally->InMission());
    EXPECT_FALSE(InterruptOpen());
    EXPECT_FALSE(Engine().IsPaused());
    EXPECT_FALSE(Shown(kAllies + "Ally0"));
    EXPECT_FALSE(hub->AllyMenu->Object().ActiveSelf()) << "no ally left: the tracker hides";
    EXPECT_TRUE(PlayedCue("Retreat01"));
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// The rule bar: the finale's script puts the rising tide in force and its icon slides in; a tap on
// a rule's icon opens its text above it, a second tap closes it. A rule that joins while a text is
// open closes the text first; a tap on another icon moves the text there.
TEST_F(InMissionInterfaceTest, ARuleIsReadFromTheRuleBar) {
    ASSERT_NO_FATAL_FAILURE(BeginTheFinale(1));
    KX_MissionRuleModel* tide = KX_UserCollectionManager::GetMissionRule(2);
    KX_MissionRuleModel* darkness = KX_UserCollectionManager::GetMissionRule(1);
    ASSERT_TRUE(darkness && tide);
    ASSERT_TRUE(Shown(kRules + "Rule0"));
    EXPECT_EQ(hub->RuleDisplayer->RuleButtons[0]->Model, tide);
    EXPECT_FALSE(Shown(kRules + "Rule1"));
    Platform::Label* text = hub->RuleDisplayer->LabelRule.Get();
    ASSERT_TRUE(text);

    struct Step {
        const char* icon;
        KX_MissionRuleModel* shown; // null: the text closed
    };
    const auto play = [&](const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            SCOPED_TRACE(s.icon);
            ASSERT_NO_FATAL_FAILURE(TapAt(kRules + s.icon, 1.5));
            ASSERT_EQ(text->Object().ActiveInHierarchy(), s.shown != nullptr);
            if (!s.shown) continue;
            EXPECT_EQ(text->Text(), Platform::Localization::Get(s.shown->Key));
            EXPECT_FLOAT_EQ(text->GetTransform().Position().x, Rt().Find(kRules + s.icon)->GetTransform().Position().x) << "above its icon";
        }
    };
    ASSERT_NO_FATAL_FAILURE(play({{"Rule0", tide}, {"Rule0", nullptr}, {"Rule0", tide}}));

    // No bundled mission holds two rules at once: a second joins as a second rule action adds it.
    Mission()->SetMissionRule(darkness, true);
    hub->RuleDisplayer->UpdateRules(nullptr);
    RunSeconds(2.0);
    EXPECT_FALSE(text->Object().ActiveInHierarchy()) << "the open text closes before the slide";
    ASSERT_TRUE(Shown(kRules + "Rule0") && Shown(kRules + "Rule1"));
    ASSERT_NO_FATAL_FAILURE(play({{"Rule1", darkness}, {"Rule0", tide}, {"Rule0", nullptr}}));
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// Back at the title from the mission, the layout gives the campaign page its pictures again (the
// way to the mission released them) and the mission's panels are gone.
TEST_F(InMissionInterfaceTest, BackAtTheTitleTheCampaignPageHasItsPicturesAgain) {
    KX_CampaignSelectController* campaigns = hub->GameSetupController->CampaignSelectController.Get();
    ASSERT_TRUE(campaigns);
    ASSERT_FALSE(campaigns->CampaignSelections.empty()) << "the set-up showed the campaigns";
    for (const auto& tile : campaigns->CampaignSelections)
        ASSERT_FALSE(tile && tile->CampaignImage && tile->CampaignImage->MainTexture()) << "released on the way to the mission";
    // The menu page's way back to the title is not wired yet: the scene flow's own move.
    KX_LevelLoader::GameToTitlescreen();
    ASSERT_TRUE(RunTransition());
    ASSERT_EQ(KX_LevelLoader::CurrentScene(), Scene::Titlescreen);
    EXPECT_FALSE(hub->PanelGame->ActiveSelf());
    EXPECT_FALSE(hub->HUD->ActiveSelf());
    int shown = 0;
    for (const auto& tile : campaigns->CampaignSelections)
        if (tile && tile->CampaignImage && tile->CampaignImage->MainTexture()) ++shown;
    EXPECT_EQ(shown, static_cast<int>(campaigns->CampaignSelections.size()));
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// The sound cues over a played sequence: each tap plays exactly the cues of its row, in order.
TEST_F(InMissionInterfaceTest, TheSoundCuesOfAPlayedSequenceMatchTheirTable) {
    KX_EnemyGroup* group = Cutthroats();
    Globals().SetMedpackCount(1);
    struct Row {
        std::string tap;
        std::vector<std::string> cues;
        double seconds;
    };
    const std::vector<Row> rows = {
        {HeroView(1), {"InfoDrawerOpen"}, 0.6},
        {HeroView(1), {"InfoDrawerClose"}, 0.6},
        {kHud + "ButtonMedPack", {"ButtonMaster"}, 0.6},
        // The dialog's own button clicks softly; the pop-up's sound starts as the pop-up does.
        {kInterrupt + "Buttons/Confirm", {"SoftButton", "ButtonMaster", "Cell door 5130", "Medkit04"}, 2.0},
        {kHud + "ButtonLog", {"Slide"}, 1.0},
        {EnemyView(group), {"SoftButton", "InfoDrawerOpen"}, 0.6},
        {kEnemies + "InfoDrawer/Info", {"Deselect", "InfoDrawerClose", "SoftButton"}, 0.6},
        {kInfoDialog + "TapArea", {"Deselect"}, 0.6},
        {HeroView(2), {"InfoDrawerOpen"}, 0.6},
        {kHeroes + "InfoDrawer/Wound", {"SoftButton", "InfoDrawerClose"}, 0.6},
        {kInterrupt + "Buttons/Confirm", {"SoftButton", "SoftButton", "HeroWound04"}, 0.6},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(std::to_string(i) + ": " + row.tap);
        if (i == 5) Tap(hub->LogPage->ButtonClose.Get(), 60);
        Sounds().Clear();
        ASSERT_NO_FATAL_FAILURE(TapAt(row.tap, row.seconds));
        EXPECT_EQ(Played(), row.cues);
    }
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

} // namespace
} // namespace AppTests
