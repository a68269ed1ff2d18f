/*
 * Three components share the product models through plain pointers: a tile holds the one it shows,
 * the detail view holds the one being viewed, and the manager holds the full list and the filtered
 * list it pages through. The manager reaches its tiles and the view through Ref fields, and the
 * view refers back to the manager through its own. Two integer masks, both starting with all their
 * bits set, describe what the filters let through. Each class lists its linked widgets in
 * Fields(), while selection, paging and animation state stay out of those lists.
 */
#pragma once
// The collection screen: the user declares which products they own. Product tiles eight to a page
// with category filters, a detail page per product and a power meter of the owned share. Ownership
// changes the catalogue's owned list at each toggle; leaving the screen writes it.

#include <array>
#include <string>
#include <vector>

#include "content/KX_ProductCategory.h"
#include "framework/SingletonBehaviour.h"
#include "ingame/KX_SortButton.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/Tweens.h"
#include "ui/PageIndicator.h"

namespace QRN::KX {

// The view below holds a Ref to the manager before that class is defined, and the product model is
// used here by pointer only, so code that looks inside a model needs its own include.
class KX_ProductModel;
class KX_CollectionManager;

// One product tile.
class KX_CollectionItem : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_CollectionItem")
public:
    Platform::Ref<Platform::TextureWidget> ProductImage;
    Platform::Ref<Platform::SpriteWidget> Product_BG;
    Platform::Ref<Platform::Label> ProductName;
    Platform::Ref<Platform::SceneObject> NewProductGraphic;
    // The tile's own toggle and its information button.
    Platform::Ref<Platform::Button> ButtonToggle, ButtonMoreInfo;

    // Null on a tile that has not been given a product yet.
    KX_ProductModel* Model() const { return _model; }
    void LoadProductModel(KX_ProductModel* model);
    // Switches off the whole scene object but leaves _model as it was, so a hidden tile can still
    // return its previous product from Model().
    void DisableCollectionItem() { Object().SetActive(false); }
    void MoreInfoClicked();
    void ProductClicked();

    static auto Fields() {
        using Platform::Field;
        using C = KX_CollectionItem;
        return std::make_tuple(Field("ProductImage", &C::ProductImage), Field("Product_BG", &C::Product_BG), Field("ProductName", &C::ProductName),
                               Field("NewProductGraphic", &C::NewProductGraphic), Field("ButtonToggle", &C::ButtonToggle),
                               Field("ButtonMoreInfo", &C::ButtonMoreInfo));
    }

protected:
    void Awake() override;

private:
    // Borrowed: the tile does not delete the model, which must outlive its use here.
    KX_ProductModel* _model = nullptr;
};

// The product's detail page with its add or remove button.
class KX_ProductView : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_ProductView")
public:
    static constexpr const char* kAddKey = "UI_COLLECTION_ADD";
    static constexpr const char* kRemoveKey = "UI_COLLECTION_REMOVE";

    Platform::Ref<KX_CollectionManager> CollectionManager;
    Platform::Ref<Platform::Label> LabelTitle, LabelDescription, LabelContents, LabelWarning, LabelCollectionButton;
    Platform::Ref<Platform::TextureWidget> ProductImage;
    Platform::Ref<Platform::Button> AddRemoveButton;
    Platform::Ref<Platform::Button> ButtonClose, ButtonWebstore;
    Platform::Ref<Platform::TweenPosition> PageTweenPos;
    Platform::Ref<Platform::TweenAlpha> PageTweenAlpha;
    Platform::Ref<Platform::SpriteWidget> SpriteButtonGlow;
    // 0 not owned, 1 owned, 2 the owned core set.
    std::vector<Platform::Color> GlowColors;

    // Null until a product has been shown.
    KX_ProductModel* ViewedProduct() const { return _viewedProduct; }
    bool IsAnimating() const { return _isAnimating; }
    void Show();
    void Hide();
    // Takes the tile as well as the product, so the view can keep a link to the tile that the
    // product belongs to.
    void DisplayProduct(KX_CollectionItem* item, KX_ProductModel* product);
    // The owned flag alone can only tell glow 0 from glow 1; the product is needed as well to
    // recognise the owned core set, glow 2.
    void DisplayCollectionButton(bool isOwned, KX_ProductModel* product);
    void ToggleProductInCollection();
    void WebstoreClicked();

    static auto Fields() {
        using Platform::Field;
        using C = KX_ProductView;
        return std::make_tuple(Field("CollectionManager", &C::CollectionManager), Field("LabelTitle", &C::LabelTitle),
                               Field("LabelDescription", &C::LabelDescription), Field("LabelContents", &C::LabelContents),
                               Field("LabelWarning", &C::LabelWarning), Field("LabelCollectionButton", &C::LabelCollectionButton),
                               Field("ProductImage", &C::ProductImage), Field("AddRemoveButton", &C::AddRemoveButton),
                               Field("ButtonClose", &C::ButtonClose), Field("ButtonWebstore", &C::ButtonWebstore),
                               Field("PageTweenPos", &C::PageTweenPos), Field("PageTweenAlpha", &C::PageTweenAlpha),
                               Field("SpriteButtonGlow", &C::SpriteButtonGlow), Field("GlowColors", &C::GlowColors));
    }

