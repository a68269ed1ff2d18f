/*
 * Shows the products page by page, lets the player mark them as owned and displays the owned share
 * on a power meter. Tiles and the detail page keep no ownership of their own: clicks go to the
 * screen, which changes KX_UserCollectionManager and then redraws from what it reports. Enabling
 * the screen rebuilds and sorts the full list; the filters reduce it to the displayable list, and
 * LoadProductPage puts a slice of that onto the tiles. Toggles are ignored while the meter
 * animates, so callers have to read the ownership again afterwards.
 */
#include "frontend/KX_CollectionManager.h"

#include <algorithm>
#include <cmath>

#include "content/KX_ProductModel.h"
#include "content/KX_UserCollectionManager.h"
#include "framework/QRNTools.h"
#include "framework/WebLinks.h"
#include "frontend/SetupPages.h"
#include "ingame/KX_AudioExtension.h"
#include "platform/object/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/widgets/Culture.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX {

using Platform::Localization;

namespace {
// CategoryClicked uses one index for this table and for SortButtons, so the two must keep the same
// order.
constexpr int kCategories[] = {static_cast<int>(ProductType::Expansions), static_cast<int>(ProductType::Ally),
                               static_cast<int>(ProductType::Villain), static_cast<int>(ProductType::GameMat)};

void SetLabel(const Platform::Ref<Platform::Label>& label, const std::string& key) {
    // An empty key blanks the label instead of being looked up, which also clears text left by the
    // product shown before.
    if (label) label->SetText(key.empty() ? std::string() : Localization::Get(key));
}
} // namespace

// ---- tile ----

void KX_CollectionItem::Awake() {
    SetupPages::Bind(ButtonToggle, this, [this] { ProductClicked(); });
    SetupPages::Bind(ButtonMoreInfo, this, [this] { MoreInfoClicked(); });
}

// With a null model the tile is still switched on, but its picture and name stay as they were.
void KX_CollectionItem::LoadProductModel(KX_ProductModel* model) {
    Object().SetActive(true);
    SetupPages::SetActive(NewProductGraphic, false);
    _model = model;
    if (!model) return;
    if (ProductImage) ProductImage->SetTexture(model->Image.Asset());
    SetLabel(ProductName, model->NameKey);
}

void KX_CollectionItem::MoreInfoClicked() {
    if (KX_CollectionManager* screen = KX_CollectionManager::Instance()) screen->DisplayProductInfo(this, _model);
}

void KX_CollectionItem::ProductClicked() {
    if (KX_CollectionManager* screen = KX_CollectionManager::Instance()) screen->ToggleProduct(this, _model);
}

// ---- detail page ----

void KX_ProductView::Awake() {
    SetupPages::Bind(AddRemoveButton, this, [this] { ToggleProductInCollection(); });
    SetupPages::Bind(ButtonClose, this, [this] { Hide(); });
    SetupPages::Bind(ButtonWebstore, this, [this] { WebstoreClicked(); });
}

// A palette with too few entries falls back to opaque white.
Platform::Color KX_ProductView::Glow(size_t index) const { return index < GlowColors.size() ? GlowColors[index] : Platform::Color(1, 1, 1, 1); }

void KX_ProductView::DisplayProduct(KX_CollectionItem* item, KX_ProductModel* product) {
    // The tile is kept so that a toggle made on this page can also redraw that tile in the grid.
    _collectionItem.Reset(item);
    _viewedProduct = product;
    if (!product) return;
    SetLabel(LabelTitle, product->NameKey);
    SetLabel(LabelDescription, product->DescriptionKey);
    SetLabel(LabelContents, product->ContentsKey);
    SetLabel(LabelWarning, product->NonCanonGameplayWarningKey);
    if (ProductImage) ProductImage->SetTexture(product->Image.Asset());
    DisplayCollectionButton(KX_UserCollectionManager::IsOwned(product), product);
}

void KX_ProductView::DisplayCollectionButton(bool isOwned, KX_ProductModel* product) {
    if (LabelCollectionButton) LabelCollectionButton->SetText(Localization::Get(isOwned ? kRemoveKey : kAddKey));
    // Glow entry 0 is for a product not owned, 1 for an owned one and 2, set further down, for an
    // owned core set.
    if (SpriteButtonGlow) SpriteButtonGlow->SetColor(Glow(isOwned ? 1 : 0));
    const std::string hologram = CollectionManager ? CollectionManager->HologramMaterial : std::string();
    if (ProductImage) ProductImage->SetMaterial(isOwned ? std::string() : hologram);
    const bool ownedCore = isOwned && product && product->Type == ExpansionType::CoreSet;
    if (ownedCore && SpriteButtonGlow) SpriteButtonGlow->SetColor(Glow(2));
    // An owned core set cannot be removed from this page: its button is disabled.
    if (AddRemoveButton) AddRemoveButton->SetButtonEnabled(!ownedCore);
}

