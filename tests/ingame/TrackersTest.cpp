// The hero and ally trackers and the turn banners beside them.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "TrackerTestSupport.h"
#include "ingame/IngameRegistration.h"
#include "ingame/KX_EnemyMenu.h"
#include "platform/widgets/ScrollView.h"
#include "ui/QRN_UIScrollView.h"

using namespace HubTests;

namespace {

// Seconds per simulated frame. A 0.2 s tween takes 4 of these steps and a 0.3 s banner change
// takes 6, which is where the step counts in the tests come from.
constexpr float kDt = 0.05f;

// Starts each test in the game scene with one banner showing per side and both at their resting
// alpha, so that an alpha other than 0.3 comes from the change under test.
class TurnBannerTest : public TrackerTest {
protected:
    void SetUp() override {
        TrackerTest::SetUp();
        KX_LevelLoader::SetCurrentScene(Scene::Game);
        Wake();
        Step(); // the trackers' first frame sets their height for the game's party (none here)
        // The banners of a party of two heroes and one ally.
        heroMenu->HeroBanners[0]->SetActive(true);
        // Switched on after the first frame, since that frame lays the trackers out for an empty
        // party, and before the reset below, which starts the fade on the banners that show.
        allyMenu->AllyBanners[0]->SetActive(true);
        hub->ResetForScene(Scene::Game);
        // Twelve steps are 0.6 s. Without this wait the opening fade would still be changing the
        // alphas when a test begins.
        Step(12, kDt); // the mission layout's first banner fade has ended
    }
    // A beam counts as shown while its object is active, so a beam that is still sliding also
    // counts.
    bool Shown(const Ref<QRN::Common::UITweenShowHide>& beam) const { return beam->Object().ActiveSelf(); }
};

// Runs the cases on one hub, one after the other. Each is checked twice for timing, just before
// and just after the expected end, and then once for the resting state of beams and banners.
TEST_F(TurnBannerTest, TheThreeCasesAndTheFlagAtTheEnd) {
    struct Case {
        bool hero, enemy;
        bool heroBeamBefore;
        // Beams and the first shown banner's alpha of each side once it has ended.
        bool heroBeam, allyBeam;
        float heroAlpha, allyAlpha;
        // Steps of kDt after which the flag is still set / already clear.
        int stillSetAfter, clearAfter;
    };
    // With two sides of 0.3 s in sequence the change lasts 0.6 s: after 10 steps (0.5 s) the flag
    // must still be set, after 14 (0.7 s) it must be clear. Hiding everything together lasts 0.3
    // s, hence 4 steps (0.2 s) and 8 (0.4 s).
    const std::vector<Case> cases = {
        {true, false, false, true, true, 0.7f, 0.7f, 10, 14},   // enemy side (0.3 s), then the hero side (0.3 s)
        {false, true, true, false, false, 0.3f, 0.3f, 10, 14},  // hero side, then the enemy side
        {false, false, true, false, false, 0.3f, 0.3f, 4, 8},   // all hidden together
    };
    for (const Case& c : cases) {
        // The beams are put in the case's starting state because the previous case left them in
        // its own. The banner alphas do carry over: the second case starts from the 0.7 the first
        // one ended with and has to bring it back to 0.3.
        if (c.heroBeamBefore) {
            heroMenu->HeroBeam->Show(false);
            allyMenu->AllyBeam->Show(false);
        } else {
            heroMenu->HeroBeam->Hide(false);
            allyMenu->AllyBeam->Hide(false);
        }
        // The test raises the flag itself, so finding it clear later shows that the banner change
        // lowered it.
        hub->IsTurnTransitioning = true;
        hub->SetTurnBanner(c.hero, c.enemy);
        Step(c.stillSetAfter, kDt);
        EXPECT_TRUE(hub->IsTurnTransitioning) << c.hero << c.enemy << ": the change is still running";
        EXPECT_TRUE(hub->IsShowingMessage());
        // Only the difference is stepped, as the earlier steps already count: 14 - 10 = 4 more
        // frames.
        Step(c.clearAfter - c.stillSetAfter, kDt);
        EXPECT_FALSE(hub->IsTurnTransitioning) << c.hero << c.enemy << ": cleared when the change has ended";
        // Another 0.5 s lets anything still moving settle, so the checks below read final values
        // and not a frame in the middle of a tween.
        Step(10, kDt);
        EXPECT_EQ(Shown(heroMenu->HeroBeam), c.heroBeam) << c.hero << c.enemy;
        EXPECT_EQ(Shown(allyMenu->AllyBeam), c.allyBeam) << c.hero << c.enemy;
        EXPECT_FLOAT_EQ(BannerAlpha(heroMenu->HeroBanners[0]), c.heroAlpha) << c.hero << c.enemy;
        EXPECT_FLOAT_EQ(BannerAlpha(allyMenu->AllyBanners[0]), c.allyAlpha) << c.hero << c.enemy;
    }
}

// Shows two hero banners at once, with the first in the list switched off, to tell "the first that
// shows" apart from "the one at index 0".
TEST_F(TurnBannerTest, TheHeroSideWaitsForTheEnemySideAndOnlyTheFirstShownBannerFades) {
    heroMenu->HeroBanners[0]->SetActive(false);
    heroMenu->HeroBanners[1]->SetActive(true);
    heroMenu->HeroBanners[2]->SetActive(true);
    hub->SetTurnBanner(true, false);
    // 0.2 s is still inside the enemy side's 0.3 s, so neither beam may have started. The 20 steps
    // further down bring the total to 1.2 s, well past both sides.
    Step(4, kDt);
    EXPECT_FALSE(Shown(heroMenu->HeroBeam)) << "the hero side waits for the enemy side's change";
    EXPECT_FALSE(Shown(allyMenu->AllyBeam)) << "nor does the ally side start";
    Step(20, kDt);
    EXPECT_TRUE(Shown(heroMenu->HeroBeam));
    EXPECT_FLOAT_EQ(BannerAlpha(heroMenu->HeroBanners[1]), 0.7f) << "the first banner that shows";
    EXPECT_FLOAT_EQ(BannerAlpha(heroMenu->HeroBanners[2]), 0.3f) << "the others are left alone";
}

// The first two alphas are read with no step in between, so the reset itself must clear them; the
// fade back to 0.3 then needs frames.
TEST_F(TurnBannerTest, TheMissionLayoutFadesTheBannersInFromClear) {
    hub->ResetForScene(Scene::Game);
    EXPECT_FLOAT_EQ(BannerAlpha(heroMenu->HeroBanners[0]), 0.0f);
    EXPECT_FLOAT_EQ(BannerAlpha(allyMenu->AllyBanners[0]), 0.0f);
    Step(12, kDt);
    EXPECT_FLOAT_EQ(BannerAlpha(heroMenu->HeroBanners[0]), 0.3f);
    EXPECT_FLOAT_EQ(BannerAlpha(heroMenu->HeroBanners[1]), 0.3f) << "untouched";
}

// Feeds parties of different sizes to the same tracker, so bindings from a larger party must be
// undone for a smaller one: after the four-seat case, the three-seat case expects the last view to
// be off again.
TEST_F(TrackerTest, HeroTrackerBindsOneViewPerSeatWithThePartysExtraHealth) {
    KX_LevelLoader::SetCurrentScene(Scene::Game);
    Wake();
    struct Case {
        std::vector<bool> seats; // seat taken
        const char* badge;       // nullptr: no badge
    };
    // The badge depends on the number of heroes present: two give +10, three give +3, one or four
    // give none. In the case with a gap, three seats hold two heroes, so views 0 and 2 both show
    // +10 and view 1 is off.
    const std::vector<Case> cases = {
        {{true, true}, "+10"}, {{true, true, true}, "+3"}, {{true, true, true, true}, nullptr},
        {{true, false, true}, "+10"}, // an empty seat leaves its view unbound and does not count
        {{true}, nullptr},
    };
    for (const Case& c : cases) {
        MakeParty(static_cast<int>(c.seats.size()));
        // Nulled in place and not erased, so that the later heroes keep their seat index and with
        // it their view.
        for (size_t i = 0; i < c.seats.size(); ++i)
            if (!c.seats[i]) players[i] = nullptr;
        heroMenu->Initialize(players);
        for (size_t i = 0; i < heroViews.size(); ++i) {
            // The size check must come first, since there are four views but often fewer seats;
            // for view 3 of a three-seat party it stops before the vector is read out of range.
            const bool bound = i < c.seats.size() && c.seats[i];
            const std::string where = std::to_string(c.seats.size()) + " seats, view " + std::to_string(i);
            EXPECT_EQ(heroViews[i]->Object().ActiveSelf(), bound) << where;
            if (!bound) continue;
            // Compares addresses, so the view must refer to the very hero in that seat and not to
            // another with equal values.
            EXPECT_EQ(heroViews[i]->Hero(), players[i]->Hero.get()) << where;
            const Label* badge = heroViews[i]->LabelExtraHealth.Get();
            EXPECT_EQ(badge->Object().ActiveSelf(), c.badge != nullptr) << where;
            if (c.badge) EXPECT_EQ(badge->Text(), c.badge) << where;
        }
    }
}

// Follows one activation from the tap on the portrait through the drawer to the hero's counters
// and back to the portrait's tint, then tries the conditions that block the tap.
TEST_F(TrackerTest, ConfirmingTheActivationDrawerActivatesTheHero) {
    KX_LevelLoader::SetCurrentScene(Scene::Game);
    Wake();
    MakeParty(2);
    heroMenu->Initialize(players);
    KX_Hero& hero = *players[0]->Hero;
    // The hero is built with two activations; lowering it to one makes a single confirmation reach
    // zero.
    hero.SetRemainingActivation(1);
    heroViews[0]->OnMiniViewButtonClicked();
    KX_ConfirmationDrawer* drawer = heroMenu->_confirmDrawer.Get();
    EXPECT_TRUE(drawer->Object().ActiveSelf()) << "the tap opens the activation drawer";
    EXPECT_TRUE(On(hub->ButtonCloseDrawer));
    // 0.5 s covers the drawer's 0.2 s slide, after which the confirm button is due.
    Step(10, kDt);
    EXPECT_TRUE(drawer->SpriteConfirm->ActiveSelf()) << "its button shows once the slide has ended";
    drawer->OnConfirmClicked();
    EXPECT_EQ(hero.RemainingActivation(), 0);
    EXPECT_EQ(hero.ActivationsUsed(), 1);
    EXPECT_FALSE(drawer->SpriteConfirm->ActiveSelf()) << "the drawers close";
    EXPECT_FALSE(On(hub->ButtonCloseDrawer));
    EXPECT_EQ(heroViews[0]->Image->GetColor(), QRN::Common::MiniViewBase<>::LightBlue) << "the portrait shows the activation";

    // A locked hub refuses the tap.
    hub->SetIsLocked(true);
    heroViews[1]->OnMiniViewButtonClicked();
    // Time is allowed to pass before the check, so a drawer that opened late would be noticed too.
    Step(10, kDt);
    EXPECT_FALSE(drawer->IsVisible());
    hub->SetIsLocked(false);
    // So does an open message, unless the element is forced.
    Open(hub->MessageDialogTask);
    heroViews[1]->OnMiniViewButtonClicked();
    EXPECT_FALSE(drawer->Object().ActiveSelf());
    // The message is still open at this point, so the tap that now succeeds can only be due to the
    // forced element.
    hub->AddForcedElement(UI_Element::HeroActivation);
    heroViews[1]->OnMiniViewButtonClicked();
    EXPECT_TRUE(drawer->Object().ActiveSelf());
}

// A drawer answers once per showing: a second tap on its confirm, or a cancel after it, is
// dropped until the drawer shows again or gets a new question.
TEST_F(TrackerTest, ADrawerAnswersOncePerShowing) {
    Wake();
    KX_ConfirmationDrawer* drawer = heroMenu->_confirmDrawer.Get();
    // Both callbacks append here by reference, so the list records how many answers came through
    // as well as their values.
    std::vector<bool> answers;
    drawer->SetMessage("End the activation?", [&](bool confirmed) { answers.push_back(confirmed); });
    drawer->Show(true);
    Step(10, kDt);
    drawer->OnConfirmClicked();
    drawer->OnConfirmClicked();
    drawer->OnCancelClicked();
    EXPECT_EQ(answers, std::vector<bool>{true});
    // Hiding and showing again starts a new showing with the same callback. This time cancel comes
    // first, so the confirm after it is the one dropped.
    drawer->Hide(false);
    drawer->Show(true);
    Step(10, kDt);
    drawer->OnCancelClicked();
    drawer->OnConfirmClicked();
    EXPECT_EQ(answers, (std::vector<bool>{true, false})) << "shown again, it answers again";
    // The drawer is neither hidden nor shown again here: setting the new question is enough to let
    // it answer once more.
    drawer->SetMessage("Defeat them?", [&](bool confirmed) { answers.push_back(confirmed); });
    drawer->OnConfirmClicked();
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true})) << "a new question is answered";
}

