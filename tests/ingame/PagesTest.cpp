// The pages, the armory stock's price rules, the mission rule bar, the screen-edge bars and the
// gain pop-ups.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "HubTestSupport.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "ingame/IngameRegistration.h"
#include "ingame/KX_UI_EdgesController.h"

using namespace HubTests;
using QRN::KX::KX_InventoryItemModel;
using QRN::KX::KX_MissionRuleButton;
using QRN::KX::KX_MissionRuleModel;
using QRN::KX::KX_OperationsPageController;
using QRN::KX::KX_PageControllerBase;
using QRN::KX::KX_RuleDisplayer;

namespace {

// Seconds per step. The pages' fades last 0.2 s, four steps, so ten steps outlast a fade and one
// step stops inside it.
constexpr float kDt = 0.05f;

// Adds the fade that a page is given as its MenuTween. It is disabled at first, so it waits for
// the page to play it and does not run on its own during the steps.
Platform::TweenAlpha* Fade(SceneObject* o) {
    auto* tween = o->AddComponent<Platform::TweenAlpha>();
    tween->SetEnabled(false);
    tween->SetDuration(0.2f);
    return tween;
}

TEST_F(HubTest, PagesHideOnEveryLayoutAndTheCloseButtonAsksTheGate) {
    auto* menu = Child("MenuPage")->AddComponent<QRN::KX::KX_MenuPageController>();
    auto* log = Child("LogPage")->AddComponent<QRN::KX::KX_LogPageController>();
    auto* skills = Child("SkillsPage")->AddComponent<QRN::KX::KX_SkillsPageController>();
    for (KX_PageControllerBase* page : std::vector<KX_PageControllerBase*>{menu, log, skills}) page->MenuTween.Reset(Fade(&page->Object()));
    hub->MenuPage.Reset(menu);
    hub->LogPage.Reset(log);
    hub->SkillsPage.Reset(skills);
    Wake();
    for (KX_PageControllerBase* page : std::vector<KX_PageControllerBase*>{menu, log, skills}) {
        page->Open();
        EXPECT_TRUE(page->IsVisible());
    }
    hub->ResetForScene(Scene::Game);
    for (KX_PageControllerBase* page : std::vector<KX_PageControllerBase*>{menu, log, skills}) {
        EXPECT_FALSE(page->IsVisible());
        EXPECT_FALSE(page->Object().ActiveSelf()) << "hidden at once";
    }
    // The log page serves both places and the layout tells it which one, so the flag has to flip
    // with the next layout.
    EXPECT_TRUE(log->IsMissionLog);
    hub->ResetForScene(Scene::WorldMap);
    EXPECT_FALSE(log->IsMissionLog);

    // With another element forced, the training page's close does nothing; the log page's still works.
    skills->Open();
    log->Open();
    Step(10, kDt);
    // Forcing one element shuts out the others, but the click gate lets the log through even then;
    // that is why the two closes below end differently.
    hub->AddForcedElement(UI_Element::HeroActivation);
    skills->Close();
    log->Close();
    Step(10, kDt);
    EXPECT_TRUE(skills->IsVisible());
    EXPECT_TRUE(skills->Object().ActiveSelf());
    EXPECT_FALSE(log->IsVisible());
    EXPECT_FALSE(log->Object().ActiveSelf()) << "faded out, then switched off";

    // A page hidden while its object is off stays off, without a fade.
    skills->Object().SetActive(false);
    // A fade is asked for, yet the object is off and no step follows, so the page has to drop its
    // visible flag inside this call.
    skills->Hide(true);
    EXPECT_FALSE(skills->IsVisible());
}

TEST_F(HubTest, MenuPageResetCameraButtonAndLogObjective) {
    Wake();
    auto* menu = Child("MenuPage")->AddComponent<QRN::KX::KX_MenuPageController>();
    menu->ButtonResetCamera.Reset(Child("ButtonResetCamera", &menu->Object()));
    menu->GridButtons.Reset(Child("Grid", &menu->Object())->AddComponent<Platform::Grid>());
    menu->GridButtons->repositionNow = false;
    menu->Object().SetActive(false);
    // The button itself changes even while the menu is off; what waits for a visible menu is the
    // request to lay the grid out again.
    menu->ResetCameraButtonVisibility(false);
    EXPECT_FALSE(menu->ButtonResetCamera->ActiveSelf());
    EXPECT_FALSE(menu->GridButtons->repositionNow) << "the menu is laid out again only while it shows";
    menu->Object().SetActive(true);
    menu->ResetCameraButtonVisibility(true);
    EXPECT_TRUE(menu->ButtonResetCamera->ActiveSelf());
    EXPECT_TRUE(menu->GridButtons->repositionNow);

    auto* log = Child("LogPage")->AddComponent<QRN::KX::KX_LogPageController>();
    SceneObject* objective = Child("Objective", &log->Object());
    objective->AddComponent<Label>();
    log->LabelCurrentObjective.Reset(objective->AddComponent<QRN::Common::UILocalizationPacket>());
    // The text looks like a key and holds a placeholder, so a lookup or a formatting pass would
    // show up as a changed string.
    log->UpdateObjectiveText("UI_NOT_A_KEY: reach {0}");
    EXPECT_EQ(log->CurrentObjectiveText(), "UI_NOT_A_KEY: reach {0}") << "shown as given, never looked up or formatted";
}

// An item model with an id of its own.
struct TestItem : KX_InventoryItemModel {
    explicit TestItem(int id) { SetId(id); }
};

// Needs no hub: the price rules are static functions over plain item lists, and the store's state
// is tried on a controller made on its own.
class ArmoryTest : public ::testing::Test {
protected:
    // Makes an item owned by _items and hands out a plain pointer. The pointer stays valid when
    // the vector grows, because growth moves the unique_ptrs and not the items they hold.
    KX_InventoryItemModel* Item(int id, int cost) {
        auto item = std::make_unique<TestItem>(id);
        item->CostBuy = cost;
        _items.push_back(std::move(item));
        return _items.back().get();
    }
    static std::vector<int> Ids(const KX_OperationsPageController::Items& items) {
        std::vector<int> ids;
        for (auto* item : items) ids.push_back(item->Id());
        return ids;
    }
    std::vector<std::unique_ptr<KX_InventoryItemModel>> _items;
};

TEST_F(ArmoryTest, PriceBandsAndTheFallbackToTheNearestPriceGroup) {
    KX_OperationsPageController::Items ascending = {Item(1, 100), Item(2, 150), Item(3, 150), Item(4, 300), Item(5, 400), Item(6, 400)};
    // The flag decides whether the upper bound belongs to the band. With it, 150 to 300 takes
    // items 2, 3 and 4; without it item 4 at 300 drops out. The lower bound counts in both cases.
    EXPECT_EQ(Ids(KX_OperationsPageController::GetItemsWithinPriceRange(ascending, 150, 300, true)), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Ids(KX_OperationsPageController::GetItemsWithinPriceRange(ascending, 150, 300, false)), (std::vector<int>{2, 3}));
    struct Case {
        int min, max;
        std::vector<int> allowed; // the ids the fallback may answer
    };
    // The fallback looks outside the band, below it before above it. For 200 to 250 the prices
    // below are 100, 150 and 150; the highest is 150, so item 2 or 3 may come back. For 310 to 390
    // it is item 4 at 300, not the 400 above. The answer -1 means that no item lies outside, as
    // when 50 to 500 covers the whole list.
    const std::vector<Case> cases = {
        {200, 250, {2, 3}}, // the most expensive group below the band
        {50, 90, {1}},      // nothing below: the cheapest group above
        {50, 500, {-1}},    // nothing outside on either side
        {310, 390, {4}},
    };
    for (const Case& c : cases) {
        const std::vector<int> before = Ids(ascending);
        const int id = KX_OperationsPageController::GetFallbackItemId(ascending, c.min, c.max, true);
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), id), c.allowed.end()) << c.min << ".." << c.max << " gave " << id;
        EXPECT_EQ(Ids(ascending), before) << "the list keeps its order";
    }
    // An unsorted modification pool: the last item below the band with its price group.
    KX_OperationsPageController::Items mods = {Item(10, 90), Item(11, 60), Item(12, 90), Item(13, 260)};
    // Either item of the group is a right answer, so a single call could hit by luck; repeated
    // calls make it likelier that a wrong pick, such as item 11 at 60, shows up.
    for (int draw = 0; draw < 10; ++draw) {
        const int id = KX_OperationsPageController::GetFallbackItemId(mods, 100, 250, true);
        EXPECT_TRUE(id == 10 || id == 12) << id;
    }
    // Priced only 250 and 260 above a band ending before 250: the upward fallback needs a price above 250.
    KX_OperationsPageController::Items high = {Item(20, 250), Item(21, 260)};
    EXPECT_EQ(KX_OperationsPageController::GetFallbackItemId(high, 100, 250, true), 21);
}