void KX_ProductView::ToggleProductInCollection() {
    if (!_viewedProduct) return;
    if (CollectionManager) CollectionManager->ToggleProduct(_collectionItem.Get(), _viewedProduct);
    // Asks for the ownership again instead of flipping it, because ToggleProduct does nothing
    // while the meter is animating.
    DisplayCollectionButton(KX_UserCollectionManager::IsOwned(_viewedProduct), _viewedProduct);
}

void KX_ProductView::WebstoreClicked() {
    if (_viewedProduct) Common::WebLinks::Open(_viewedProduct->URL);
}

void KX_ProductView::Show() {
    // Show and Hide share this flag, so neither can start while the other's tween is still
    // running.
    if (_isAnimating) return;
    Object().SetActive(true);
    StartCoroutine(CoroutineShow());
}

void KX_ProductView::Hide() {
    if (_isAnimating) return;
    StartCoroutine(CoroutineHide());
}

Platform::Routine KX_ProductView::CoroutineShow() {
    KX_AudioExtension::PlayCollectionProductOpen();
    _isAnimating = true;
    if (PageTweenAlpha) PageTweenAlpha->PlayForward();
    // Only the position tween is waited for; the alpha tween runs beside it. Without a position
    // tween the page counts as open at once.
    if (PageTweenPos) co_await Common::QRNTools::CoroutinePlayForward(Platform::Ref<Platform::Tween>(PageTweenPos.Get()));
    _isAnimating = false;
}

Platform::Routine KX_ProductView::CoroutineHide() {
    KX_AudioExtension::PlayCollectionProductClose();
    _isAnimating = true;
    if (PageTweenAlpha) PageTweenAlpha->PlayReverse();
    if (PageTweenPos) co_await Common::QRNTools::CoroutinePlayReverse(Platform::Ref<Platform::Tween>(PageTweenPos.Get()));
    _isAnimating = false;
    // Comes last, so the page stays visible while it tweens out.
    Object().SetActive(false);
}

// ---- screen ----

void KX_CollectionManager::Awake() {
    SingletonBehaviour::Awake();
    const std::function<void()> handlers[] = {[this] { ExpansionsClicked(); }, [this] { AllyClicked(); }, [this] { VillainClicked(); },
                                              [this] { GameMatClicked(); }};
    // Stops at four because there are four handlers, and at fewer when the screen has fewer
    // buttons. The handlers are paired with SortButtons by position.
    for (size_t k = 0; k < SortButtons.size() && k < 4; ++k)
        if (SortButtons[k]) SetupPages::Bind(SortButtons[k]->ObjectPtr(), this, handlers[k]);
    SetupPages::Bind(ButtonLeftArrow, this, [this] { OnPageLeft(); });
    SetupPages::Bind(ButtonRightArrow, this, [this] { OnPageRight(); });
}

// Filters and page start afresh whenever the screen is enabled.
void KX_CollectionManager::OnEnable() { SetupCollection(); }

void KX_CollectionManager::SetupCollection() {
    _curFirstProductIndex = 0;
    FilterOptions = kAllTypes;
    FilterOwned = kAllOwned;
    _allProducts.clear();
    if (const KX_Database* database = KX_UserCollectionManager::Database())
        for (KX_ProductModel* product : database->Products)
            if (product) _allProducts.push_back(product);
    // Products that compare equal keep their database order, so the pages do not shuffle between
    // visits.
    std::stable_sort(_allProducts.begin(), _allProducts.end(),
                     [](const KX_ProductModel* a, const KX_ProductModel* b) { return a->CompareTo(b) < 0; });
    // Later animations start from this value, so it has to be right before the first toggle.
    _curPowerPercent = GetCollectionPercentage();
    if (PowerMeterLabel) PowerMeterLabel->SetText(Platform::Culture::FormatPercent(_curPowerPercent));
    _displayableProducts = _allProducts;
    FilterDisplayedProducts();
    UpdatePowerMeter(GetCollectionPercentage(), false);
    RefreshArrows();
}

void KX_CollectionManager::FilterDisplayedProducts() {
    _displayableProducts.clear();
    // A product has to pass both the type mask and the ownership filter. The result always opens
    // on its first page.
    for (KX_ProductModel* product : _allProducts)
        if (product && HasProductMask(static_cast<int>(product->ProductMask())) && MatchesOwnedFilter(product)) _displayableProducts.push_back(product);
    LoadProductPage(_displayableProducts, 0);
}

