/*
 * Presents two parallel sets, campaigns and raids, each as a list of models and a list of tiles,
 * while one detail area and one selected campaign serve both. A boolean passed to Show,
 * CoroutineShow, SetCampaignOrRaid and InitializeRightMenu says which set is meant, and
 * _isCampaign keeps the answer for IsShowingCampaigns. Tiles come back into the page as
 * KX_CampaignSelection pointers, so the campaign behind one is read from the tile itself.
 */
#pragma once
// The campaign page of the new-game set-up: the campaigns (or raids) of the catalogue as tiles,
// the chosen one's art, title and description, and whether the interface language and the
// owned products allow it.

#include <vector>

#include "frontend/ISelectionMenu.h"
#include "frontend/KX_CampaignSelection.h"
#include "platform/object/Template.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/ScrollView.h"

namespace QRN::KX {

// Being both a component and an ISelectionMenu, the page can sit in a scene and still be shown or
// hidden by code that knows only the interface.
class KX_CampaignSelectController : public Platform::Component, public ISelectionMenu {
    PLATFORM_TYPE_NAME("QRN.KX.KX_CampaignSelectController")
public:
    // Opaque dark red in exact 256ths (178/256 red, 13/256 blue), which a float holds without
    // rounding. The colour below is built the same way, from 37, 34 and 79.
    static constexpr Platform::Color MissingRequirements{0.6953125f, 0.0f, 0.05078125f, 1.0f};
    static constexpr Platform::Color FulfilledRequirements{0.14453125f, 0.1328125f, 0.30859375f, 1.0f};

    // An inactive tile that the grids copy.
    Platform::Ref<Platform::SceneObject> CampaignSelectionTemplate;
    Platform::Ref<Platform::ScrollView> CampaignScrollView;
    Platform::Ref<Platform::Grid> CampaignMasterGrid;
    Platform::Ref<Platform::Grid> RaidMasterGrid;
    Platform::Ref<Platform::Label> LabelScreenTitle;
    Platform::Ref<Platform::TextureWidget> TextureCampaignArt;
    Platform::Ref<Platform::Label> LabelPageTitle;
    Platform::Ref<Platform::Label> LabelDescription;
    Platform::Ref<Platform::Button> ContinueButton;
    Platform::Ref<Platform::Button> BackButton;
    Platform::Ref<Platform::SceneObject> SelectionHighlight;
    Platform::Ref<Platform::SpriteWidget> Sprite_LanguageWarning;
    // This and the next two widgets form a set with one picture and one label. The four from
    // Sprite_2ProductRequired on form a second set with two pictures that share a label.
    Platform::Ref<Platform::SpriteWidget> Sprite_ProductRequired;
    Platform::Ref<Platform::TextureWidget> Texture_ProductRequired;
    Platform::Ref<Platform::Label> Label_ProductRequired;
    Platform::Ref<Platform::SpriteWidget> Sprite_2ProductRequired;
    Platform::Ref<Platform::TextureWidget> Texture_ProductRequired1;
    Platform::Ref<Platform::TextureWidget> Texture_ProductRequired2;
    Platform::Ref<Platform::Label> Label_TwoProductRequired;
    Platform::Ref<Platform::Table> Table_Warnings;

    // Starts null, so code that reads it must allow for no campaign having been chosen yet.
    KX_CampaignModel* SelectedCampaign = nullptr;
    // The campaigns (raids apart) and the raids, in catalogue order.
    std::vector<KX_CampaignModel*> AllCampaigns;
    std::vector<KX_CampaignModel*> AllRaids;
    // Index-aligned with the two lists.
    std::vector<Platform::Ref<KX_CampaignSelection>> CampaignSelections;
    // Not listed in Fields(), unlike CampaignSelections, so code that works from that table sees
    // the campaign tiles but not these.
    std::vector<Platform::Ref<KX_CampaignSelection>> RaidSelections;

    // Opening the page through the interface gives the campaigns; the raids need the overload with
    // false.
    void Show() override { Show(true); }
    void Show(bool isCampaign);
    void Hide() override;
    Platform::Routine CoroutineShow(bool isCampaign);
    Platform::Routine CoroutineHide();
    void OnButtonContinue();
    void OnButtonBack();
    // Matches the signature of KX_CampaignSelection::SelectedDelegate, so it can act as the
    // handler of a tile's Selected.
    void CampaignClicked(KX_CampaignSelection* tile);
    void LoadCampaignDisplay(KX_CampaignSelection* tile);
    void SetCampaignOrRaid(bool isCampaign);
    void InitializePage();
    void InitializeRightMenu(bool isCampaign);
    bool SetLanguageRequirement(KX_CampaignModel* model);
    // Takes no model, unlike the language check above, so what it judges has to be in place in
    // shared state before the call. The same holds for the next check.
    bool SetProductRequirement();
    bool SetMultipleProductRequirement();
    void SetRequiredCampaignName(KX_ProductModel* product);
    void SetMultipleRequiredCampaignName(const std::vector<KX_ProductModel*>& products);
    // Every campaign's picture onto its tile (and the art of the selected one).
    void LoadCampaignTextures();
    // Clears the art and every campaign tile's picture, then releases every campaign's picture.
    // Raid tiles keep theirs.
    void UnloadCampaignTextures();
    bool IsShowingCampaigns() const { return _isCampaign; }

    // Each name is a string written out beside its member pointer, so renaming a member does not
    // rename its entry.
    static auto Fields() {
        using Platform::Field;
        using C = KX_CampaignSelectController;
        return std::make_tuple(
            Field("CampaignSelectionTemplate", &C::CampaignSelectionTemplate), Field("CampaignScrollView", &C::CampaignScrollView),
            Field("CampaignMasterGrid", &C::CampaignMasterGrid), Field("RaidMasterGrid", &C::RaidMasterGrid),
            Field("LabelScreenTitle", &C::LabelScreenTitle), Field("TextureCampaignArt", &C::TextureCampaignArt),
            Field("LabelPageTitle", &C::LabelPageTitle), Field("LabelDescription", &C::LabelDescription),
            Field("ContinueButton", &C::ContinueButton), Field("BackButton", &C::BackButton),
            Field("SelectionHighlight", &C::SelectionHighlight), Field("Sprite_LanguageWarning", &C::Sprite_LanguageWarning),
            Field("Sprite_ProductRequired", &C::Sprite_ProductRequired), Field("Texture_ProductRequired", &C::Texture_ProductRequired),
            Field("Label_ProductRequired", &C::Label_ProductRequired), Field("Sprite_2ProductRequired", &C::Sprite_2ProductRequired),
            Field("Texture_ProductRequired1", &C::Texture_ProductRequired1), Field("Texture_ProductRequired2", &C::Texture_ProductRequired2),
            Field("Label_TwoProductRequired", &C::Label_TwoProductRequired), Field("Table_Warnings", &C::Table_Warnings),
            Field("CampaignSelections", &C::CampaignSelections));
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void LayOutWarnings();
    bool _initialized = false;
    // Starts on the same side as the Show() without arguments, so IsShowingCampaigns() answers
    // true before the page is first shown.
    bool _isCampaign = true;
};

} // namespace QRN::KX