TEST_F(ArmoryTest, CategoriesRotateOneSeatAndCategoriesForWeapons) {
    using QRN::KX::WeaponTraits;
    EXPECT_EQ(KX_OperationsPageController::CategoryFor(WeaponTraits::Melee), 1);
    EXPECT_EQ(KX_OperationsPageController::CategoryFor(WeaponTraits::Ranged_Long), 2);
    EXPECT_EQ(KX_OperationsPageController::CategoryFor(WeaponTraits::Ranged_Pistol), 3);
    // A weapon with the plain ranged trait lands in the same category as one with no trait at all;
    // the long and pistol traits have categories of their own.
    EXPECT_EQ(KX_OperationsPageController::CategoryFor(WeaponTraits::Ranged), 4);
    EXPECT_EQ(KX_OperationsPageController::CategoryFor(WeaponTraits::None), 4);
    KX_OperationsPageController armory;
    armory.SetStoreItemsCycling(std::vector<int>{1, 2, 3});
    // One turn moves the last category to the front and the others back by one: 1, 2, 3 becomes 3,
    // 1, 2.
    armory.CycleStoreItemTypes();
    EXPECT_EQ(armory.StoreItemsCycling(), (std::vector<int>{3, 1, 2}));
    // Clearing removes the cycling list itself, not just its contents, and leaves the extra item's
    // id at -1.
    armory.ClearData();
    EXPECT_FALSE(armory.StoreItemsCycling().has_value());
    EXPECT_EQ(armory.TalaMerrowExtraItemId, -1);
    armory.InitializeStoreItems(std::vector<int>{});
    // An assertion that stops the test, because the next line dereferences the optional, which is
    // undefined when it holds nothing.
    ASSERT_TRUE(armory.AvailableStoreItems().has_value()) << "an empty stock, not none";
    EXPECT_TRUE(armory.AvailableStoreItems()->empty());
}