bool KX_CollectionManager::MatchesOwnedFilter(const KX_ProductModel* product) const {
    // The values work like two bits: 1 for owned, 2 for not owned, 3 for both. Any other value, 0
    // included, lets nothing through.
    switch (FilterOwned) {
    case 3: return true;
    case 1: return KX_UserCollectionManager::IsOwned(product);
    case 2: return !KX_UserCollectionManager::IsOwned(product);
    default: return false;
    }
}

void KX_CollectionManager::LoadProductPage(const std::vector<KX_ProductModel*>& list, int startingIndex) {
    ShowNoResults(list.empty());
    const int count = static_cast<int>(list.size());
    // Index 0 restarts the page count here; for any other start the caller must have updated
    // _curPageNum already, as it is what gets highlighted.
    if (startingIndex == 0) {
        _curPageNum = 0;
        // Rounds up: one product more than two full pages gives 3 pages, and an empty list gives
        // 0.
        if (CollectionPageIndicator) CollectionPageIndicator->Initialize((count + kPageSize - 1) / kPageSize);
    } else if (CollectionPageIndicator) {
        CollectionPageIndicator->UpdatePageHighlight(_curPageNum);
    }
    _curFirstProductIndex = startingIndex;
    // All tiles are switched off first, so a short last page shows no leftovers from the page
    // before.
    for (const auto& tile : CollectionItems)
        if (tile) tile->DisableCollectionItem();
    for (int j = 0; j < kPageSize && j < static_cast<int>(CollectionItems.size()); ++j) {
        const int index = startingIndex + j;
        if (index < 0 || index >= count) continue;
        KX_CollectionItem* tile = CollectionItems[static_cast<size_t>(j)].Get();
        if (!tile) continue;
        tile->LoadProductModel(list[static_cast<size_t>(index)]);
        DisplayProductOwned(tile, KX_UserCollectionManager::IsOwned(list[static_cast<size_t>(index)]));
    }
    RefreshArrows();
}

void KX_CollectionManager::RefreshArrows() {
    // Without an indicator the page count reads as 0, which keeps the right arrow hidden. With 3
    // pages, page number 2 is the last: 2 + 1 is not below 3.
    const int pages = CollectionPageIndicator ? CollectionPageIndicator->GetPageAmount() : 0;
    if (ButtonLeftArrow) ButtonLeftArrow->Object().SetActive(_curPageNum > 0);
    if (ButtonRightArrow) ButtonRightArrow->Object().SetActive(_curPageNum + 1 < pages);
}

void KX_CollectionManager::ShowNoResults(bool show) { SetupPages::SetActive(NoResultsLabel, show); }

void KX_CollectionManager::CategoryClicked(size_t index) {
    KX_AudioExtension::PlayDefaultClickSound();
    // The index is used unchecked, so it must lie between 0 and 3; a missing button, by contrast,
    // is tolerated.
    const int category = kCategories[index];
    auto button = [this](size_t k) { return k < SortButtons.size() ? SortButtons[k].Get() : nullptr; };
    // Clicking the active category again lifts the filter. Choosing another releases all buttons
    // first, so one at most stays pressed.
    if (FilterOptions == category) {
        FilterOptions = kAllTypes;
        if (KX_SortButton* b = button(index)) b->SetButtonPressed(false);
    } else {
        FilterOptions = category;
        ResetButtonsState();
        if (KX_SortButton* b = button(index)) b->SetButtonPressed(true);
    }
    FilterDisplayedProducts();
}

void KX_CollectionManager::ResetButtonsState() {
    for (const auto& b : SortButtons)
        if (b) b->SetButtonPressed(false);
}

void KX_CollectionManager::OnPageRight() {
    if (_curFirstProductIndex + kPageSize >= static_cast<int>(_displayableProducts.size())) return;
    // The page number changes before the load because LoadProductPage highlights it. The test
    // above stops at the last page.
    ++_curPageNum;
    KX_AudioExtension::PlayDefaultClickSound();
    LoadProductPage(_displayableProducts, _curFirstProductIndex + kPageSize);
}

void KX_CollectionManager::OnPageLeft() {
    if (_curFirstProductIndex - kPageSize < 0) return;
    --_curPageNum;
    KX_AudioExtension::PlayDefaultClickSound();
    // Going back to index 0 takes the branch that sets the page number to 0 and initializes the
    // indicator again.
    LoadProductPage(_displayableProducts, _curFirstProductIndex - kPageSize);
}

