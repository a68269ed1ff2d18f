/*
 * Fills an item card from its model and reports clicks on it. LoadModel sets whatever widgets the
 * card has and shows the icon asset at hand; if the card was hidden, it is also activated and a
 * coroutine waits for the icon's load. Cards can be bound to another item during that wait, so the
 * coroutine compares the model before drawing.
 */
#include "ingame/KX_InventoryItemMiniView.h"

#include "engine/CardLabels.h"
#include "ingame/KX_AudioExtension.h"
#include "ingame/ViewLooks.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX {

namespace {

// Maps channels from 0–255 to 0–1, so 51 becomes 0.2.
Platform::Color ToColor(const ItemColor& c) { return Platform::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

} // namespace

void KX_InventoryItemMiniView::Awake() { ViewLooks::BindClick(ObjectPtr(), this, [this] { OnMiniViewButtonClicked(); }); }

void KX_InventoryItemMiniView::OnMiniViewButtonClicked() {
    KX_AudioExtension::PlayDefaultClickSound();
    MiniViewBase<void>::OnMiniViewButtonClicked();
}

void KX_InventoryItemMiniView::SetHighlight(bool highlight) {
    if (SpriteHighlight) SpriteHighlight->Object().SetActive(highlight);
}

void KX_InventoryItemMiniView::SetLabelToSell() {
    if (LabelBuySell) LabelBuySell->UpdateLocalization(std::string("UI_SELL"));
}

void KX_InventoryItemMiniView::SetLabelToBuy() {
    if (LabelBuySell) LabelBuySell->UpdateLocalization(std::string("UI_BUY"));
}

std::string KX_InventoryItemMiniView::TypeGlyph(const KX_InventoryItemModel& item) {
    if (!item.IsWeapon() && !item.IsModification()) return {};
    // Anything that passed the first test and is not melee counts as ranged.
    return item.IsWeaponMelee() || item.IsModMelee() ? kGlyphMelee : kGlyphRanged;
}

void KX_InventoryItemMiniView::ShowIcon() {
    KX_InventoryItemModel* item = Model();
    if (item && Image) ViewLooks::ShowSprite(Image.Get(), item->Icon.Asset());
}

void KX_InventoryItemMiniView::LoadModel() {
    KX_InventoryItemModel* item = Model();
    if (!item) return;
    ShowIcon();
    if (LabelGoldCost) LabelGoldCost->SetText(std::to_string(IsInventoryItem ? item->CostSell : item->CostBuy));
    CardLabels::ShowKey(ItemName, item->NameKey);
    if (LabelItemType) LabelItemType->SetText(TypeGlyph(*item));
    if (LabelItemDeck) {
        // An item may have no deck; the null key then gives a blank label, which also clears the
        // text of a previous item.
        const char* deckKey = item->GetDeckKey();
        LabelItemDeck->SetText(deckKey ? Platform::Localization::Get(deckKey) : std::string());
    }
    if (SpriteBackground) {
        Platform::Color tint = ToColor(item->GetColor());
        // The gradient top and the base colour get the same tint, so the gradient's top does not
        // keep an earlier item's colour.
        SpriteBackground->SetGradientTop(tint);
        SpriteBackground->SetColor(tint);
    }
    if (!Object().ActiveInHierarchy()) {
        Object().SetActive(true);
        // Checked again because activating the card does not help while a parent is inactive, and
        // the coroutine is started only on a card that is active in the hierarchy.
        if (Object().ActiveInHierarchy()) StartCoroutine(CoroutineLoadImage());
    }
}

Platform::Routine KX_InventoryItemMiniView::CoroutineLoadImage() {
    // Remembered before the wait so that it can be compared with the card's model afterwards.
    KX_InventoryItemModel* item = Model();
    if (!item) co_return;
    co_await item->Icon.LoadAsync();
    // A view rebound meanwhile shows its new item already.
    if (Model() == item) ShowIcon();
}

} // namespace QRN::KX
