// The item card and the two-state sort button, built in code and tapped through the input.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/AudioController.h"
#include "framework/FrameworkRegistration.h"
#include "ingame/IngameRegistration.h"
#include "ingame/KX_InventoryItemMiniView.h"
#include "ingame/KX_SortButton.h"
#include "platform/assets/resources/Resources.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Texture.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/WidgetCollider.h"
#include "platform/widgets/WidgetTestSupport.h"
#include "ui/UiTypes.h"

namespace {

using Platform::Color;
using Platform::SceneObject;
using QRN::KX::ItemDeck;
using QRN::KX::ItemType;
using QRN::KX::KX_InventoryItemMiniView;
using QRN::KX::KX_InventoryItemModel;
using QRN::KX::KX_SortButton;
using QRN::KX::ModTraits;
using QRN::KX::WeaponTraits;

// The fixture gives each test one complete card, a recorded click sound and a temporary asset
// folder, which holds no icons until a test writes them.
class ItemViewTest : public WidgetTests::WidgetTest {
protected:
    // Icons are small text files here: "<name>.icon" is a sprite of that name.
    std::filesystem::path AssetsRoot() const override { return _assets.Path(); }

    void SetUp() override {
        WidgetTest::SetUp();
        QRN::KX::RegisterUiTypes();
        QRN::KX::RegisterIngameTypes();
        // The loader never reads the file's content: "Cutlass.icon" becomes a sprite named
        // "Cutlass" in the atlas "Icons", so a test can recognise an icon by name alone.
        Rt().GetResources().RegisterLoader<Platform::Sprite>({".icon"}, [](const std::filesystem::path& file, std::string&) {
            auto sprite = std::make_shared<Platform::Sprite>();
            sprite->name = file.stem().string();
            sprite->atlas = "Icons";
            return sprite;
        });
        // The recording output keeps a list of what was played, and Clicks counts from it.
        _audio = std::make_unique<Platform::AudioSystem>(Rt(), std::make_unique<Platform::RecordingAudioOutput>());
        _audio->CreateSoundGroup("ButtonMaster", Platform::AudioClip::Make("Click", 0.1), "ButtonMaster");
        SceneObject::Create("Audio")->AddComponent<QRN::Common::AudioController>();
        // UI_DECK_LEVEL_1 and UI_DECK_HERO have no entry here, so a label asking for them shows
        // the key itself; some card cases below expect just that.
        Platform::Localization::LoadCSV("KEY,en\nUI_BUY,Buy\nUI_SELL,Sell\nUI_DECK_LEVEL_2,Tier II\nUI_DECK_REWARD,Reward\n"
                                        "UI_DECK_RAID,Raid\nITEM_CUTLASS,Cutlass\nITEM_VEST,Padded vest\n");
        Platform::Localization::SetLanguage("en");
        view = MakeView("Item");
        Step();
    }
    void TearDown() override {
        // The audio system was built on the fixture's runtime, so it goes before the base class
        // tears down.
        _audio.reset();
        WidgetTest::TearDown();
    }

    void WriteIcon(const std::string& name) {
        // Opening a file for writing does not create its folders; without this line the icon would
        // silently not be written.
        std::filesystem::create_directories(_assets.Path() / "Resources/Textures/Items");
        std::ofstream(_assets.Path() / ("Resources/Textures/Items/" + name + ".icon")) << name;
    }

    // A card as the scene builds it: a tappable object with every optional widget.
    KX_InventoryItemMiniView* MakeView(const std::string& name) {
        SceneObject* o = SceneObject::Create(name, root);
        // The card needs a size for its collider to have an area that a tap can hit.
        o->AddComponent<Platform::Widget>()->SetDimensions(200, 300);
        o->AddComponent<Platform::WidgetCollider>();
        o->AddComponent<Platform::Button>();
        auto* v = o->AddComponent<KX_InventoryItemMiniView>();
        v->Image.Reset(SceneObject::Create("Icon", o)->AddComponent<Platform::SpriteWidget>());
        v->ItemName.Reset(Localized(o, "Name"));
        v->SpriteBackground.Reset(SceneObject::Create("Background", o)->AddComponent<Platform::SpriteWidget>());
        v->LabelItemType.Reset(SceneObject::Create("Type", o)->AddComponent<Platform::Label>());
        v->LabelItemDeck.Reset(SceneObject::Create("Deck", o)->AddComponent<Platform::Label>());
        v->LabelGoldCost.Reset(SceneObject::Create("Cost", o)->AddComponent<Platform::Label>());
        v->SpriteHighlight.Reset(SceneObject::Create("Highlight", o)->AddComponent<Platform::SpriteWidget>());
        v->LabelBuySell.Reset(Localized(o, "BuySell"));
        return v;
    }
    // The label sits on the same object as the localization component, which is where Text looks
    // for it.
    static QRN::Common::UILocalizationPacket* Localized(SceneObject* parent, const std::string& name) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->AddComponent<Platform::Label>();
        return o->AddComponent<QRN::Common::UILocalizationPacket>();
    }
    static std::string Text(const Platform::Ref<QRN::Common::UILocalizationPacket>& l) { return l->GetComponent<Platform::Label>()->Text(); }