// The test changes the hero directly and reads the view, without telling the tracker in between,
// so the view has to pick up the hero's changes by itself.
TEST_F(TrackerTest, HeroViewsFollowTheHerosStatusAndActivations) {
    KX_LevelLoader::SetCurrentScene(Scene::Game);
    Wake();
    MakeParty(2);
    heroMenu->Initialize(players);
    KX_Hero& hero = *players[1]->Hero;
    KX_HeroMiniView* view = heroViews[1];
    hero.Defeat();
    EXPECT_TRUE(view->HeroWounds->ActiveSelf()) << "wounded";
    EXPECT_EQ(view->SpriteBorder->GetColor(), QRN::Common::MiniViewBase<>::DarkRed);
    // The first defeat wounds and the second withdraws. Two heals below undo them one by one,
    // which is why the wound mark is checked only after the second.
    hero.Defeat();
    EXPECT_EQ(hero.Status(), KX_Hero::HeroStatus::Withdrawn);
    EXPECT_EQ(view->Image->GetColor(), QRN::Common::MiniViewBase<>::Disabled) << "the withdrawn look";
    EXPECT_FALSE(view->Incapicitated->ActiveSelf());
    hero.Heal();
    hero.Heal();
    EXPECT_FALSE(view->HeroWounds->ActiveSelf()) << "healed";
    heroMenu->SetHeroViewActivationStatus(&hero, true, false);
    EXPECT_EQ(view->Image->GetColor(), QRN::Common::MiniViewBase<>::LightBlue);
    // The tint set just before must survive this call, so a null hero must not fall through to
    // some other view.
    heroMenu->SetHeroViewActivationStatus(nullptr, false, false); // no view: nothing
    EXPECT_EQ(view->Image->GetColor(), QRN::Common::MiniViewBase<>::LightBlue);
}

