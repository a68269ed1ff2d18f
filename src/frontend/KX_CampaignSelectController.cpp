/*
 * Lets the player choose a campaign or raid from tiles and shows the details of the choice. The
 * first show collects the models and clones the tiles, and later shows reuse them. A clicked tile
 * finds its page among its parents and passes itself on; the page stores the model in
 * SelectedCampaign, fills the detail area and switches Continue by the language and product
 * checks. SelectedCampaign is the shared state: the product checks read it instead of taking an
 * argument, so it must be set before they run. Continue and Back answer through MenuNavResult.
 */
#include "frontend/KX_CampaignSelectController.h"

#include "content/KX_UserCollectionManager.h"
#include "framework/AudioController.h"
#include "framework/QRNDebug.h"
#include "framework/QRNPlayerPrefs.h"
#include "frontend/KX_GameSetupController.h"
#include "frontend/SetupPages.h"
#include "ingame/KX_AudioExtension.h"
#include "platform/widgets/Localization.h"
#include "ui/OrvelExtensions.h"
#include "ui/UILocalize.h"

namespace QRN::KX {

using Platform::Localization;

// ---- tile ----

void KX_CampaignSelection::Awake() { SetupPages::Bind(ObjectPtr(), this, [this] { Clicked(); }); }

void KX_CampaignSelection::SetupCampaignSelection(KX_CampaignModel* model) {
    _model = model;
    // A null model is stored as well, and the widgets keep what they showed.
    if (!model) return;
    if (Platform::Label* title = CampaignTitle.Get()) {
        title->SetText(Localization::Get(model->Title.Key));
        // The localizer gets the key too, so that a later relabelling uses this campaign's title
        // and not the one cloned from the template.
        if (auto* localize = title->GetComponent<Common::UILocalize>()) localize->SetKey(model->Title.Key);
    }
    if (Platform::TextureWidget* image = CampaignImage.Get()) image->SetTexture(model->Image.Asset());
    SetupPages::SetActive(NewGraphic, model->IsNew());
    SetupPages::SetActive(TutorialBanner, model->HasTutorial);
}

void KX_CampaignSelection::Clicked() {
    // Clicks are dropped during a page change: CoroutineHide raises the flag at its start and
    // CoroutineShow clears it at its end.
    if (SetupPages::InTransition()) return;
    // The tile keeps no pointer to its page, so it must sit somewhere below it; outside a page the
    // click does nothing, not even a sound.
    auto* page = Object().GetComponentInParent<KX_CampaignSelectController>();
    if (!page) return;
    page->CampaignClicked(this);
    KX_AudioExtension::PlayCustomSelectSound();
}

// ---- page ----

void KX_CampaignSelectController::Awake() {
    SetupPages::Bind(ContinueButton, this, [this] { OnButtonContinue(); });
    SetupPages::Bind(BackButton, this, [this] { OnButtonBack(); });
}

void KX_CampaignSelectController::OnDestroy() {
    for (const auto& tile : CampaignSelections)
        if (tile) tile->Selected.RemoveOwnedBy(this);
}

void KX_CampaignSelectController::Show(bool isCampaign) {
    Object().SetActive(true);
    StartCoroutine(CoroutineShow(isCampaign));
}

void KX_CampaignSelectController::Hide() {
    // A page that is already inactive has nothing to fade, and the coroutine would have no active
    // object to run on.
    if (Object().ActiveInHierarchy()) StartCoroutine(CoroutineHide());
}

void KX_CampaignSelectController::OnButtonContinue() {
    // This tests for a selection and nothing more; the language and product checks act through the
    // button's enabled state.
    if (SelectedCampaign) MenuNavResult.Invoke(true);
}

void KX_CampaignSelectController::OnButtonBack() { MenuNavResult.Invoke(false); }

void KX_CampaignSelectController::CampaignClicked(KX_CampaignSelection* tile) {
    // A null tile clears the selection, while LoadCampaignDisplay returns early and leaves the
    // former details on the page.
    SelectedCampaign = tile ? tile->Model() : nullptr;
    LoadCampaignDisplay(tile);
}

void KX_CampaignSelectController::InitializePage() {
    // Keeps CoroutineShow from collecting again, so entries that join the collection later do not
    // appear on a further show.
    _initialized = true;
    SelectedCampaign = nullptr;
    AllCampaigns.clear();
    for (KX_CampaignModel* campaign : KX_UserCollectionManager::GetCampaigns(false, true)) AllCampaigns.push_back(campaign);
    AllRaids = KX_UserCollectionManager::GetRaids(false);
    // One empty slot for each model: a tile has the index of its model, and InitializeRightMenu
    // writes into these slots without growing the list.
    CampaignSelections.assign(AllCampaigns.size(), {});
    RaidSelections.assign(AllRaids.size(), {});
}

void KX_CampaignSelectController::InitializeRightMenu(bool isCampaign) {
    Platform::Grid* grid = isCampaign ? CampaignMasterGrid.Get() : RaidMasterGrid.Get();
    const auto& models = isCampaign ? AllCampaigns : AllRaids;
    auto& tiles = isCampaign ? CampaignSelections : RaidSelections;
    Platform::SceneObject* tileTemplate = CampaignSelectionTemplate.Get();
    if (!grid || !tileTemplate) return;
    for (size_t i = 0; i < models.size(); ++i) {
        Platform::InstantiateOptions options;
        options.parent = grid->ObjectPtr();
        options.name = "Campaign_" + (models[i] ? models[i]->Id() : std::string());
        Platform::SceneObject* copy = Platform::Templates::Clone(*tileTemplate, options);
        auto* tile = copy ? copy->GetComponent<KX_CampaignSelection>() : nullptr;
        // Without a clone or its tile component the loop ends here and the remaining slots stay
        // empty, so code that walks the tiles has to test each one.
        if (!tile) break;
        copy->SetActive(true);
        tiles[i].Reset(tile);
        tile->SetupCampaignSelection(models[i]);
        tile->Selected.AddOnce(this, [this](KX_CampaignSelection* selected) { CampaignClicked(selected); });
    }
    // Arranged once, after the tiles have been added to the grid.
    grid->Reposition();
}

void KX_CampaignSelectController::SetCampaignOrRaid(bool isCampaign) {
    _isCampaign = isCampaign;
    SetupPages::SetActive(CampaignMasterGrid ? CampaignMasterGrid->ObjectPtr() : nullptr, isCampaign);
    SetupPages::SetActive(RaidMasterGrid ? RaidMasterGrid->ObjectPtr() : nullptr, !isCampaign);
    const auto& tiles = isCampaign ? CampaignSelections : RaidSelections;
    // A kind without entries has no tile to select: nothing is selected and Continue stays off.
    KX_CampaignSelection* first = tiles.empty() ? nullptr : tiles.front().Get();
    if (first) {
        // The first tile is chosen at each show, so the choice from an earlier show is not kept.
        CampaignClicked(first);
    } else {
        SelectedCampaign = nullptr;
        if (ContinueButton) ContinueButton->SetButtonEnabled(false);
    }
    SetupPages::SetText(LabelScreenTitle, Localization::Get(isCampaign ? "UI_SELECT_CAMPAIGN" : "UI_SELECT_RAID"));
}

void KX_CampaignSelectController::LoadCampaignDisplay(KX_CampaignSelection* tile) {
    if (!tile || !tile->Model()) {
        Common::QRNDebug::Log("Trying to load NULL campaign.");
        return;
    }
    KX_CampaignModel* model = tile->Model();
    // Set here as well, because the product checks below read SelectedCampaign and not the tile.
    SelectedCampaign = model;
    if (Platform::SceneObject* highlight = SelectionHighlight.Get()) {
        // A single highlight serves all tiles: it moves under the chosen one and is then put at
        // that tile's origin.
        highlight->SetParent(tile->ObjectPtr(), false);
        highlight->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    }
    SetupPages::SetText(LabelPageTitle, Localization::Get(model->Title.Key));
    SetupPages::SetText(LabelDescription, Localization::Get(model->Description.Key));
    SetRequiredCampaignName(model->RequiredProduct);
    SetMultipleRequiredCampaignName(model->MultipleProductsRequired);
    if (Platform::TextureWidget* art = TextureCampaignArt.Get()) art->SetTexture(model->Image.Asset());
    const bool language = SetLanguageRequirement(model);
    bool products = SetProductRequirement();
    if (!model->MultipleProductsRequired.empty()) products = products || SetMultipleProductRequirement();
    // Comes after the checks, since they switch the warning sprites on and off.
    LayOutWarnings();
    if (ContinueButton) ContinueButton->SetButtonEnabled(language && products);
}

bool KX_CampaignSelectController::SetLanguageRequirement(KX_CampaignModel* model) {
    // Tests the language from the player's preferences, with "en" when none is stored. A null
    // model counts as unsupported and so shows the warning.
    const bool supported = model && model->IsLanguageTextSupported(Common::QRNPlayerPrefs::GetString("PREF_LANGUAGE", "en"));
    if (Sprite_LanguageWarning) Sprite_LanguageWarning->Object().SetActive(!supported);
    return supported;
}

namespace {
// A null product counts as not owned.
bool IsOwned(const KX_ProductModel* product) { return product && KX_UserCollectionManager::GetProduct(product->Code, true) != nullptr; }
void ShowPicture(const Platform::Ref<Platform::TextureWidget>& picture, KX_ProductModel* product) {
    if (picture && product) picture->SetTexture(product->Image.Asset());
}
} // namespace

bool KX_CampaignSelectController::SetProductRequirement() {
    KX_ProductModel* product = SelectedCampaign ? SelectedCampaign->RequiredProduct : nullptr;
    // The sprite shows whenever a product is required, owned or not; its colour tells the two
    // cases apart.
    if (Sprite_ProductRequired) Sprite_ProductRequired->Object().SetActive(product != nullptr);
    // No required product counts as fulfilled.
    if (!product) return true;
    ShowPicture(Texture_ProductRequired, product);
    const bool owned = IsOwned(product);
    if (Sprite_ProductRequired) Sprite_ProductRequired->SetColor(owned ? FulfilledRequirements : MissingRequirements);
    return owned;
}

bool KX_CampaignSelectController::SetMultipleProductRequirement() {
    const std::vector<KX_ProductModel*> empty;
    const auto& products = SelectedCampaign ? SelectedCampaign->MultipleProductsRequired : empty;
    if (Sprite_2ProductRequired) Sprite_2ProductRequired->Object().SetActive(!products.empty());
    if (products.empty()) return true;
    ShowPicture(Texture_ProductRequired1, products[0]);
    if (products.size() > 1) ShowPicture(Texture_ProductRequired2, products[1]);
    // A list of one needs just that product; with two, both must be owned.
    const bool result = IsOwned(products[0]) && (products.size() < 2 || IsOwned(products[1]));
    if (Sprite_2ProductRequired) Sprite_2ProductRequired->SetColor(result ? FulfilledRequirements : MissingRequirements);
    return result;
}

namespace {
// The localizer keeps the names' keys, so a language change relabels the line.
void FillNames(const Platform::Ref<Platform::Label>& label, std::vector<Common::UILocalize::Token> tokens) {
    if (!label) return;
    // The text is left to the localizer: a label without one keeps its old text.
    if (auto* localize = label->GetComponent<Common::UILocalize>()) localize->SetTokens(std::move(tokens));
}
std::string NameKey(const std::vector<KX_ProductModel*>& products, size_t i) {
    // An index past the end or a null entry gives an empty key, so a list with one product can
    // still fill both tokens of the line.
    return i < products.size() && products[i] ? products[i]->NameKey : std::string();
}
} // namespace

void KX_CampaignSelectController::SetRequiredCampaignName(KX_ProductModel* product) {
    // Without a product the tokens of the former campaign stay in place.
    if (product) FillNames(Label_ProductRequired, {{"PRODUCT_NAME", product->NameKey}});
}

void KX_CampaignSelectController::SetMultipleRequiredCampaignName(const std::vector<KX_ProductModel*>& products) {
    if (!products.empty()) FillNames(Label_TwoProductRequired, {{"PRODUCT_NAME", NameKey(products, 0)}, {"PRODUCT2_NAME", NameKey(products, 1)}});
}

void KX_CampaignSelectController::LayOutWarnings() {
    if (Table_Warnings) Table_Warnings->Reposition();
}

// Puts back what UnloadCampaignTextures took away. Both work on the campaign list, so the pictures
// on raid tiles are left alone.
void KX_CampaignSelectController::LoadCampaignTextures() {
    for (size_t i = 0; i < AllCampaigns.size(); ++i) {
        KX_CampaignModel* model = AllCampaigns[i];
        if (!model) continue;
        auto picture = model->Image.Asset();
        // Tile i belongs to campaign i, but its slot may be missing or empty when the tiles were
        // not built or building stopped early.
        if (i < CampaignSelections.size() && CampaignSelections[i] && CampaignSelections[i]->CampaignImage)
            CampaignSelections[i]->CampaignImage->SetTexture(picture);
    }
    if (SelectedCampaign && TextureCampaignArt) TextureCampaignArt->SetTexture(SelectedCampaign->Image.Asset());
}

void KX_CampaignSelectController::UnloadCampaignTextures() {
    if (Platform::TextureWidget* art = TextureCampaignArt.Get()) art->SetTexture(nullptr);
    for (const auto& tile : CampaignSelections)
        if (tile && tile->CampaignImage) tile->CampaignImage->SetTexture(nullptr);
    // The assets are unloaded after the widgets have let go of them, so no campaign tile is left
    // showing an unloaded picture.
    for (KX_CampaignModel* campaign : AllCampaigns)
        if (campaign) campaign->Image.Unload();
}

Platform::Routine KX_CampaignSelectController::CoroutineShow(bool isCampaign) {
    // Both kinds are built at the first show, whichever was asked for, so a later switch between
    // them needs no more than SetCampaignOrRaid.
    if (!_initialized) {
        InitializePage();
        InitializeRightMenu(isCampaign);
        InitializeRightMenu(!isCampaign);
    }
    // The selection is made before the fades, so the page comes in with its details already
    // filled.
    SetCampaignOrRaid(isCampaign);
    // These references are tested again after the waits, because a widget can be destroyed while
    // the coroutine is suspended.
    Platform::Ref<Platform::ScrollView> scroll = CampaignScrollView;
    Platform::Ref<Platform::TextureWidget> art = TextureCampaignArt;
    if (scroll) scroll->Object().SetActive(false);
    if (art) art->Object().SetActive(false);
    auto* panel = GetComponent<Platform::Panel>();
    // Transparent from the start, or the page would be visible while the edges are still moving.
    if (panel) panel->SetAlpha(0.0f);
    LayOutWarnings();
    if (KX_UI_EdgesController::IsInitialized()) co_await KX_UI_EdgesController::Instance()->CoroutineCampaignSelection(true, true);
    // The parts come in one after another: edges, page, list, art. With all of them present, the
    // three fades of 0.25 seconds add about 0.75 seconds to the time of the edges.
    if (panel) co_await Common::OrvelExtensions::FadeIn(panel, 0.25f);
    if (scroll) {
        scroll->Object().SetActive(true);
        // Scrolled back to its start once the list is active again and before it fades in.
        scroll->ResetPosition();
        if (auto* scrollPanel = scroll->GetComponent<Platform::Panel>()) co_await Common::OrvelExtensions::FadeIn(scrollPanel, 0.25f);
    }
    if (art) co_await Common::OrvelExtensions::FadeIn(art.Get(), 0.25f);
    // Cleared last, so tile clicks made while the page was still coming in have been ignored.
    SetupPages::SetInTransition(false);
}

Platform::Routine KX_CampaignSelectController::CoroutineHide() {
    // Raised before the first wait, so a tile cannot be chosen while the page fades. This routine
    // leaves the flag up; the end of a later show clears it.
    SetupPages::SetInTransition(true);
    Platform::Ref<Platform::ScrollView> scroll = CampaignScrollView;
    // Takes the parts away in the reverse order of CoroutineShow: art, list, page, edges.
    if (TextureCampaignArt) co_await Common::OrvelExtensions::FadeOut(TextureCampaignArt.Get(), 0.25f, false);
    if (scroll)
        if (auto* scrollPanel = scroll->GetComponent<Platform::Panel>()) co_await Common::OrvelExtensions::FadeOut(scrollPanel, 0.25f, false);
    if (auto* panel = GetComponent<Platform::Panel>()) co_await Common::OrvelExtensions::FadeOut(panel, 0.25f, true);
    if (KX_UI_EdgesController::IsInitialized()) co_await KX_UI_EdgesController::Instance()->CoroutineCampaignSelection(false, true);
    Object().SetActive(false);
}

} // namespace QRN::KX