    void TapOn(const SceneObject& object) {
        glm::vec2 point;
        // A failed assert leaves only this helper, not the test that called it; the caller then
        // fails on its own expectations because no tap was sent.
        ASSERT_TRUE(Platform::InterfaceCamera::ScreenPointOf(object, point));
        Platform::Input::Tap(point.x, point.y);
        // The tap is handled over the following frames, so callers may check its effects as soon
        // as this returns.
        Step(3);
    }
    size_t Clicks() const { return _audio->Recording()->Plays("Click").size(); }

    TestSupport::TempDir _assets;
    std::unique_ptr<Platform::AudioSystem> _audio;
    KX_InventoryItemMiniView* view = nullptr;
};

// The weapon and modification kinds are both stored whatever the type is, so a case can give
// armour a melee trait and show that the card ignores it. Name and icon stay unset.
KX_InventoryItemModel Item(ItemType type, WeaponTraits weapon, ModTraits mod, ItemDeck deck, int buy, int sell) {
    KX_InventoryItemModel item;
    item.Type = type;
    item.WeaponType = weapon;
    item.ModType = mod;
    item.Deck = deck;
    item.CostBuy = buy;
    item.CostSell = sell;
    return item;
}

TEST_F(ItemViewTest, ATapPlaysTheClickThenReportsTheView) {
    std::vector<size_t> soundsHeard;
    std::vector<QRN::Common::MiniViewBase<>*> reported;
    // The listener notes how many clicks had been played when it was called: 1 means the sound
    // came first, and 0 would mean that the report did.
    view->ViewClicked.Add([&](QRN::Common::MiniViewBase<>* v) {
        reported.push_back(v);
        soundsHeard.push_back(Clicks());
    });
    TapOn(view->Object());
    EXPECT_EQ(reported, std::vector<QRN::Common::MiniViewBase<>*>{view});
    EXPECT_EQ(soundsHeard, std::vector<size_t>{1}) << "the click sounds before the view is reported";

    view->ViewClicked.Clear();
    // The recording still holds the first click, so a second one brings the total to 2.
    TapOn(view->Object());
    EXPECT_EQ(Clicks(), 2u) << "a card nobody listens to still clicks";
}

// One row pairs an item and its place with the texts and the colour expected on its card; "what"
// names the row in failure messages and also names the card object.
struct CardCase {
    const char* what;
    KX_InventoryItemModel item;
    bool inventory;
    std::string cost, glyph, deck;
    Color tint;
};