protected:
    void Awake() override;

private:
    Platform::Routine CoroutineShow();
    Platform::Routine CoroutineHide();
    // GlowColors starts empty and is filled from outside, so its length has to be checked before
    // an index from 0 to 2 is used.
    Platform::Color Glow(size_t index) const;
    // A Ref can be tested after its component is gone, while the product beside it is a plain
    // pointer that gives no such warning.
    Platform::Ref<KX_CollectionItem> _collectionItem;
    KX_ProductModel* _viewedProduct = nullptr;
    bool _isAnimating = false;
};

class KX_CollectionManager : public Common::SingletonBehaviour<KX_CollectionManager> {
    PLATFORM_TYPE_NAME("QRN.KX.KX_CollectionManager")
public:
    using ProductType = QRN::KX::ProductType;
    using ProductOwned = QRN::KX::ProductOwned;
    // 31 is binary 11111, so the five lowest bits are all on. A category bit of 32 or above would
    // fail HasProductMask even with every filter on, until this value grows.
    static constexpr int kAllTypes = 31;
    // Two bits, 1 and 2, both on.
    static constexpr int kAllOwned = 3;
    // With 17 products the pages hold 8, 8 and 1.
    static constexpr int kPageSize = 8;
    static constexpr const char* kOwnedFrame = "Border_box_9";
    static constexpr const char* kNotOwnedFrame = "Border_box_9_red";
    static constexpr const char* kProgressSlider = "_ProgressSlider";

    // Neither mask is listed in Fields(), so a new manager starts from these defaults with nothing
    // filtered out.
    int FilterOptions = kAllTypes;
    int FilterOwned = kAllOwned;
    Platform::Ref<Common::PageIndicator> CollectionPageIndicator;
    // Expansions, ally packs, villain packs, game mats.
    std::vector<Platform::Ref<KX_SortButton>> SortButtons;
    Platform::Ref<KX_ProductView> ProductView;
    // Starts empty and is supplied through Fields(), whereas kPageSize is a separate constant; a
    // different number of tiles calls for changing both.
    std::vector<Platform::Ref<KX_CollectionItem>> CollectionItems;
    Platform::Ref<Platform::Label> PowerMeterLabel;
    // The meter's bars: each shows its "_ProgressSlider" value as its fill.
    Platform::Ref<Platform::SpriteWidget> LargeBarMat, MediumBarMat, SmallBarMat;
    Platform::Ref<Platform::Button> ButtonLeftArrow, ButtonRightArrow;
    Platform::Ref<Platform::SceneObject> NoResultsLabel;
    // The widget material drawn on the picture of a product that is not owned.
    std::string HologramMaterial = "Hologram";
    Platform::Ref<Platform::Panel> PanelCollectionItems, PanelCollectionMeter;
    // Eleven rising values for indices 0 to 10, unevenly spaced: index 5 gives 0.43, not 0.5. They
    // are also listed in Fields(), so the length need not stay at eleven.
    std::vector<float> TensDigitValues{0.0f, 0.12f, 0.18f, 0.25f, 0.34f, 0.43f, 0.535f, 0.64f, 0.755f, 0.87f, 1.0f};