void KX_CollectionManager::ToggleProduct(KX_CollectionItem* item, KX_ProductModel* model) {
    // A second toggle during the animation would start another coroutine from a percentage that is
    // not updated until the first one ends.
    if (_isPowerMeterAnimating || !model) return;
    if (KX_UserCollectionManager::IsOwned(model)) {
        KX_UserCollectionManager::RemoveFromUserCollection(model);
        DisplayProductOwned(item, false);
        KX_AudioExtension::PlayCollectionRemove();
    } else {
        KX_UserCollectionManager::AddToUserCollection(model);
        DisplayProductOwned(item, true);
        KX_AudioExtension::PlayCollectionAdd();
    }
    KX_AudioExtension::PlayCollectionMeter();
    // Draws the tile once more from the stored ownership, so it ends up right even if the add or
    // remove changed nothing.
    DisplayProductOwned(item, KX_UserCollectionManager::IsOwned(model));
    StartCoroutine(CoroutineAnimatePowerMeter(GetCollectionPercentage()));
}

void KX_CollectionManager::DisplayProductInfo(KX_CollectionItem* item, KX_ProductModel* model) {
    if (!ProductView || !model) return;
    ProductView->DisplayProduct(item, model);
    ProductView->Show();
}

void KX_CollectionManager::DisplayProductOwned(KX_CollectionItem* item, bool isOwned) {
    if (!item) return;
    if (item->Product_BG) item->Product_BG->SetSpriteName(isOwned ? kOwnedFrame : kNotOwnedFrame);
    // An empty material name stands for the plain picture; products not owned get the hologram.
    if (item->ProductImage) item->ProductImage->SetMaterial(isOwned ? std::string() : HologramMaterial);
}

float KX_CollectionManager::GetCollectionPercentage() {
    const int all = KX_UserCollectionManager::GetProductPower(false);
    // No product power at all reads as nothing owned, never a division by zero.
    if (all <= 0) return 0.0f;
    return static_cast<float>(KX_UserCollectionManager::GetProductPower(true)) / static_cast<float>(all);
}

void KX_CollectionManager::SetSlider(Platform::SpriteWidget* bar, float value) {
    if (bar) bar->SetFillAmount(value);
}

void KX_CollectionManager::UpdatePowerMeter(float percentage, bool isAnimated) {
    (void)isAnimated;
    // Halves go to the even neighbour.
    const int r = static_cast<int>(std::nearbyint(static_cast<double>(percentage) * 100.0));
    const int ones = r % 10;
    const int tens = (r - ones) / 10;
    // At 100 percent tens is 10, so the table needs an eleventh entry for it; an index outside the
    // table leaves the large bar unchanged.
    if (tens >= 0 && tens < static_cast<int>(TensDigitValues.size())) SetSlider(LargeBarMat.Get(), TensDigitValues[static_cast<size_t>(tens)]);
    SetSlider(MediumBarMat.Get(), static_cast<float>(ones) * 0.1f);
    if (PowerMeterLabel) PowerMeterLabel->SetText(Platform::Culture::FormatPercent(percentage));
}

Platform::Routine KX_CollectionManager::CoroutineAnimatePowerMeter(float targetPercentage) {
    _isPowerMeterAnimating = true;
    // Twenty seconds for the whole scale, held between one and two: a change of 0.03 would take
    // 0.6 and gets 1 second, 0.08 takes 1.6, and 0.2 would take 4 and gets 2.
    const float duration = std::clamp(std::fabs(_curPowerPercent - targetPercentage) * 20.0f, 1.0f, 2.0f);
    const bool adding = targetPercentage > _curPowerPercent;
    float t = 0.0f;
    while (t <= 1.0f) {
        t += static_cast<float>(Platform::Time::DeltaTime()) / duration;
        // The last pass can push t beyond 1; clamping makes it land exactly on the target.
        const float u = std::clamp(t, 0.0f, 1.0f);
        // Eases in and out: a quarter of the time covers about 0.16 of the way, half the time
        // covers half.
        const float s = u * u * (3.0f - 2.0f * u);
        UpdatePowerMeter(_curPowerPercent + (targetPercentage - _curPowerPercent) * s, true);
        // The small bar fills while the percentage rises and drains otherwise, and is emptied
        // after the loop in both cases.
        SetSlider(SmallBarMat.Get(), adding ? s : 1.0f - s);
        co_await Platform::WaitNextFrame{};
    }
    SetSlider(SmallBarMat.Get(), 0.0f);
    _isPowerMeterAnimating = false;
    // Stored only now because the loop uses the old value as its fixed starting point.
    _curPowerPercent = targetPercentage;
}

} // namespace QRN::KX