// Of four allies the first is outside the mission, so allies 1 and 2 take the two views and ally 3
// finds none left.
TEST_F(TrackerTest, AllyTrackerBindsTheAlliesInTheMissionAtMostTwo) {
    KX_LevelLoader::SetCurrentScene(Scene::Game);
    Wake();
    std::vector<std::shared_ptr<KX_Ally>> allies;
    for (bool inMission : {false, true, true, true}) {
        allies.push_back(std::make_shared<KX_Ally>(nullptr, 1, 0, false));
        allies.back()->SetInMission(inMission);
    }
    allyMenu->Initialize(allies);
    EXPECT_EQ(allyViews[0]->Model(), allies[1].get()) << "an ally outside the mission is skipped";
    EXPECT_EQ(allyViews[1]->Model(), allies[2].get());
    EXPECT_TRUE(allyMenu->AllyBanners[1]->ActiveSelf()) << "the banner for two allies";
    EXPECT_FALSE(allyMenu->AllyBanners[0]->ActiveSelf());
    allies[2]->Activate();
    EXPECT_EQ(allyViews[1]->Image->GetColor(), QRN::Common::MiniViewBase<>::LightBlue) << "the ally's view shows its activation";
    allies[2]->Reset();
    // Plain white is the untinted portrait, so the reset must remove the activation tint
    // completely.
    EXPECT_EQ(allyViews[1]->Image->GetColor(), (Platform::Color{1, 1, 1, 1}));
    // Going from two allies to one must free the second view and swap the banner, since banner 0
    // stands for one ally and banner 1 for two.
    allyMenu->Initialize({allies[1]});
    EXPECT_FALSE(allyViews[1]->Object().ActiveSelf()) << "a shorter list unbinds the rest";
    EXPECT_TRUE(allyMenu->AllyBanners[0]->ActiveSelf());
}

