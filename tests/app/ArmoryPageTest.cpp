// The armory on the bundled content, played by taps: the party sells and buys against its
// credits with the balance line worked out by hand, the transaction is saved, and a new run of the
// app loaded from the slot shows the same stock and credits.

#include <gtest/gtest.h>

#include "app/BootedAppTest.h"
#include "content/KX_SaveLoader.h"
#include "engine/KX_Campaign.h"
#include "ingame/KX_InventoryItemMiniView.h"
#include "ingame/KX_OperationsPageController.h"
#include "ingame/KX_UI_Game.h"
#include "platform/input/Input.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/WidgetCollider.h"

namespace {

using namespace AppTests;
using Platform::SceneObject;

class ArmoryPageTest : public BootedAppTest {
protected:
    static SceneObject* Make(const std::string& name, SceneObject* parent, float x, float y, int w = 120, int h = 60) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->GetTransform().SetLocalPosition({x, y, 0.0f});
        o->AddComponent<Platform::Widget>()->SetDimensions(w, h);
        return o;
    }
    static SceneObject* Tappable(const std::string& name, SceneObject* parent, float x, float y, int w = 120, int h = 60) {
        SceneObject* o = Make(name, parent, x, y, w, h);
        o->AddComponent<Platform::WidgetCollider>();
        o->AddComponent<Platform::Button>();
        return o;
    }
    static Platform::SpriteWidget* SpriteButton(const std::string& name, SceneObject* parent, float x, float y) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->GetTransform().SetLocalPosition({x, y, 0.0f});
        auto* sprite = o->AddComponent<Platform::SpriteWidget>();
        sprite->SetDimensions(80, 60);
        o->AddComponent<Platform::WidgetCollider>();
        o->AddComponent<Platform::Button>();
        return sprite;
    }
    static Platform::Label* Text(const std::string& name, SceneObject* parent, float x, float y) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->GetTransform().SetLocalPosition({x, y, 0.0f});
        return o->AddComponent<Platform::Label>();
    }
    static Platform::TweenAlpha* Fade(SceneObject* o, float duration) {
        auto* fade = o->AddComponent<Platform::TweenAlpha>();
        fade->SetEnabled(false);
        fade->SetDuration(duration);
        fade->from = 0.0f;
        fade->to = 1.0f;
        return fade;
    }
    template <class D>
    static D* Dialog(const std::string& name, SceneObject* parent, KX_OperationsPageController* page) {
        SceneObject* o = Make(name, parent, 0, 0, 600, 300);
        o->AddComponent<Platform::Panel>()->SetDepth(200);
        auto* dialog = o->AddComponent<D>();
        dialog->MenuTween.Reset(Fade(o, 0.2f));
        dialog->OperationsController.Reset(page);
        dialog->ConfirmButton.Reset(SpriteButton("Confirm", o, -150, -80));
        dialog->CancelButton.Reset(SpriteButton("Cancel", o, 150, -80));
        dialog->ButtonClose.Reset(SpriteButton("Close", o, 250, 120)->GetComponent<Platform::Button>());
        dialog->BypassElementBlock = true;
        dialog->LabelMessage.Reset(Text("Message", o, 0, 50));
        o->SetActive(false);
        return dialog;
    }
    static KX_InventoryItemMiniView* View(const std::string& name, SceneObject* parent, float x, float y) {
        SceneObject* o = Tappable(name, parent, x, y, 150, 180);
        auto* view = o->AddComponent<KX_InventoryItemMiniView>();
        view->LabelGoldCost.Reset(Text("Cost", o, 0, -60));
        view->SpriteHighlight.Reset(SceneObject::Create("Highlight", o)->AddComponent<Platform::SpriteWidget>());
        return view;
    }

    // The armory page as the world map's template lays it out: the party's row above the stock,
    // paging arrows beside each, the balance line, confirm and leave, the two dialogs, and the
    // world map's armory button.
    KX_OperationsPageController* BuildArmory() {
        KX_UI_Game* hub = KX_UI_Game::Existing();
        SceneObject* page = Make("ArmoryPage", &hub->Object(), 0, 0, 1920, 1080);
        page->SetActive(false);
        page->AddComponent<Platform::Panel>()->SetDepth(100);
        auto* armory = page->AddComponent<KX_OperationsPageController>();
        armory->MenuTween.Reset(Fade(page, 0.25f));
        for (int k = 0; k < 4; ++k) {
            armory->InventoryViews.emplace_back(View("Party" + std::to_string(k), page, -450.0f + 300.0f * k, 250));
            armory->StoreItemViews.emplace_back(View("Stock" + std::to_string(k), page, -450.0f + 300.0f * k, -50));
        }
        armory->SpriteInventoryLeftArrow.Reset(SpriteButton("PartyLeft", page, -800, 250));
        armory->SpriteInventoryRightArrow.Reset(SpriteButton("PartyRight", page, 800, 250));
        armory->SpriteStoreLeftArrow.Reset(SpriteButton("StockLeft", page, -800, -50));
        armory->SpriteStoreRightArrow.Reset(SpriteButton("StockRight", page, 800, -50));
        armory->LabelEmptyInventory.Reset(Text("PartyEmpty", page, 0, 250));
        armory->LabelEmptyStore.Reset(Text("StockEmpty", page, 0, -50));
        SceneObject* balance = SceneObject::Create("Balance", page);
        balance->AddComponent<Platform::Label>();
        armory->LabelCurrentGold.Reset(balance->AddComponent<QRN::Common::UILocalizationPacket>());
        armory->ButtonConfirm.Reset(Tappable("ButtonConfirm", page, 300, -350)->GetComponent<Platform::Button>());
        armory->ButtonLeave.Reset(Tappable("ButtonLeave", page, -300, -350)->GetComponent<Platform::Button>());
        armory->ConfirmTransactionWindow.Reset(Dialog<KX_ConfirmTransaction>("ConfirmTransaction", page, armory));
        armory->ConfirmLeaveArmory.Reset(Dialog<KX_ConfirmLeaveArmory>("ConfirmLeave", page, armory));
        armory->ButtonGlow.Reset(SceneObject::Create("Glow", hub->PanelWorldmap.Get()));
        armory->ButtonOpen.Reset(Tappable("ButtonArmory", hub->PanelWorldmap.Get(), 800, 450)->GetComponent<Platform::Button>());
        hub->OperationsPage.Reset(armory);
        KX_UI_Game::StartSceneObject(armory, false);
        return armory;
    }

    void Tap(const SceneObject* object) {
        glm::vec2 point;
        ASSERT_TRUE(object && Platform::InterfaceCamera::ScreenPointOf(*object, point)) << (object ? object->Name() : "none");
        Platform::Input::Tap(point.x, point.y);
        Step(6);
    }
    void Tap(const Platform::Component* c) { Tap(c ? c->ObjectPtr() : nullptr); }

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
    KX_OperationsPageController* EnterWorldMap() {
        KX_OperationsPageController* armory = BuildArmory();
        _game = NewCampaignGame(2);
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

    RestartApp();
    KX_OperationsPageController* again = BuildArmory();
    std::shared_ptr<SerializedGame> record = KX_GameData::ReadFromDisk(0, false);
    ASSERT_TRUE(record && KX_GameSerializer::Decompress(*record));
    KX_GameData::Game()->Globals->Load(record->GlobalVarData);
    ASSERT_TRUE(LoadCampaignTexts(record->CampaignId));
    KX_LevelLoader::TitlescreenToWorldmap(record, false, false);
    ASSERT_TRUE(RunTransition());
    EXPECT_TRUE(Rt().StepUntil([] { return KX_Campaign::IsInitialized() && !KX_Campaign::Instance()->IsProcessing(); }, 1200));
    EXPECT_EQ(Globals().PartyGold(), 150);
    Tap(again->ButtonOpen.Get());
    RunSeconds(4);
    ASSERT_TRUE(again->IsVisible());
    EXPECT_EQ(Ids(*again->AvailableStoreItems()), (std::vector<int>{5, 7, 2, 6, 3}));
    EXPECT_EQ(again->StoreItemViews[0]->LabelGoldCost->Text(), "600");
    EXPECT_EQ(Ids(again->AvailableGroupItems()), (std::vector<int>{1, 24}));
    EXPECT_EQ(Balance(again), "Balance: 150 Credits");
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

} // namespace
