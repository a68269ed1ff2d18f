// The armory on the bundled content, played by taps: the party sells and buys against its
// credits with the balance line worked out by hand, the transaction is saved, and a new run of the
// app loaded from the slot shows the same stock and credits.

#include <gtest/gtest.h>

#include "app/BootedAppTest.h"
#include "content/KX_SaveLoader.h"
#include "engine/KX_Campaign.h"
#include "ingame/KX_InventoryItemMiniView.h"
#include "ingame/KX_OperationsPageController.h"
#include "ingame/KX_SkillsPageController.h"
#include "ingame/KX_UI_EdgesController.h"
#include "ingame/KX_UI_Game.h"
#include "platform/input/Input.h"
#include "platform/system/Clock.h"
#include "platform/system/Random.h"
#include "platform/widgets/InterfaceCamera.h"

namespace {

using namespace AppTests;
using Platform::SceneObject;

class ArmoryPageTest : public BootedAppTest {
protected:
    // The armory page of the "UI" scene.
    static KX_OperationsPageController* Armory() { return KX_UI_Game::Existing()->OperationsPage.Get(); }


    static GameFsmVariables& Globals() { return *KX_GameData::GlobalVariables(); }
    static std::vector<int> Ids(const std::vector<KX_InventoryItem>& entries) {
        std::vector<int> ids;
        for (const KX_InventoryItem& entry : entries) ids.push_back(entry.Model() ? entry.Model()->Id() : -1);
        return ids;
    }
    static std::vector<int> PartyIds() {
        std::vector<int> ids;
        for (const KX_InventoryItemModel* item : *KX_GameData::GroupItems()) ids.push_back(item->Id());
        return ids;
    }
    static std::string Balance(const KX_OperationsPageController* armory) {
        return armory->LabelCurrentGold->GetComponent<Platform::Label>()->Text();
    }
    static bool Shown(const Platform::Component* c) { return c && c->Object().ActiveInHierarchy(); }

    // A two-hero CAM_1 party on the world map with 300 credits, a melee modification (sells for 75),
    // an armour (never sold in a campaign) and a pistol (sells for 225), and a stock of five known items.
    // `secondHero` seats another hero model in the second seat.
    KX_OperationsPageController* EnterWorldMap(int secondHero = 2) {
        KX_OperationsPageController* armory = Armory();
        _game = NewCampaignGame(2);
        if (secondHero != 2) (*_game->Players)[1] = std::make_shared<KX_Player>(KX_UserCollectionManager::GetHero(secondHero, false));
        for (int id : {6, 8, 3}) _game->Items->push_back(KX_UserCollectionManager::GetItem(id, false));
        KX_LevelLoader::TitlescreenToWorldmap(_game, true, false);
        EXPECT_TRUE(RunTransition());
        EXPECT_TRUE(Rt().StepUntil([] { return KX_Campaign::IsInitialized() && !KX_Campaign::Instance()->IsProcessing(); }, 1200));
        Globals().SetPartyGold(300);
        armory->InitializeStoreItems(std::vector<int>{1, 5, 7, 2, 24});
        return armory;
    }