TEST_F(ItemViewTest, TheCardShowsPriceGlyphDeckAndTintOfItsItem) {
    const Color melee{210 / 255.0f, 101 / 255.0f, 46 / 255.0f, 1.0f};
    const Color ranged{46 / 255.0f, 47 / 255.0f, 210 / 255.0f, 1.0f};
    const Color reward{153 / 255.0f, 125 / 255.0f, 58 / 255.0f, 1.0f};
    const Color grey{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1.0f};
    // A card in the inventory shows the sell price, otherwise the buy price: 100 and 40 give "40"
    // or "100". Weapons take glyph and tint from the weapon kind and modifications from the
    // modification kind. A weapon of no kind still gets the ranged glyph but a grey tint. Other
    // types have no glyph, and the armour is tinted for its reward deck despite its melee trait. A
    // deck value of 9 matches no deck and leaves the text empty.
    const std::vector<CardCase> cases = {
        {"melee weapon in the party row", Item(ItemType::Weapon, WeaponTraits::Melee, {}, ItemDeck::Level2, 100, 40), true, "40",
         KX_InventoryItemMiniView::kGlyphMelee, "Tier II", melee},
        {"melee weapon in the stock", Item(ItemType::Weapon, WeaponTraits::Melee, {}, ItemDeck::Level2, 100, 40), false, "100",
         KX_InventoryItemMiniView::kGlyphMelee, "Tier II", melee},
        {"long rifle", Item(ItemType::Weapon, WeaponTraits::Ranged_Long, {}, ItemDeck::Level1, 75, 25), false, "75",
         KX_InventoryItemMiniView::kGlyphRanged, "UI_DECK_LEVEL_1", ranged},
        {"weapon of no kind", Item(ItemType::Weapon, WeaponTraits::None, {}, ItemDeck::Level1, 5, 0), false, "5",
         KX_InventoryItemMiniView::kGlyphRanged, "UI_DECK_LEVEL_1", grey},
        {"melee modification", Item(ItemType::Modification, {}, ModTraits::Melee, ItemDeck::Level1, 50, 10), true, "10",
         KX_InventoryItemMiniView::kGlyphMelee, "UI_DECK_LEVEL_1", melee},
        {"ranged modification", Item(ItemType::Modification, {}, ModTraits::Ranged, ItemDeck::Raid, 60, 30), true, "30",
         KX_InventoryItemMiniView::kGlyphRanged, "Raid", ranged},
        {"armour of the reward deck", Item(ItemType::Armor, WeaponTraits::Melee, {}, ItemDeck::Reward, 0, 0), false, "0", "", "Reward", reward},
        {"accessory of the hero deck", Item(ItemType::Accessory, {}, {}, ItemDeck::Hero, 20, 10), false, "20", "", "UI_DECK_HERO", grey},
        {"unknown deck", Item(ItemType::Other, {}, {}, static_cast<ItemDeck>(9), 1, 1), false, "1", "", "", grey},
    };
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new card for each row keeps texts and colours of the previous row from hiding
        // something that was not drawn.
        KX_InventoryItemMiniView* v = MakeView(c.what);
        // SetModel takes a pointer to an item it may change, while the row is const, so the card
        // is bound to a copy.
        KX_InventoryItemModel item = c.item;
        // The flag has to be set before the item is bound, because binding is what picks and
        // writes the price.
        v->IsInventoryItem = c.inventory;
        v->SetModel(&item);
        EXPECT_EQ(v->LabelGoldCost->Text(), c.cost);
        EXPECT_EQ(v->LabelItemType->Text(), c.glyph);
        EXPECT_EQ(v->LabelItemDeck->Text(), c.deck);
        EXPECT_EQ(v->SpriteBackground->GetColor(), c.tint);
        EXPECT_EQ(v->SpriteBackground->GradientTop(), c.tint);
        Platform::Destroy(v->ObjectPtr());
    }
}

TEST_F(ItemViewTest, NameCaptionAndHighlightFollowTheirOperationsOnly) {
    KX_InventoryItemModel cutlass = Item(ItemType::Weapon, WeaponTraits::Melee, {}, ItemDeck::Level1, 100, 40);
    cutlass.NameKey = "ITEM_CUTLASS";
    KX_InventoryItemModel vest = Item(ItemType::Armor, {}, {}, ItemDeck::Level1, 30, 15);
    vest.NameKey = "ITEM_VEST";
    view->SetModel(&cutlass);
    EXPECT_EQ(Text(view->ItemName), "Cutlass");
    // Binding a second item to the same card must replace all that the first one wrote, including
    // a glyph that the second does not have.
    view->SetModel(&vest);
    EXPECT_EQ(Text(view->ItemName), "Padded vest");
    EXPECT_EQ(view->LabelItemType->Text(), "") << "the armour clears the weapon's glyph";

    view->SetLabelToSell();
    EXPECT_EQ(Text(view->LabelBuySell), "Sell");
    view->SetLabelToBuy();
    EXPECT_EQ(Text(view->LabelBuySell), "Buy");

    view->SetHighlight(true);
    EXPECT_TRUE(view->SpriteHighlight->Object().ActiveSelf());
    // Both colours are read before the selection changes, so the checks below can tell whether
    // selecting the card touched either of them.
    const Color tint = view->SpriteBackground->GetColor();
    const Color own = view->GetComponent<Platform::Widget>()->GetColor();
    view->SetIsSelected(false);
    EXPECT_FALSE(view->IsSelected());
    EXPECT_TRUE(view->SpriteHighlight->Object().ActiveSelf()) << "the mark leaves the highlight";
    view->SetIsSelected(true);
    EXPECT_TRUE(view->IsSelected());
    EXPECT_EQ(view->SpriteBackground->GetColor(), tint);
    EXPECT_EQ(view->GetComponent<Platform::Widget>()->GetColor(), own) << "and the card's tint";
    // The two states are independent in this direction as well: switching the highlight off leaves
    // the card selected.
    view->SetHighlight(false);
    EXPECT_FALSE(view->SpriteHighlight->Object().ActiveSelf());
    EXPECT_TRUE(view->IsSelected());
}