// Builds a bar with three slots and a current mission whose rule list the tests swap. Rules are
// compared by address, so each one is allocated once and stays in place for the whole test.
class RuleBarTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        QRN::KX::RegisterIngameTypes();
        bar = Child("RuleDisplayer")->AddComponent<KX_RuleDisplayer>();
        for (int i = 0; i < 3; ++i) {
            SceneObject* o = Child("Rule" + std::to_string(i), &bar->Object());
            auto* slot = o->AddComponent<KX_MissionRuleButton>();
            slot->Index = i;
            auto* slide = o->AddComponent<Platform::TweenPosition>();
            slide->SetEnabled(false);
            slide->SetDuration(0.2f);
            slot->TweenVisible.Reset(slide);
            o->SetActive(false);
            bar->RuleButtons.emplace_back(slot);
        }
        for (auto& rule : rules) rule = std::make_unique<KX_MissionRuleModel>();
        hub->RuleDisplayer.Reset(bar);
        auto* controller = SceneObject::Create("GameController")->AddComponent<QRN::KX::KX_GameController>();
        mission = SceneObject::Create("Mission")->AddComponent<QRN::KX::KX_Mission>();
        controller->SetCurrentMission(mission);
        // Waking comes last, when the bar, its slots and the mission are in place, since it runs
        // the first layout over whatever the hub refers to by then.
        Wake();
    }
    // One entry for each slot in order, null for an empty slot, so a comparison checks both which
    // rules show and where the gaps are.
    std::vector<KX_MissionRuleModel*> Shown() const {
        std::vector<KX_MissionRuleModel*> shown;
        for (const auto& slot : bar->RuleButtons) shown.push_back(slot->Model);
        return shown;
    }
    KX_MissionRuleModel* R(int i) { return rules[static_cast<size_t>(i)].get(); }

    KX_RuleDisplayer* bar = nullptr;
    QRN::KX::KX_Mission* mission = nullptr;
    std::array<std::unique_ptr<KX_MissionRuleModel>, 3> rules;
};