// The ally side follows the number of allies in the mission: the beam's height, one banner, and
// without allies no tracker at all.
TEST_F(TrackerTest, AllyBeamAndBannerFollowTheAllyCountAndNoAllyHidesTheTracker) {
    KX_LevelLoader::SetCurrentScene(Scene::Game);
    Wake();
    // The shared fixture builds no sprite for the ally beam, so the one whose height is measured
    // is added here.
    allyMenu->SpriteAllyBeam.Reset(Child("SpriteAllyBeam", &allyMenu->Object())->AddComponent<Platform::SpriteWidget>());
    struct Case {
        int allies;
        int beamHeight;
        int banner; // -1: none
    };
    // Each ally adds 90 to the height, and the banner index is the count less one. The single ally
    // is repeated after the empty list to show that a tracker switched off comes back on.
    for (const Case& c : {Case{1, 90, 0}, Case{2, 180, 1}, Case{0, 0, -1}, Case{1, 90, 0}}) {
        SCOPED_TRACE(c.allies);
        std::vector<std::shared_ptr<KX_Ally>> allies;
        for (int i = 0; i < c.allies; ++i) {
            allies.push_back(std::make_shared<KX_Ally>(nullptr, 1, 0, false));
            allies.back()->SetInMission(true);
        }
        allyMenu->RefreshAllies(allies);
        // No beam without allies (a widget keeps its least height, but the tracker is off).
        if (c.allies > 0) EXPECT_EQ(allyMenu->SpriteAllyBeam->Height(), c.beamHeight);
        // With -1 as the expected banner no index matches, so both must be off.
        for (int i = 0; i < 2; ++i) EXPECT_EQ(allyMenu->AllyBanners[static_cast<size_t>(i)]->ActiveSelf(), i == c.banner) << i;
        EXPECT_EQ(allyMenu->Object().ActiveSelf(), c.allies > 0);
    }
}

} // namespace

