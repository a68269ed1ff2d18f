// The party-assets page on the bundled content, played by taps: the party's items sorted by deck,
// kind and name in pages, and the selection mode a script opens to let the players pick one item.

#include <gtest/gtest.h>

#include "app/BootedAppTest.h"
#include "engine/KX_Ally.h"
#include "engine/KX_Campaign.h"
#include "ingame/KX_PartyAssetsPageController.h"
#include "ingame/KX_UI_Game.h"
#include "platform/input/Input.h"
#include "platform/widgets/InterfaceCamera.h"

namespace {

using namespace AppTests;
using Platform::SceneObject;

// Drives one page instance through its open, pick and close cycle on a real world map. Each test
// first calls EnterWorldMap, which fixes the party's items and gold, then opens the page either
// directly with a chosen mode or through the HUD button. Taps then change the page, and the checks
// read back both what is on screen and ItemSelectionId, where -1 means no pick. RunSeconds follows
// each opening and closing so that visibility is checked once the page has had time to change.
class PartyAssetsPageTest : public BootedAppTest {
protected:
    static KX_PartyAssetsPageController* Page() { return KX_UI_Game::Existing()->InventoryPage.Get(); }
    // Needs the whole parent chain active, so a widget inside a hidden panel counts as not shown;
    // null counts as not shown too.
    static bool Shown(const Platform::Component* c) { return c && c->Object().ActiveInHierarchy(); }
    // Reads only the sprite's own flag, so unlike Shown it does not tell whether the view itself
    // is on screen.
    static bool Highlighted(const Platform::Ref<KX_InventoryItemMiniView>& view) { return view->SpriteHighlight->Object().ActiveSelf(); }
    // Separate from Shown: in selection mode the confirm widget is visible from the start, but its
    // button is enabled only while an item is picked.
    static bool ConfirmEnabled(KX_PartyAssetsPageController* page) { return page->WidgetConfirm->GetComponent<Platform::Button>()->IsButtonEnabled(); }
    static std::vector<int> Ids(const std::vector<KX_InventoryItemModel*>& items) {
        std::vector<int> ids;
        for (const KX_InventoryItemModel* item : items) ids.push_back(item->Id());
        return ids;
    }

