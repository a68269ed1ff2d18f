/*
 * Drives a menu that makes its cells by copying an inactive template under a grid, and checks
 * their order, selection, events and above all how long removed cells live. The menu's list and
 * the grid's children are separate: a removal takes the cell out of the list at once, but a
 * visible cell stays in the grid until its hide has ended. The test cell's hide takes half a
 * second of stepped time, so a test can look at it before and after that moment. A menu that was
 * shut down has no list, which is not the same as an empty one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object/Reflection.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/WidgetTestSupport.h"
#include "ui/MenuViewManager.h"
#include "ui/UiTypes.h"

using namespace Platform;
using QRN::Common::MenuViewManager;
using QRN::Common::MiniViewBase;

namespace {

// Equality goes by id alone. SetModel uses it to choose between refreshing and loading, so two
// separate heroes with the same id count as the same model.
struct Hero {
    int id = 0;
    bool operator==(const Hero& other) const { return id == other.id; }
};

// Counts loads and refreshes, so a test can tell which path SetModel took.
class HeroCell : public MiniViewBase<Hero> {
    PLATFORM_TYPE_NAME("Tests.HeroCell")
public:
    int loads = 0;
    int refreshes = 0;
    void LoadModel() override { ++loads; }
    // The base Refresh calls LoadModel, so one refresh raises both counters.
    void Refresh() override {
        ++refreshes;
        MiniViewBase<Hero>::Refresh();
    }
    // A hide that takes half a second, as the trackers' cells do.
    Routine CoroutineTweenVisibility(bool isVisible) override {
        // Until this wait ends the cell is still active and still a child of the grid. The routine
        // stops if the menu is switched off meanwhile, and then its last line never runs.
        co_await WaitSeconds{0.5};
        Object().SetActive(isVisible);
    }
};

// Only records which cells reported a click, in order, so tests can check that a click did or did
// not get through.
class HeroMenu : public MenuViewManager<Hero> {
    PLATFORM_TYPE_NAME("Tests.HeroMenu")
public:
    std::vector<MiniViewBase<>*> clicked;
    void OnMiniViewClicked(MiniViewBase<>* view) override { clicked.push_back(view); }
};

// Builds a working menu with a hidden template and a grid below it.
class MenuTest : public WidgetTests::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        RegisterType<HeroCell>();
        QRN::KX::RegisterUiTypes();
        SceneObject* templ = SceneObject::Create("HeroCell", root);
        templ->AddComponent<Widget>();
        templ->AddComponent<HeroCell>();
        templ->SetActive(false);
        SceneObject* menuObject = SceneObject::Create("HeroMenu", root);
        // Kept inactive while it is put together, so that the template and the grid are in place
        // when the menu is switched on at the end.
        menuObject->SetActive(false);
        menu = menuObject->AddComponent<HeroMenu>();
        menu->_templateItemView.Reset(templ);
        grid = SceneObject::Create("Grid", menuObject)->AddComponent<Grid>();
        menuObject->SetActive(true);
    }
    // Adds at the end of the list. Gives null when the menu cannot make a cell, for instance
    // without a template.
    HeroCell* Add() { return menu->CreateNewView<HeroCell>(); }
    HeroMenu* menu = nullptr;
    Grid* grid = nullptr;
};

TEST_F(MenuTest, AnInsertedCellComesFirstInTheMenuAndUnderTheGrid) {
    ASSERT_TRUE(menu->Items.has_value()) << "the grid was found among the descendants, inactive ones included";
    std::vector<HeroCell*> cells{Add(), Add(), Add()};
    ASSERT_NE(cells[2], nullptr);
    // Inserting at 0 moves the others back by one, in the list and among the grid's children
    // alike: the third cell goes from place 2 to 3.
    HeroCell* first = menu->CreateNewView<HeroCell>(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(menu->IndexOf(first), 0);
    EXPECT_EQ(menu->IndexOf(cells[0]), 1);
    EXPECT_EQ(first->Object().Parent(), &grid->Object());
    EXPECT_EQ(first->Object().SiblingIndex(), 0);
    EXPECT_EQ(cells[2]->Object().SiblingIndex(), 3);
    EXPECT_TRUE(first->Object().ActiveSelf()) << "cells start active";
    EXPECT_EQ(first->GetTransform().LocalScale(), glm::vec3(1.0f));
}

// Counts step by step: the first model loads (1), the equal one refreshes and thereby loads again
// (2), and the different one loads without a refresh (3). The stored pointer stays on the first
// hero until a model that differs arrives.
TEST_F(MenuTest, AnEqualModelRefreshesAndADifferentOneLoads) {
    HeroCell* cell = Add();
    Hero a{1}, sameAsA{1}, b{2};
    cell->SetModel(&a);
    EXPECT_EQ(cell->loads, 1);
    cell->SetModel(&sameAsA);
    EXPECT_EQ(cell->refreshes, 1);
    EXPECT_EQ(cell->loads, 2) << "refresh loads again";
    EXPECT_EQ(cell->Model(), &a) << "an equal model is not stored";
    cell->SetModel(&b);
    EXPECT_EQ(cell->refreshes, 1);
    EXPECT_EQ(cell->loads, 3);
    EXPECT_EQ(cell->Model(), &b);
}

TEST_F(MenuTest, VisibilityEventsOnlyOnARealChange) {
    std::vector<bool> events;
    menu->VisibilityChanged.Add([&](bool v) { events.push_back(v); });
    menu->Show();
    EXPECT_TRUE(events.empty()) << "already visible";
    menu->Hide();
    menu->Hide();
    EXPECT_EQ(events, std::vector<bool>{false});
    menu->ToggleVisibility();
    EXPECT_EQ(events, (std::vector<bool>{false, true}));

    // Show sets the menu's own active flag, while IsVisible also depends on the parents. Under an
    // inactive parent the two differ.
    SceneObject* closed = SceneObject::Create("Closed", root);
    closed->SetActive(false);
    menu->Object().SetParent(closed);
    menu->Object().SetActive(false);
    menu->Show();
    EXPECT_TRUE(menu->Object().ActiveSelf());
    EXPECT_FALSE(menu->IsVisible()) << "its parent is still inactive";
    EXPECT_EQ(events.back(), true);
}

TEST_F(MenuTest, ClearOnAVisibleMenuEmptiesAtOnceAndDestroysEachCellAfterItsHide) {
    // A Ref turns false once its object is destroyed, which lets the test watch cells that the
    // menu no longer lists.
    std::vector<Ref<HeroCell>> cells;
    for (int i = 0; i < 3; ++i) cells.emplace_back(Add());
    menu->SelectIndex(1);
    menu->Clear();
    EXPECT_TRUE(menu->Items->empty());
    EXPECT_EQ(menu->IndexOf(cells[0].Get()), -1);
    for (auto& c : cells) EXPECT_TRUE(c) << "still on screen while it hides";
    cells[0]->OnMiniViewButtonClicked();
    EXPECT_TRUE(menu->clicked.empty()) << "a removed cell's clicks no longer reach the menu";
    EXPECT_EQ(menu->SelectedMiniView(), cells[1].Get()) << "a removal does not change the selection";
    // 30 steps of 0.01 come to 0.3 seconds, still inside the half-second hide. The next 25 bring
    // it to 0.55, just past its end.
    Step(30, 0.01f);
    for (auto& c : cells) EXPECT_TRUE(c);
    Step(25, 0.01f);
    for (auto& c : cells) EXPECT_FALSE(c) << "destroyed when its hide ended";
    EXPECT_EQ(grid->Object().ChildCount(), 0u) << "taken out of the grid";
}

TEST_F(MenuTest, ACellHidingWhenTheMenuIsHiddenIsDestroyedThen) {
    Ref<HeroCell> cell(Add());
    Ref<HeroCell> kept(Add());
    menu->RemoveView(cell.Get());
    Step(10, 0.01f);
    ASSERT_TRUE(cell) << "hiding";
    // Only 0.1 seconds of the hide have passed. Switching the menu off stops the routine for good,
    // so without destroying the cell here it would come back with the menu and take up a place in
    // the grid.
    menu->Hide();
    EXPECT_FALSE(cell) << "its hide stopped with the menu, so it goes now";
    menu->Show();
    Step(60, 0.01f);
    EXPECT_TRUE(kept);
    EXPECT_EQ(grid->Object().ChildCount(), 1u) << "no stray cell is laid out with the others";
}

// No hide can play on an inactive menu, so the removal does not wait for one.
TEST_F(MenuTest, AHiddenMenuDestroysARemovedCellAtOnce) {
    Ref<HeroCell> cell(Add());
    menu->Hide();
    menu->RemoveView(cell.Get());
    EXPECT_FALSE(cell);
}

TEST_F(MenuTest, SelectionAndLookUps) {
    HeroCell* a = Add();
    HeroCell* b = Add();
    Hero model{7};
    b->SetModel(&model);
    // With two cells the valid indexes are 0 and 1. A refused index returns false and selects
    // nothing.
    EXPECT_FALSE(menu->SelectIndex(-1));
    EXPECT_FALSE(menu->SelectIndex(2));
    EXPECT_TRUE(menu->SelectIndex(1));
    EXPECT_EQ(menu->SelectedMiniView(), b);
    b->SetModel(&model);
    EXPECT_EQ(menu->SelectedMiniView(), b) << "the selection holds through a refresh";
    // On the cell itself selection is a tint: white when selected, half grey when not, with the
    // alpha left at 1.
    b->SetIsSelected(true);
    a->SetIsSelected(false);
    EXPECT_EQ(b->GetComponent<Widget>()->GetColor(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(a->GetComponent<Widget>()->GetColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
    // The cast holds because this menu is only ever given HeroCell views.
    auto withModel = [](MiniViewBase<>* v) { return static_cast<HeroCell*>(v)->Model() != nullptr; };
    EXPECT_EQ(menu->FindView(withModel), b);
    EXPECT_EQ(menu->FindViews(withModel)->size(), 1u);
    menu->Unselect();
    EXPECT_EQ(menu->SelectedMiniView(), nullptr);

    a->OnMiniViewButtonClicked();
    EXPECT_EQ(menu->clicked, std::vector<MiniViewBase<>*>{a});

    menu->Shutdown();
    EXPECT_FALSE(menu->FindViews(withModel).has_value()) << "no list at all after a shutdown";
    EXPECT_EQ(menu->IndexOf(a), -1);
}

TEST_F(MenuTest, AMenuShutDownMakesCellsIntoANewList) {
    Add();
    menu->Shutdown();
    ASSERT_FALSE(menu->Items.has_value());
    // The first cell made after a shutdown brings the list back, and starts at index 0.
    HeroCell* cell = Add();
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(menu->Items.has_value());
    EXPECT_EQ(menu->IndexOf(cell), 0);
}

TEST_F(MenuTest, WithoutTemplateGridOrCellTypeNothingIsMade) {
    // The template carries no component of this type, so a copy of it could not supply the
    // requested view.
    class OtherCell : public MiniViewBase<Hero> {
        void LoadModel() override {}
    };
    size_t before = grid->Object().ChildCount();
    EXPECT_EQ(menu->CreateNewView<OtherCell>(), nullptr);
    EXPECT_TRUE(menu->Items->empty());
    EXPECT_EQ(grid->Object().ChildCount(), before);
    // The search includes inactive objects, so a copy left behind by the failed attempt would
    // raise the count above the one template.
    EXPECT_EQ(Rt().FindObjectsOfType<HeroCell>(true).size(), 1u) << "only the template: no stray copy";
    menu->_templateItemView.Reset();
    EXPECT_EQ(Add(), nullptr);
}

} // namespace