namespace {

using QRN::KX::KX_EnemyGroup;
using QRN::KX::KX_EnemyMenu;
using QRN::KX::KX_EnemyMiniView;

// Adds an enemy tracker whose views are made at run time from a template, unlike the hero and ally
// views, which exist from the start. Tests create groups, ask the tracker for views and compare
// the resulting order.
class EnemyTrackerTest : public TrackerTest {
protected:
    void SetUp() override {
        TrackerTest::SetUp();
        QRN::KX::RegisterIngameTypes();
        SceneObject* menuObject = Child("EnemyMenu", hub->PanelGame.Get());
        enemyMenu = menuObject->AddComponent<KX_EnemyMenu>();
        SceneObject* templ = Child("EnemyView", menuObject);
        templ->AddComponent<Platform::Widget>();
        auto* view = templ->AddComponent<KX_EnemyMiniView>();
        view->Image.Reset(templ->AddComponent<Platform::SpriteWidget>());
        // The template is kept inactive so that it does not appear as an enemy itself. It also
        // sits beside the grid and not in it, so the sibling indices of the grid's children start
        // at the first real view.
        templ->SetActive(false);
        enemyMenu->_templateItemView.Reset(templ);
        enemyMenu->_grid.Reset(Child("Grid", menuObject)->AddComponent<Platform::Grid>());
        hub->EnemyMenu.Reset(enemyMenu);
        KX_LevelLoader::SetCurrentScene(Scene::Game);
        // Woken last, once the template, the grid and the hub's reference are all set.
        Wake();
    }
    // The flag is set before any view exists, so a view created later for the group meets it
    // already activated.
    KX_EnemyGroup* Group(const std::string& name, bool activated = false) {
        auto* group = Child(name)->AddComponent<KX_EnemyGroup>();
        group->SetHasActivated(activated);
        return group;
    }
    // The groups of the views, top to bottom; also checks the grid holds them in that order.
    std::vector<KX_EnemyGroup*> Order() {
        std::vector<KX_EnemyGroup*> groups;
        for (size_t i = 0; i < enemyMenu->Items->size(); ++i) {
            auto* view = dynamic_cast<KX_EnemyMiniView*>((*enemyMenu->Items)[i].Get());
            groups.push_back(view ? view->Model() : nullptr);
            EXPECT_EQ(view->Object().SiblingIndex(), static_cast<int>(i)) << "the grid's order is the list's";
            EXPECT_EQ(view->Object().Name(), "Enemy" + std::to_string(i)) << "named by its place, for scripts";
        }
        return groups;
    }
    KX_EnemyMenu* enemyMenu = nullptr;
};

// Covers both placement rules: A gives [A], B without a view goes on top for [B, A], and a second
// view for A lands before its first for [B, A, A]. The same group may therefore own several views.
TEST_F(EnemyTrackerTest, NewViewsGoOnTopOrInFrontOfTheGroupsOwnView) {
    KX_EnemyGroup* a = Group("A");
    KX_EnemyGroup* b = Group("B", true);
    enemyMenu->CreateEnemyView(a, false);
    enemyMenu->CreateEnemyView(b, true);
    EXPECT_EQ(Order(), (std::vector<KX_EnemyGroup*>{b, a})) << "a group without a view goes on top";
    enemyMenu->CreateEnemyView(a, false);
    EXPECT_EQ(Order(), (std::vector<KX_EnemyGroup*>{b, a, a})) << "in front of the group's existing view";
    KX_EnemyMiniView* bView = enemyMenu->GetMiniView(b);
    // The tint and the transparency share one color, so the channels are checked separately;
    // comparing with the whole LightRed would mix up the two.
    EXPECT_EQ(bView->Image->GetColor().a, 0.0f) << "an invisible view is transparent";
    EXPECT_EQ(bView->Image->GetColor().r, QRN::Common::MiniViewBase<>::LightRed.r) << "tinted as activated";
    EXPECT_TRUE(bView->Object().ActiveSelf()) << "shown by the repositioning";
    EXPECT_TRUE(enemyMenu->ContainsViewFor(a));
    EXPECT_FALSE(enemyMenu->ContainsViewFor(nullptr));
}

TEST_F(EnemyTrackerTest, DragsOnANewViewScrollTheTrackersList) {
    // The list's scroll view is not above the views, so only the tie made with the view finds it.
    auto* scroll = Child("EnemyScroll", hub->PanelGame.Get())->AddComponent<QRN::Common::QRN_UIScrollView>();
    enemyMenu->ScrollView.Reset(scroll);
    // Added to the template before the view is created, so that the view made from it carries the
    // component as well.
    enemyMenu->_templateItemView->AddComponent<Platform::DragScrollView>();
    KX_EnemyGroup* a = Group("A");
    enemyMenu->CreateEnemyView(a, false);
    Step(2, kDt);
    auto* drag = enemyMenu->GetMiniView(a)->GetComponent<Platform::DragScrollView>();
    // An assertion and not an expectation, because the next line dereferences the pointer.
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->GetScrollView(), scroll);
}