    std::shared_ptr<SerializedGame> _game;
};

TEST_F(ArmoryPageTest, TheArmorySellsAndBuysByTapsAndTheSavedTradeComesBackInANewRun) {
    KX_OperationsPageController* armory = EnterWorldMap();
    Tap(armory->ButtonOpen.Get());
    RunSeconds(4);
    ASSERT_TRUE(armory->IsVisible());
    EXPECT_FALSE(armory->InputBlocker && armory->InputBlocker->ActiveSelf());
    // Opened through the hub, with the armory's edge bars in place of the world map's.
    EXPECT_EQ(KX_UI_Game::Existing()->CurrentPage(), GamePageType::City);
    KX_UI_EdgesController* edges = KX_UI_EdgesController::Instance();
    EXPECT_TRUE(edges->BottomEdge11->Object().ActiveSelf());
    EXPECT_FALSE(edges->BottomEdge10->Object().ActiveSelf());
    auto& party = armory->InventoryViews;
    auto& stock = armory->StoreItemViews;
    // The party's row: the modification and the pistol, the starting items and the armour left out.
    EXPECT_EQ(Ids(armory->AvailableGroupItems()), (std::vector<int>{6, 3}));
    EXPECT_TRUE(Shown(party[1].Get()));
    EXPECT_FALSE(Shown(party[2].Get()));
    EXPECT_EQ(party[0]->LabelGoldCost->Text(), "75") << "a party item shows its sell price";
    EXPECT_EQ(stock[1]->LabelGoldCost->Text(), "600") << "a stock item its buy price";
    EXPECT_TRUE(Shown(armory->SpriteStoreRightArrow.Get()));
    EXPECT_FALSE(Shown(armory->SpriteStoreLeftArrow.Get()));
    EXPECT_FALSE(Shown(armory->SpriteInventoryRightArrow.Get()));
    EXPECT_EQ(Balance(armory), "Balance: 300 Credits") << "no selection, no colour";
    EXPECT_FALSE(armory->ButtonConfirm->IsButtonEnabled());

    // The maul costs 600: 300 - 600 = -300 is refused with the message alone.
    Tap(stock[1].Get());
    EXPECT_EQ(Balance(armory), "Balance: [ff0000]-300[-] Credit");
    EXPECT_TRUE(stock[1]->SpriteHighlight->Object().ActiveSelf());
    Tap(armory->ButtonConfirm.Get());
    KX_ConfirmTransaction* confirm = armory->ConfirmTransactionWindow.Get();
    ASSERT_TRUE(confirm->IsVisible());
    EXPECT_EQ(confirm->LabelMessage->Text(), "The party cannot pay for this trade.");
    EXPECT_FALSE(Shown(confirm->ConfirmButton.Get()));
    // Even reached without its button, the payment refuses a negative balance.
    confirm->OnConfirmClicked();
    EXPECT_EQ(Globals().PartyGold(), 300);
    EXPECT_EQ(Ids(*armory->AvailableStoreItems()), (std::vector<int>{1, 5, 7, 2, 24}));
    EXPECT_TRUE(_log.Contains("The armory refuses a transaction the party cannot pay: balance -300"));
    _log.Clear();
    Tap(confirm->ButtonClose.Get());
    EXPECT_FALSE(confirm->IsVisible());
    Tap(stock[1].Get());
    EXPECT_FALSE(stock[1]->SpriteHighlight->Object().ActiveSelf()) << "a second tap drops the pick";

    // Sell both (75 + 225), buy the cutlass (250) and, on the stock's second page, the hook (200):
    // 300 + 75 + 225 - 250 - 200 = 150.
    Tap(party[0].Get());
    Tap(party[1].Get());
    Tap(stock[0].Get());
    EXPECT_EQ(Balance(armory), "Balance: [00ff00]350[-] Credits");
    Tap(armory->SpriteStoreRightArrow.Get());
    EXPECT_EQ(armory->StoreItemIndex(), 4);
    EXPECT_TRUE(Shown(stock[0].Get()));
    EXPECT_FALSE(Shown(stock[1].Get())) << "the last page shows one item";
    EXPECT_FALSE(Shown(armory->SpriteStoreRightArrow.Get()));
    EXPECT_TRUE(Shown(armory->SpriteStoreLeftArrow.Get()));
    Tap(stock[0].Get());
    EXPECT_EQ(Balance(armory), "Balance: [00ff00]150[-] Credits");
    Tap(armory->ButtonConfirm.Get());
    ASSERT_TRUE(confirm->IsVisible());
    EXPECT_EQ(confirm->LabelMessage->Text(), "Complete this trade?");
    Tap(confirm->ConfirmButton.Get());
    RunSeconds(1);
    EXPECT_FALSE(confirm->IsVisible());
    EXPECT_EQ(Globals().PartyGold(), 150);
    EXPECT_EQ(PartyIds(), (std::vector<int>{1010, 1011, 1020, 1021, 8, 1, 24}));
    EXPECT_EQ(Ids(*armory->AvailableStoreItems()), (std::vector<int>{5, 7, 2, 6, 3})) << "the sold items can be bought back";
    EXPECT_EQ(Ids(armory->AvailableGroupItems()), (std::vector<int>{1, 24}));
    EXPECT_EQ(Balance(armory), "Balance: 150 Credits");
    EXPECT_EQ(armory->StoreItemIndex(), 0);
    EXPECT_EQ(stock[3]->LabelGoldCost->Text(), "150") << "the modification is back in the stock at its buy price";

    // The trade was saved at once: the slot holds the credits and the stock.
    std::shared_ptr<SerializedGame> saved = KX_GameData::ReadFromDisk(0, false);
    ASSERT_TRUE(saved && KX_GameSerializer::Decompress(*saved));
    Tap(armory->ButtonLeave.Get());
    RunSeconds(3);
    EXPECT_FALSE(armory->IsVisible());
    EXPECT_FALSE(armory->Object().ActiveSelf());
    EXPECT_EQ(KX_UI_Game::Existing()->CurrentPage(), GamePageType::None);
    EXPECT_FALSE(edges->BottomEdge11->Object().ActiveSelf()) << "the armory's bars went";
    EXPECT_TRUE(edges->BottomEdge10->Object().ActiveSelf()) << "the world map's came back";

    RestartApp();
    KX_OperationsPageController* again = Armory();
    std::shared_ptr<SerializedGame> record = KX_GameData::ReadFromDisk(0, false);
    ASSERT_TRUE(record && KX_GameSerializer::Decompress(*record));
    ASSERT_NO_FATAL_FAILURE(LoadSlotByTaps(0));
    EXPECT_TRUE(Rt().StepUntil([] { return KX_Campaign::IsInitialized() && !KX_Campaign::Instance()->IsProcessing(); }, 1200));
    EXPECT_EQ(Globals().PartyGold(), 150);
    Tap(again->ButtonOpen.Get());
    RunSeconds(4);
    ASSERT_TRUE(again->IsVisible());
    EXPECT_EQ(Ids(*again->AvailableStoreItems()), (std::vector<int>{5, 7, 2, 6, 3}));
    EXPECT_EQ(again->StoreItemViews[0]->LabelGoldCost->Text(), "600");
    EXPECT_EQ(Ids(again->AvailableGroupItems()), (std::vector<int>{1, 24}));
    EXPECT_EQ(Balance(again), "Balance: 150 Credits");
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(ArmoryPageTest, LeavingWithASelectionAsksAndATutorialLeaveIsNotSaved) {
    KX_OperationsPageController* armory = EnterWorldMap();
    Tap(armory->ButtonOpen.Get());
    RunSeconds(4);
    Tap(armory->StoreItemViews[0].Get());
    Tap(armory->ButtonLeave.Get());
    KX_ConfirmLeaveArmory* leave = armory->ConfirmLeaveArmory.Get();
    ASSERT_TRUE(leave->IsVisible());
    EXPECT_EQ(leave->LabelMessage->Text(), "Leave the armory and drop the items you picked?");
    Tap(leave->CancelButton.Get());
    RunSeconds(1);
    EXPECT_TRUE(armory->IsVisible());
    EXPECT_EQ(armory->SelectedStoreItems().size(), 1u) << "cancelling keeps the selection";

    // In a tutorial the leave is recorded and not saved.
    KX_SaveLoader::DeleteFile(KX_SaveLoader::GetFilePath(0, false));
    Globals().SetIsTutorial(true);
    Tap(armory->ButtonLeave.Get());
    Tap(leave->ConfirmButton.Get());
    RunSeconds(3);
    EXPECT_FALSE(armory->IsVisible());
    EXPECT_TRUE(armory->SelectedStoreItems().empty());
    EXPECT_EQ(KX_UI_Game::LastTutorialClicked, UI_Element::StoreClose);
    EXPECT_FALSE(KX_SaveLoader::SaveExists(0, false));

    // Outside a tutorial the leave saves; the gate can refuse the open.
    Globals().SetIsTutorial(false);
    KX_UI_Game::Existing()->AddForcedElement(UI_Element::Skills);
    Tap(armory->ButtonOpen.Get());
    RunSeconds(1);
    EXPECT_FALSE(armory->IsVisible()) << "the gate refuses the armory";
    KX_UI_Game::Existing()->ClearForcedElements();
    Tap(armory->ButtonOpen.Get());
    RunSeconds(4);
    Tap(armory->ButtonLeave.Get());
    RunSeconds(3);
    EXPECT_TRUE(KX_SaveLoader::SaveExists(0, false));
}

// A raid begins on its map: the party is paid its starting credits by difficulty, opens the armory
// by a tap and finds the raid's stock (weapons at the raid's prices, modifications, then the raid's
// own gear), and begins the raid's mission afterwards, the visit stamped between the raid's start
// and its mission.
TEST_F(ArmoryPageTest, TheRaidsPartyEquipsInTheArmoryOnTheRaidsMapBeforeItsMission) {
    const struct {
        bool hard;
        int credits;
    } cases[] = {{false, 1200}, {true, 800}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hard ? "Hard" : "Normal");
        TearDown();
        SetUp();
        NewGameByTaps raid;
        raid.campaignId = "RAID_1";
        raid.hard = c.hard;
        ASSERT_NO_FATAL_FAILURE(StartNewGameByTaps(raid));
        ASSERT_EQ(KX_LevelLoader::CurrentScene(), Scene::WorldMap);
        ASSERT_TRUE(Rt().StepUntil([] { return KX_Campaign::IsInitialized() && !KX_Campaign::Instance()->IsProcessing(); }, 1200));
        EXPECT_EQ(Globals().PartyGold(), c.credits);

        KX_OperationsPageController* armory = Armory();
        Tap(armory->ButtonOpen.Get());
        RunSeconds(4);
        ASSERT_TRUE(armory->IsVisible()) << "the armory opens in a raid";
        EXPECT_EQ(Balance(armory), "Balance: " + std::to_string(c.credits) + " Credits");
        ASSERT_TRUE(armory->AvailableStoreItems());
        const std::vector<KX_InventoryItem>& stock = *armory->AvailableStoreItems();
        const std::vector<int> ids = Ids(stock);
        ASSERT_GT(ids.size(), 5u);
        // The raid's own gear ends its stock, all five of it, in its order.
        EXPECT_EQ(std::vector<int>(ids.end() - 5, ids.end()), (std::vector<int>{11, 24, 32, 201, 202}));
        // Before it the weapons, at the raid's weapon prices, then the modifications.
        size_t at = 0;
        for (; at + 5 < stock.size() && stock[at].Model() && stock[at].Model()->IsWeapon(); ++at)
            EXPECT_GE(stock[at].Model()->CostBuy, 200) << "the raid's lowest weapon price, slot " << at;
        EXPECT_GT(at, 0u) << "weapons on offer";
        for (; at + 5 < stock.size(); ++at) EXPECT_TRUE(stock[at].Model() && stock[at].Model()->IsModification()) << at;

        std::shared_ptr<SerializedGame> game = KX_GameData::Game()->SerializedGame;
        ASSERT_TRUE(game->RaidData);
        EXPECT_GE(game->RaidData->SelectArmoryTime, game->RaidData->StartCampaignTime);
        EXPECT_GT(game->RaidData->SelectArmoryTime, 0);
        Tap(armory->ButtonLeave.Get());
        RunSeconds(3);
        EXPECT_FALSE(armory->IsVisible());

        RunSeconds(2);
        ASSERT_NO_FATAL_FAILURE(BeginMissionFromMapByTaps(41));
        EXPECT_GT(game->RaidData->BeginRaidTime, game->RaidData->SelectArmoryTime);
        EXPECT_EQ(Faults(), std::vector<std::string>{});
    }
}

// An older save's categories of another party size are made again from the heroes before the
// draw; a game without players gets an empty stock.
TEST_F(ArmoryPageTest, TheDrawRebuildsCategoriesOfAnotherPartySizeAndGivesNoStockWithoutPlayers) {
    KX_OperationsPageController* armory = EnterWorldMap();
    armory->SetStoreItemsCycling(std::vector<int>{4, 4, 4});
    const std::vector<int> ids = armory->GenerateStoreItemIds();
    EXPECT_EQ(armory->StoreItemsCycling(), (std::vector<int>{1, 2})) << "a melee hero and a long-rifle hero";
    EXPECT_FALSE(ids.empty());
    armory->SetStoreItemsCycling(std::nullopt);
    armory->GenerateStoreItemIds();
    EXPECT_EQ(armory->StoreItemsCycling(), (std::vector<int>{1, 2}));

    KX_GameData::Players()->clear();
    EXPECT_TRUE(armory->GenerateStoreItemIds().empty());
}

// Hero model 5 with skill 34 brings the armory one extra item, put in when the training page
// closes with the skill held (unless the party owns the item already) and withdrawn when the
// skill is gone. No bundled skill bears id 34, so the seat is given it; the page is tapped.
TEST_F(ArmoryPageTest, ClosingTheTrainingPageAddsOrWithdrawsTheExtraItemOfTheFarwhistleSkill) {
    KX_OperationsPageController* armory = EnterWorldMap(5);
    KX_UI_Game* hub = KX_UI_Game::Existing();
    KX_SkillsPageController* training = hub->SkillsPage.Get();
    KX_Player& tobb = *(*KX_GameData::Players())[1];
    ASSERT_TRUE(tobb.Hero->IsTalaMerrow());
    const std::vector<int> stock{1, 5, 7, 2, 24};
    auto closeTraining = [&](const std::function<void()>& whileOpen) {
        Tap(hub->ButtonTraining.Get());
        RunSeconds(0.5);
        ASSERT_TRUE(training->IsVisible());
        whileOpen();
        Tap(training->ButtonClose.Get());
        RunSeconds(0.5);
        ASSERT_FALSE(training->IsVisible());
    };
    struct Case {
        const char* what;
        int extraItem;
        bool held;
        std::vector<int> expected;
    };
    const std::vector<Case> cases{
        {"skill held: the item is appended", 12, true, {1, 5, 7, 2, 24, 12}},
        {"held again: no second entry", 12, true, {1, 5, 7, 2, 24, 12}},
        {"skill gone: the item is withdrawn", 12, false, stock},
        {"the party owns the item: not offered", 6, true, stock},
        {"the id names no item: nothing changes", 99999, true, stock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        armory->TalaMerrowExtraItemId = c.extraItem;
        tobb.EquippedSkills = c.held ? std::vector<int>{34} : std::vector<int>{};
        ASSERT_NO_FATAL_FAILURE(closeTraining([] {}));
        EXPECT_EQ(Ids(*armory->AvailableStoreItems()), c.expected);
    }
    // A reset on the page (at once at Normal) drops the skill; closing withdraws the item.
    armory->TalaMerrowExtraItemId = 12;
    tobb.EquippedSkills = std::vector<int>{34};
    ASSERT_NO_FATAL_FAILURE(closeTraining([] {}));
    ASSERT_EQ(Ids(*armory->AvailableStoreItems()).back(), 12);
    ASSERT_NO_FATAL_FAILURE(closeTraining([&] {
        Tap(training->HeroMiniViews[1].Get());
        RunSeconds(0.3);
        ASSERT_EQ(training->SelectedHeroIndex(), 1);
        Tap(training->ButtonReset.Get());
        RunSeconds(0.5);
        EXPECT_TRUE(tobb.EquippedSkills.value_or(std::vector<int>{}).empty());
    }));
    EXPECT_EQ(Ids(*armory->AvailableStoreItems()), stock);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

} // namespace

// A run started with a seed replays: a new campaign's first stock on the world map is drawn from a
// seed the run's own seed gives, not from the wall clock, so a second run at another time of day
// offers the same items and the game's draws after it go on alike.
TEST_F(ArmoryPageTest, TwoRunsUnderOneSeedDrawTheArmoryAndWhatFollowsAlikeAtAnyTime) {
    std::vector<std::vector<int>> stocks;
    for (int run = 0; run < 2; ++run) {
        if (run > 0) RestartApp();
        auto wallClock = std::make_shared<Platform::ManualClock>();
        wallClock->SetNow(run == 0 ? Platform::Clock::TicksFromDate(2026, 3, 14, 9, 26, 53) : Platform::Clock::TicksFromDate(2026, 12, 28, 21, 7, 11));
        Platform::Clock::SetCurrent(wallClock);
        _game = NewCampaignGame(2);
        KX_LevelLoader::TitlescreenToWorldmap(_game, true, false);
        ASSERT_TRUE(RunTransition());
        ASSERT_EQ(KX_LevelLoader::CurrentScene(), Scene::WorldMap);
        stocks.push_back(Ids(*Armory()->AvailableStoreItems()));
        ASSERT_FALSE(stocks.back().empty());
        for (int draw = 0; draw < 3; ++draw) stocks.back().push_back(Platform::Random::Range(0, 1 << 30));
    }
    EXPECT_EQ(stocks[0], stocks[1]);
}