TEST_F(RuleBarTest, ChangedIconsSlideOutOneByOneThenNewOnesSlideIn) {
    int done = 0;
    mission->Rules = {R(0), R(1), R(2)};
    // The callback reports that the bar has settled. Even three slides of 0.2 s one after another
    // take 0.6 s, within the 1 s of the twenty steps.
    bar->UpdateRules([&] { ++done; });
    Step(20, kDt);
    EXPECT_EQ(Shown(), (std::vector<KX_MissionRuleModel*>{R(0), R(1), R(2)}));
    EXPECT_EQ(done, 1);

    // Without a change nothing slides, so the callback has to run inside this call: no step comes
    // before the check.
    bar->UpdateRules([&] { ++done; });
    EXPECT_EQ(done, 2) << "the same list calls back at once";

    // Dropping the middle rule changes two slots: slot 1 goes from R(1) to R(2) and slot 2 from
    // R(2) to empty, while slot 0 keeps R(0) and stays put.
    mission->Rules = {R(0), R(2)};
    bar->UpdateRules([&] { ++done; });
    // Five steps make 0.25 s, just past one slide of 0.2 s. So slot 1 is already empty, but slot
    // 2, next in turn, still holds R(2).
    Step(5, kDt);
    EXPECT_EQ(Shown(), (std::vector<KX_MissionRuleModel*>{R(0), nullptr, R(2)})) << "the second slot slid out first";
    EXPECT_TRUE(bar->IsAnimating());
    Step(30, kDt);
    EXPECT_EQ(Shown(), (std::vector<KX_MissionRuleModel*>{R(0), R(2), nullptr}));
    EXPECT_FALSE(bar->RuleButtons[2]->Object().ActiveSelf()) << "an empty slot is off";
    EXPECT_EQ(done, 3) << "after the last slide";

    // No step follows: unlike UpdateRules, the layout empties the slots without sliding them.
    hub->ResetForScene(Scene::Game);
    EXPECT_EQ(Shown(), (std::vector<KX_MissionRuleModel*>(3, nullptr))) << "every layout clears the bar at once";
}