TEST_F(EnemyTrackerTest, AnActivatedGroupMovesBelowTheOthersMostRecentFirst) {
    KX_EnemyGroup* a = Group("A");
    KX_EnemyGroup* b = Group("B");
    KX_EnemyGroup* c = Group("C");
    KX_EnemyGroup* d = Group("D");
    // Created from last to first, since each new view goes on top: D, C, B, A ends up as A, B, C,
    // D.
    for (KX_EnemyGroup* g : {d, c, b, a}) enemyMenu->CreateEnemyView(g, false);
    // Stops the test if the starting order is wrong, as each later order is derived from it.
    ASSERT_EQ(Order(), (std::vector<KX_EnemyGroup*>{a, b, c, d}));
    // Inside this test the name hides the fixture's frame-stepping helper. No frames run here: the
    // order is read straight after each sort.
    struct Step {
        KX_EnemyGroup* activates;
        std::vector<KX_EnemyGroup*> expected;
    };
    // The rows build on each other. Moving B to the end gives A, C, D, B; A then goes in front of
    // B for C, D, A, B; D already stands directly before A, so nothing moves.
    const std::vector<Step> steps = {
        {b, {a, c, d, b}},  // none activated yet: to the end
        {a, {c, d, a, b}},  // in front of the first activated group
        {d, {c, d, a, b}},  // already just before the activated ones
    };
    for (const Step& s : steps) {
        // The flag is set first, as in play the group has activated by the time it is sorted; the
        // expected places count the groups activated in earlier rows.
        s.activates->SetHasActivated(true);
        enemyMenu->SortActivatedEnemyGroup(s.activates);
        EXPECT_EQ(Order(), s.expected) << s.activates->Object().Name();
    }
    enemyMenu->SortActivatedEnemyGroup(Group("E")); // no view: nothing
    EXPECT_EQ(Order(), steps.back().expected);
}