    // A CAM_1 party on the world map holding, besides its starting items, a pistol (tier II), a
    // ledger (reward deck), a modification and an armour (tier I) and a grapnel line (tier III).
    void EnterWorldMap() {
        std::shared_ptr<SerializedGame> game = NewCampaignGame(2);
        // Added out of display order on purpose of the sorting check: 3, 13, 6, 8, 11 must come
        // out as 6, 8 (tier I), 3 (tier II), 11 (tier III), 13 (reward deck).
        for (int id : {3, 13, 6, 8, 11}) game->Items->push_back(KX_UserCollectionManager::GetItem(id, false));
        KX_LevelLoader::TitlescreenToWorldmap(game, true, false);
        ASSERT_TRUE(RunTransition());
        // IsInitialized is tested first, so the campaign instance is not asked for its state
        // before it is ready.
        ASSERT_TRUE(Rt().StepUntil([] { return KX_Campaign::IsInitialized() && !KX_Campaign::Instance()->IsProcessing(); }, 1200));
        KX_GameData::GlobalVariables()->SetPartyGold(320);
    }
    // What the hub does for the HUD button (selection mode off) and for a script's choice (on).
    static void OpenAsTheHubDoes(bool selectionMode) {
        // The mode is set before Open, so the page already has it while opening.
        Page()->IsItemSelectionMode = selectionMode;
        Page()->Open();
    }
};

TEST_F(PartyAssetsPageTest, APickedItemIsMarkedAndIsWhatTheScriptReadsAfterConfirm) {
    EnterWorldMap();
    KX_PartyAssetsPageController* page = Page();
    OpenAsTheHubDoes(true);
    RunSeconds(1);
    ASSERT_TRUE(page->IsVisible());
    EXPECT_EQ(Ids(page->GroupItems()), (std::vector<int>{6, 8, 3, 11, 13})) << "by deck, then kind; starting items left out";
    EXPECT_EQ(page->TotalPartyGold->Text(), "320 credits");
    // A reference to the page's own views, which are reused: the same index shows another item
    // after paging.
    auto& views = page->ItemMiniViews;
    EXPECT_TRUE(Shown(page->WidgetConfirm.Get()));
    EXPECT_FALSE(ConfirmEnabled(page)) << "nothing picked yet";
    EXPECT_TRUE(Shown(page->InventoryRightArrow.Get()));
    EXPECT_FALSE(Shown(page->InventoryLeftArrow.Get()));

    Tap(views[1].Get());
    EXPECT_EQ(page->ItemSelectionId, 8);
    EXPECT_TRUE(Highlighted(views[1])) << "the pick is marked on screen";
    EXPECT_FALSE(Highlighted(views[0]));
    EXPECT_TRUE(ConfirmEnabled(page));
    Tap(page->ButtonUnselect.Get());
    EXPECT_EQ(page->ItemSelectionId, -1);
    EXPECT_FALSE(Highlighted(views[1]));
    EXPECT_FALSE(ConfirmEnabled(page));

    Tap(page->InventoryRightArrow.Get());
    // Four items fill a page, so the five listed split 4 + 1: the second page starts at index 4
    // and holds only item 13, leaving views[1] hidden.
    EXPECT_EQ(page->FirstItemIndex(), 4);
    EXPECT_EQ(views[0]->Model()->Id(), 13);
    EXPECT_FALSE(Shown(views[1].Get()));
    EXPECT_FALSE(Shown(page->InventoryRightArrow.Get()));
    EXPECT_TRUE(Shown(page->InventoryLeftArrow.Get()));
    Tap(views[0].Get());
    EXPECT_EQ(page->ItemSelectionId, 13);
    Tap(page->ButtonClose.Get());
    EXPECT_TRUE(page->IsVisible()) << "the close button only drops the pick";
    EXPECT_EQ(page->ItemSelectionId, -1);
    EXPECT_FALSE(Highlighted(views[0]));

    Tap(views[0].Get());
    Tap(page->WidgetConfirm.Get());
    RunSeconds(1);
    EXPECT_FALSE(page->IsVisible());
    // The pick outlives the closing, since the script reads it afterwards.
    EXPECT_EQ(page->ItemSelectionId, 13);

    // Cancel closes with no pick.
    OpenAsTheHubDoes(true);
    RunSeconds(1);
    Tap(views[2].Get());
    Tap(page->WidgetCancel.Get());
    RunSeconds(1);
    EXPECT_FALSE(page->IsVisible());
    // Rules out two leftovers: the pick just tapped and the 13 kept from the earlier confirm.
    EXPECT_EQ(page->ItemSelectionId, -1);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(PartyAssetsPageTest, OpenedFromTheHudThePageListsAndClosesWithoutAPick) {
    EnterWorldMap();
    KX_PartyAssetsPageController* page = Page();
    OpenAsTheHubDoes(false);
    RunSeconds(1);
    EXPECT_FALSE(Shown(page->WidgetConfirm.Get()));
    EXPECT_FALSE(Shown(page->WidgetCancel.Get()));
    Tap(page->ItemMiniViews[0].Get());
    EXPECT_EQ(page->ItemSelectionId, -1) << "outside the selection mode a tap picks nothing";
    EXPECT_FALSE(Highlighted(page->ItemMiniViews[0]));
    Tap(page->ButtonTabAllies.Get());
    EXPECT_TRUE(page->AlliesPage->ActiveSelf());
    EXPECT_FALSE(page->InventoryPage->ActiveSelf());
    // With selection mode off the same button closes the page instead of dropping a pick.
    Tap(page->ButtonClose.Get());
    RunSeconds(1);
    EXPECT_FALSE(page->IsVisible());
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// The allies' tab, opened from the HUD by taps, shows each ally's uses left, or the unlimited
// mark for one that never runs out.
TEST_F(PartyAssetsPageTest, TheAlliesTabShowsEachAllysUsesLeft) {
    EnterWorldMap();
    std::shared_ptr<SerializedGame> game = KX_GameData::Game()->SerializedGame;
    // The ally list may not exist yet in the running game; it has to be created before anything is
    // appended.
    if (!game->Allies) game->Allies.emplace();
    struct Case {
        int allyId;
        int useCount; // -1: unlimited
    };
    const Case cases[] = {{1, 2}, {3, -1}};
    for (const Case& c : cases) {
        auto ally = std::make_shared<KX_Ally>(KX_UserCollectionManager::GetAlly(c.allyId, false), 1, 0, false);
        ally->SetUseCount(c.useCount);
        game->Allies->push_back(ally);
    }
    // Goes through the real HUD button, after the allies are in the game, so the page is opened
    // with them present.
    ASSERT_TRUE(TapPath("UI Root/PanelSharedGameWorldmap/HUD/ButtonInventory"));
    RunSeconds(1);
    KX_PartyAssetsPageController* page = Page();
    ASSERT_TRUE(page->IsVisible());
    Tap(page->ButtonTabAllies.Get());
    // View i is expected to show case i, which holds only while the page keeps the list's order
    // and no other ally comes first.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].allyId);
        KX_AllyMiniView* view = page->AllyMiniViews[i].Get();
        ASSERT_TRUE(Shown(view));
        // Fatal on a mismatch, so the use count is never compared against the wrong ally.
        ASSERT_EQ(view->Model()->Model()->Id(), cases[i].allyId);
        const bool unlimited = cases[i].useCount == -1;
        // Label and mark exclude each other: ally 1 with 2 uses shows the label "2" and no mark,
        // ally 3 with -1 shows the mark and no label.
        EXPECT_EQ(Shown(view->LabelUseCount.Get()), !unlimited);
        EXPECT_EQ(Shown(view->SpriteInfiniteUse.Get()), unlimited);
        if (!unlimited) EXPECT_EQ(view->LabelUseCount->Text(), std::to_string(cases[i].useCount));
    }
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

} // namespace