// A rule's text still fading out after a second tap on its icon (shown, no icon selected) when the
// list changes: the update lets the text fade out to its end, then slides the icons.
TEST_F(RuleBarTest, AnUpdateWhileATextFadesOutWithNoIconSelectedClosesTheTextOnly) {
    SceneObject* labelObject = Child("RuleText", &bar->Object());
    labelObject->AddComponent<Platform::Widget>();
    bar->LabelRule.Reset(labelObject->AddComponent<Label>());
    auto* fade = labelObject->AddComponent<Platform::TweenAlpha>();
    fade->SetEnabled(false);
    fade->SetDuration(0.3f);
    labelObject->SetActive(false);
    for (const auto& slot : bar->RuleButtons) {
        slot->Object().AddComponent<Platform::Widget>();
        auto* raise = slot->Object().AddComponent<Platform::TweenHeight>();
        raise->SetEnabled(false);
        raise->SetDuration(0.3f);
        slot->TweenSelected.Reset(raise);
    }
    mission->Rules = {R(0), R(1)};
    bar->UpdateRules(nullptr);
    Step(30, kDt);
    bar->OnRuleButtonClicked(1);
    Step(30, kDt);
    ASSERT_TRUE(labelObject->ActiveSelf());
    ASSERT_FLOAT_EQ(fade->Factor(), 1.0f);

    bar->OnRuleButtonClicked(1);
    // One step is 0.05 s of a 0.3 s fade, so the text is still on while its icon is no longer
    // selected. That is the state the update has to find.
    Step(1, kDt);
    ASSERT_TRUE(labelObject->ActiveSelf()) << "the text is fading out";
    int done = 0;
    mission->Rules = {R(0)};
    bar->UpdateRules([&] { ++done; });
    // Three seconds, enough for the rest of the text's fade followed by the slide of slot 1, the
    // one whose rule has gone.
    Step(60, kDt);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Shown(), (std::vector<KX_MissionRuleModel*>{R(0), nullptr, nullptr}));
    EXPECT_FALSE(labelObject->ActiveSelf());
    EXPECT_FLOAT_EQ(fade->Factor(), 0.0f) << "the text faded out to its end, not frozen half-way";

    // The next rule opened fades its text in from clear.
    bar->OnRuleButtonClicked(0);
    // One step covers about a sixth of the 0.3 s fade. A factor of 0.5 or more would mean that the
    // fade did not start from its beginning.
    Step(1, kDt);
    EXPECT_LT(fade->Factor(), 0.5f);
}

TEST_F(HubTest, GainPopUpsFormatSignAmountAndPluralAndPlayTheColourTweenForALoss) {
    // In each pattern {0} takes the sign, {1} the amount and {2} the plural ending: 5 gives +, 5
    // and s, hence "+5 credits".
    Platform::Localization::LoadCSV("KEY,English\nUI_FAME_GAINED,{0}{1} fame{2}\nUI_CREDITS_GAINED,{0}{1} credit{2}\nUI_MEDPACK_GAINED,{0}{1} medpack{2}\n");
    Platform::Localization::SetLanguage("English");
    // The hub is handed the move tween alone and has to reach the label and the colour tween
    // through that tween's object, so they must sit on it or below it.
    auto makePopUp = [&](const std::string& name) {
        SceneObject* o = Child(name);
        Child("Label", o)->AddComponent<Label>();
        o->AddComponent<Platform::TweenAlpha>()->SetEnabled(false);
        auto* colour = o->AddComponent<Platform::TweenColor>();
        colour->SetEnabled(false);
        colour->SetDuration(0.2f);
        auto* move = o->AddComponent<Platform::TweenTransform>();
        move->SetEnabled(false);
        move->SetDuration(0.3f);
        o->SetActive(false);
        return move;
    };
    hub->_tweenFameGained.Reset(makePopUp("Fame"));
    hub->_tweenCreditGained.Reset(makePopUp("Credits"));
    hub->_tweenMedpackGained.Reset(makePopUp("Medpack"));
    Wake();
    struct Case {
        std::function<void()> start;
        Ref<Platform::TweenTransform> tween;
        const char* text;
        bool colour;
    };
    // The ending s appears for 5 and 3 but not for 1, 0 or -1. Zero counts as a gain: it gets a
    // plus and no colour tween. The three credit rows reuse one pop-up, so each must leave it
    // ready for the next.
    const std::vector<Case> cases = {
        {[&] { hub->AnimateMedpackGained(-1); }, hub->_tweenMedpackGained, "-1 medpack", true},
        {[&] { hub->AnimateCreditsGained(5); }, hub->_tweenCreditGained, "+5 credits", false},
        {[&] { hub->AnimateCreditsGained(1); }, hub->_tweenCreditGained, "+1 credit", false},
        {[&] { hub->AnimateCreditsGained(0); }, hub->_tweenCreditGained, "+0 credit", false},
        {[&] { hub->AnimateFameGained(3); }, hub->_tweenFameGained, "+3 fame", false},
    };
    for (const Case& c : cases) {
        c.start();
        SceneObject& popUp = c.tween->Object();
        EXPECT_TRUE(popUp.ActiveSelf()) << c.text;
        EXPECT_EQ(popUp.GetComponentInChildren<Label>(true)->Text(), c.text);
        EXPECT_EQ(popUp.GetComponent<Platform::TweenColor>()->IsRunning(), c.colour) << c.text;
        Step(10, kDt);
        EXPECT_FALSE(popUp.ActiveSelf()) << c.text << ": gone once the move has ended";
        // The colour tween has to be back at its start even after a loss, where it ran; otherwise
        // a later gain on the same pop-up would begin with the loss's colour.
        EXPECT_EQ(popUp.GetComponent<Platform::TweenColor>()->Factor(), 0.0f) << c.text;
    }
}

class EdgesTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        SceneObject* o = SceneObject::Create("Edges");
        // The object is off while the controller and its bars are put together, so the controller
        // wakes with all four references set.
        o->SetActive(false);
        edges = o->AddComponent<QRN::KX::KX_UI_EdgesController>();
        for (auto* bar : {&edges->TopEdge00, &edges->BottomEdge10, &edges->BottomEdge11, &edges->RightEdge}) {
            SceneObject* b = SceneObject::Create("Bar", o);
            auto* slide = b->AddComponent<Platform::TweenPosition>();
            // The start of each slide is the shown place and its end the hidden one, at y = 100.
            slide->from = {0, 0, 0};
            slide->to = {0, 100, 0};
            slide->SetDuration(0.2f);
            slide->SetEnabled(false);
            b->SetActive(false);
            bar->Reset(slide);
        }
        o->SetActive(true); // wakes, and switches itself off
    }
    QRN::KX::KX_UI_EdgesController* edges = nullptr;
};

TEST_F(EdgesTest, TheWorldMapsBarsShowAtOnceAndHideAllSlidesOutOnlyShownBars) {
    EXPECT_FALSE(edges->Object().ActiveSelf()) << "the controller starts off";
    // Moved to the hidden place first, so that finding the bar at y = 0 below proves that the
    // coroutine put it there.
    edges->TopEdge00->GetTransform().SetLocalPosition({0, 100, 0});
    Wake();
    // Started on the hub while the edges' own object is still off. The checks follow without a
    // step, so the bars must be in place as soon as the coroutine has been started.
    hub->StartCoroutine(edges->CoroutineCampaign(true, false)); // as the world-map layout runs it
    EXPECT_TRUE(edges->Object().ActiveSelf());
    for (auto* bar : {&edges->TopEdge00, &edges->BottomEdge10}) {
        EXPECT_TRUE((*bar)->Object().ActiveSelf());
        EXPECT_EQ((*bar)->GetTransform().LocalPosition(), glm::vec3(0, 0, 0)) << "at its shown place, without sliding";
        EXPECT_FALSE((*bar)->Enabled());
    }
    EXPECT_FALSE(edges->RightEdge->Object().ActiveSelf()) << "not a world-map bar";
    // Hiding slides a shown bar to y = 100 and then switches it off. The right bar was not shown,
    // so it must stay at 0 rather than jump to the end.
    edges->HideAll(true);
    Step(10, kDt);
    EXPECT_FALSE(edges->TopEdge00->Object().ActiveSelf());
    EXPECT_EQ(edges->TopEdge00->GetTransform().LocalPosition(), glm::vec3(0, 100, 0)) << "slid out";
    EXPECT_EQ(edges->RightEdge->GetTransform().LocalPosition(), glm::vec3(0, 0, 0)) << "a hidden bar is left alone";
}

} // namespace