    void SetupCollection();
    void ToggleProduct(KX_CollectionItem* item, KX_ProductModel* model);
    void DisplayProductInfo(KX_CollectionItem* item, KX_ProductModel* model);
    // The number passed by these four handlers follows the order of SortButtons, so reordering
    // that list means changing the numbers too.
    void ExpansionsClicked() { CategoryClicked(0); }
    void AllyClicked() { CategoryClicked(1); }
    void VillainClicked() { CategoryClicked(2); }
    void GameMatClicked() { CategoryClicked(3); }
    void OnPageLeft();
    void OnPageRight();
    void ResetButtonsState();
    void FilterDisplayedProducts();
    // Wants a position in the list, not a page number: with eight tiles to a page, the third page
    // starts at 16.
    void LoadProductPage(const std::vector<KX_ProductModel*>& list, int startingIndex);
    void RefreshArrows();
    bool MatchesOwnedFilter(const KX_ProductModel* product) const;
    // One shared bit is enough. With FilterOptions at 4, a mask of 6 passes (6 & 4 is 4) and a
    // mask of 3 fails (3 & 4 is 0). A mask of 0 fails under every filter.
    bool HasProductMask(int mask) const { return (mask & FilterOptions) != 0; }
    void DisplayProductOwned(KX_CollectionItem* item, bool isOwned);
    static float GetCollectionPercentage();
    void UpdatePowerMeter(float percentage, bool isAnimated);
    Platform::Routine CoroutineAnimatePowerMeter(float targetPercentage);
    void ShowNoResults(bool show);

    bool IsPowerMeterAnimating() const { return _isPowerMeterAnimating; }
    float CurrentPowerPercent() const { return _curPowerPercent; }
    int CurrentPage() const { return _curPageNum; }
    // Refers to the live list, not a copy, so iterators into it must not be kept across a change
    // of filter.
    const std::vector<KX_ProductModel*>& DisplayableProducts() const { return _displayableProducts; }

    static auto Fields() {
        using Platform::Field;
        using C = KX_CollectionManager;
        return std::make_tuple(Field("CollectionPageIndicator", &C::CollectionPageIndicator), Field("SortButtons", &C::SortButtons),
                               Field("ProductView", &C::ProductView), Field("CollectionItems", &C::CollectionItems),
                               Field("PowerMeterLabel", &C::PowerMeterLabel), Field("LargeBarMat", &C::LargeBarMat),
                               Field("MediumBarMat", &C::MediumBarMat), Field("SmallBarMat", &C::SmallBarMat),
                               Field("ButtonLeftArrow", &C::ButtonLeftArrow), Field("ButtonRightArrow", &C::ButtonRightArrow),
                               Field("NoResultsLabel", &C::NoResultsLabel), Field("HologramMaterial", &C::HologramMaterial),
                               Field("PanelCollectionItems", &C::PanelCollectionItems), Field("PanelCollectionMeter", &C::PanelCollectionMeter),
                               Field("TensDigitValues", &C::TensDigitValues));
    }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void CategoryClicked(size_t index);
    // Static, with the bar passed in, so the three meter bars can share it.
    static void SetSlider(Platform::SpriteWidget* bar, float value);
    bool _wired = false;
    bool _isPowerMeterAnimating = false;
    float _curPowerPercent = 0.0f;
    // The page number and the first product's index describe the same place and must move
    // together: one page forward adds 1 here and 8 to the index.
    int _curPageNum = 0;
    int _curFirstProductIndex = 0;
    // Both lists hold borrowed pointers, so clearing or refilling them deletes no product. Keeping
    // the full list apart lets a filter be loosened again without collecting the products anew.
    std::vector<KX_ProductModel*> _allProducts;
    std::vector<KX_ProductModel*> _displayableProducts;
};

} // namespace QRN::KX