// Marks a view as activated and back again, then removes it, with a second group present to show
// that the removal takes out only the view asked for.
TEST_F(EnemyTrackerTest, MarksAndRemoval) {
    KX_EnemyGroup* a = Group("A");
    KX_EnemyGroup* b = Group("B");
    enemyMenu->CreateEnemyView(a, false);
    enemyMenu->CreateEnemyView(b, false);
    enemyMenu->SetEnemyViewActivationStatus(a, true);
    EXPECT_EQ(enemyMenu->GetMiniView(a)->Image->GetColor(), QRN::Common::MiniViewBase<>::LightRed);
    enemyMenu->SetEnemyViewActivationStatus(a, false);
    EXPECT_EQ(enemyMenu->GetMiniView(a)->Image->GetColor(), (Platform::Color{1, 1, 1, 1}));
    enemyMenu->RemoveEnemyView(a);
    EXPECT_EQ(Order(), (std::vector<KX_EnemyGroup*>{b}));
    EXPECT_FALSE(enemyMenu->ContainsViewFor(a));
    enemyMenu->RemoveEnemyView(a); // no view: nothing
    // The order is read right after the removal and again one second later, so anything that
    // finishes over several frames must leave the list unchanged.
    Step(20, kDt);
    EXPECT_EQ(Order(), (std::vector<KX_EnemyGroup*>{b}));
}

} // namespace
