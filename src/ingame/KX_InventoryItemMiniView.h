#pragma once
// An item card of the armory rows, the training page's personal items, the party-assets page and
// the reward dialog: icon, name, type glyph, deck, price, tinted background, selection highlight
// and a buy or sell caption.

#include <string>

#include "content/KX_InventoryItemModel.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/widgets/Label.h"
#include "ui/MiniViewBase.h"
#include "ui/UILocalizationPacket.h"

namespace QRN::KX {

class KX_InventoryItemMiniView : public Common::MiniViewBase<KX_InventoryItemModel> {
    PLATFORM_TYPE_NAME("QRN.KX.KX_InventoryItemMiniView")
public:
    // Symbols the interface's font draws (it has no private icon glyphs): crossed swords for
    // melee, a bullseye for ranged.
    static constexpr const char* kGlyphMelee = "\xE2\x9A\x94";  // U+2694
    static constexpr const char* kGlyphRanged = "\xE2\x97\x8E"; // U+25CE

    Platform::Ref<Common::UILocalizationPacket> ItemName;
    Platform::Ref<Platform::SpriteWidget> SpriteBackground;
    Platform::Ref<Platform::Label> LabelItemType;
    Platform::Ref<Platform::Label> LabelItemDeck;
    Platform::Ref<Platform::Label> LabelGoldCost;
    Platform::Ref<Platform::SpriteWidget> SpriteHighlight;
    Platform::Ref<Common::UILocalizationPacket> LabelBuySell;
    // A party item shows its sell price, any other its buy price.
    bool IsInventoryItem = false;

    // Plays the click, then reports the view.
    void OnMiniViewButtonClicked() override;
    // A plain mark: unlike the base's form it changes nothing on screen.
    bool IsSelected() const override { return _isItemSelected; }
    void SetIsSelected(bool isSelected) override { _isItemSelected = isSelected; }
    void SetHighlight(bool highlight);
    void SetLabelToSell();
    void SetLabelToBuy();
    void LoadModel() override;
    // Waits for the icon's background load, then shows it.
    Platform::Routine CoroutineLoadImage();

    // The glyph of an item's kind: melee, ranged, or none for items that are no weapon or modification.
    static std::string TypeGlyph(const KX_InventoryItemModel& item);

    static auto Fields() {
        using V = KX_InventoryItemMiniView;
        using Platform::Field;
        return std::make_tuple(Field("Image", &V::Image), Field("ItemName", &V::ItemName), Field("SpriteBackground", &V::SpriteBackground),
                               Field("LabelItemType", &V::LabelItemType), Field("LabelItemDeck", &V::LabelItemDeck),
                               Field("LabelGoldCost", &V::LabelGoldCost), Field("SpriteHighlight", &V::SpriteHighlight),
                               Field("LabelBuySell", &V::LabelBuySell), Field("IsInventoryItem", &V::IsInventoryItem));
    }

protected:
    void Awake() override;

private:
    void ShowIcon();
    bool _isItemSelected = false;
};

} // namespace QRN::KX