namespace {

// The page setters: one page open at a time, the current page followed; opening a page that is
// already open keeps it open (it is not hidden and shown by one fade); a show and a hide in quick
// turns leave the page as the last of them says.
TEST_F(HubTest, PageSettersKeepOnePageOpenAndFollowTheCurrentPage) {
    auto* menu = Child("MenuPage")->AddComponent<QRN::KX::KX_MenuPageController>();
    auto* log = Child("LogPage")->AddComponent<QRN::KX::KX_LogPageController>();
    auto* skills = Child("SkillsPage")->AddComponent<QRN::KX::KX_SkillsPageController>();
    auto* assets = Child("InventoryPage")->AddComponent<QRN::KX::KX_PartyAssetsPageController>();
    for (KX_PageControllerBase* page : std::vector<KX_PageControllerBase*>{menu, log, skills, assets})
        page->MenuTween.Reset(Fade(&page->Object()));
    hub->MenuPage.Reset(menu);
    hub->LogPage.Reset(log);
    hub->SkillsPage.Reset(skills);
    hub->InventoryPage.Reset(assets);
    Wake();
    using QRN::KX::GamePageType;
    EXPECT_EQ(hub->CurrentPage(), GamePageType::None);

    hub->SetLogPageVisibility(true);
    EXPECT_EQ(hub->CurrentPage(), GamePageType::Log);
    Step(10, kDt);
    // Opening skills is what closes the log: the test makes no call to close it.
    hub->SetSkillsPageVisibility(true);
    Step(10, kDt);
    EXPECT_EQ(hub->CurrentPage(), GamePageType::Skills);
    EXPECT_TRUE(skills->IsVisible() && skills->Object().ActiveSelf());
    EXPECT_FALSE(log->IsVisible() || log->Object().ActiveSelf()) << "the log closed with its fade";

    // Open again while open: still open once the fades are over.
    hub->SetSkillsPageVisibility(true);
    // Long enough for a hide started by this second opening to finish and switch the object off,
    // if there were one.
    Step(10, kDt);
    EXPECT_TRUE(skills->IsVisible());
    EXPECT_TRUE(skills->Object().ActiveSelf());
    EXPECT_EQ(hub->CurrentPage(), GamePageType::Skills);

    // False only clears the current page: the pages call it after closing themselves.
    hub->SetSkillsPageVisibility(false);
    EXPECT_EQ(hub->CurrentPage(), GamePageType::None);
    EXPECT_TRUE(skills->IsVisible());

    hub->SetInventoryPageVisibility(true, true);
    EXPECT_TRUE(assets->IsItemSelectionMode);
    EXPECT_EQ(hub->CurrentPage(), GamePageType::Inventory);
    hub->HideMenus();
    // The current page is cleared in the call itself; the objects are checked after the steps,
    // when a fade has had time to end.
    EXPECT_EQ(hub->CurrentPage(), GamePageType::None);
    Step(10, kDt);
    for (KX_PageControllerBase* page : std::vector<KX_PageControllerBase*>{log, skills, assets})
        EXPECT_FALSE(page->Object().ActiveSelf()) << page->Object().Name();

    // Show, hide and show again within one fade: the page ends shown, not switched off by the hide.
    menu->Show(true);
    Step(1, kDt);
    menu->Hide(true);
    Step(1, kDt);
    // The hide before it has run for one step and would switch the object off at its end; this
    // show has to cancel that ending as well as turn the fade round.
    menu->Show(true);
    Step(10, kDt);
    EXPECT_TRUE(menu->IsVisible());
    EXPECT_TRUE(menu->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(menu->MenuTween->Factor(), 1.0f);
    // And a hide cut by an untweened show: shown at full strength.
    menu->Hide(true);
    Step(1, kDt);
    menu->Show(false);
    // The steps come after the show on purpose: a hide still pending would use them to fade the
    // page or switch it off.
    Step(10, kDt);
    EXPECT_TRUE(menu->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(menu->MenuTween->Factor(), 1.0f);
}

} // namespace