TEST_F(ItemViewTest, ACardWithoutItsOptionalWidgetsStillShowsWhatItHas) {
    SceneObject* o = SceneObject::Create("Bare", root);
    auto* bare = o->AddComponent<KX_InventoryItemMiniView>();
    // The price label is the only widget this card has; the calls below must pass over the missing
    // ones and still write the price.
    bare->LabelGoldCost.Reset(SceneObject::Create("Cost", o)->AddComponent<Platform::Label>());
    Step();
    KX_InventoryItemModel item = Item(ItemType::Weapon, WeaponTraits::Melee, {}, ItemDeck::Level1, 100, 40);
    bare->SetModel(&item);
    bare->SetHighlight(true);
    bare->SetLabelToSell();
    // The card has no button or collider to tap, so the click handler is called directly.
    bare->OnMiniViewButtonClicked();
    EXPECT_EQ(bare->LabelGoldCost->Text(), "100");
    bare->SetModel(nullptr);
    EXPECT_EQ(bare->LabelGoldCost->Text(), "100") << "no item, nothing redrawn";
}

TEST_F(ItemViewTest, TheIconShowsAtOnceAndAHiddenCardComesOnAndLoadsItInTheBackground) {
    WriteIcon("Cutlass");
    WriteIcon("Vest");
    KX_InventoryItemModel cutlass = Item(ItemType::Weapon, WeaponTraits::Melee, {}, ItemDeck::Level1, 100, 40);
    // The item names a .png while the file on disk ends in .icon: the icon is found by its path
    // below Resources without regard to the extension.
    cutlass.Icon.Path = "Assets/Resources/Textures/Items/Cutlass.png";
    view->SetModel(&cutlass);
    // No frame is stepped in between, so a visible card has its icon by the time SetModel returns.
    EXPECT_EQ(view->Image->SpriteName(), "Cutlass");
    EXPECT_EQ(view->Image->AtlasPath(), "Icons");

    KX_InventoryItemModel vest = Item(ItemType::Armor, {}, {}, ItemDeck::Level1, 30, 15);
    vest.Icon.Path = "Assets/Resources/Textures/Items/Vest.png";
    view->Object().SetActive(false);
    view->SetModel(&vest);
    EXPECT_TRUE(view->Object().ActiveSelf()) << "binding an item shows the card";
    // A card that was hidden when bound gets its icon over the next frames, so the test steps
    // before it looks.
    Step(3);
    EXPECT_EQ(view->Image->SpriteName(), "Vest");
    EXPECT_TRUE(vest.Icon.IsLoaded());

    // No file is written for this icon. The sprite name must become empty, or the card would go on
    // showing the vest for another item.
    KX_InventoryItemModel missing = Item(ItemType::Armor, {}, {}, ItemDeck::Level1, 30, 15);
    missing.Icon.Path = "Assets/Resources/Textures/Items/Missing.png";
    view->SetModel(&missing);
    EXPECT_EQ(view->Image->SpriteName(), "") << "a missing icon clears the last one";
}

TEST_F(ItemViewTest, TheSortButtonShowsItsState) {
    SceneObject* o = SceneObject::Create("Sort", root);
    auto* sprite = o->AddComponent<Platform::SpriteWidget>();
    sprite->SetSpriteName("Button_Up_v2");
    auto* sort = o->AddComponent<KX_SortButton>();
    sort->SpriteButton.Reset(sprite);
    // One call changes both the flag and the sprite name, and the released state brings back the
    // name the sprite started with.
    sort->SetButtonPressed(true);
    EXPECT_TRUE(sort->IsPressed);
    EXPECT_EQ(sprite->SpriteName(), "Button_Down_v3");
    sort->SetButtonPressed(false);
    EXPECT_FALSE(sort->IsPressed);
    EXPECT_EQ(sprite->SpriteName(), "Button_Up_v2");
    // With the reference cleared there is no sprite to change, but the flag must still follow the
    // call.
    sort->SpriteButton.Reset(nullptr);
    sort->SetButtonPressed(true);
    EXPECT_TRUE(sort->IsPressed) << "the state is kept without a sprite";
}

} // namespace
