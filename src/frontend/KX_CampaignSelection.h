/*
 * Ties a set of widgets to one campaign pointer and offers a delegate that carries the tile
 * itself, so a listener can get the campaign back through Model().
 */
#pragma once
// One campaign tile of the campaign page: its picture, title, banners and campaign.

#include "content/KX_CampaignModel.h"
#include "platform/base/Delegate.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/SpriteWidget.h"
#include "ui/UILocalize.h"

namespace QRN::KX {

class KX_CampaignSelection : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_CampaignSelection")
public:
    using SelectedDelegate = Platform::Delegate<KX_CampaignSelection*>;
    SelectedDelegate Selected;
    Platform::Ref<Platform::TextureWidget> CampaignImage;
    Platform::Ref<Platform::Label> CampaignTitle;
    Platform::Ref<Platform::SceneObject> TutorialBanner;
    Platform::Ref<Platform::SceneObject> NewGraphic;

    KX_CampaignModel* Model() const { return _model; }
    // Replaces the pointer alone and touches no widget, so a title or picture already on the tile
    // stays as it was.
    void SetModel(KX_CampaignModel* model) { _model = model; }
    void SetupCampaignSelection(KX_CampaignModel* model);
    // Bound to the tile.
    void Clicked();

    // Covers the four widget references; Selected and _model are left out, as they are filled at
    // run time.
    static auto Fields() {
        using Platform::Field;
        using C = KX_CampaignSelection;
        return std::make_tuple(Field("CampaignImage", &C::CampaignImage), Field("CampaignTitle", &C::CampaignTitle),
                               Field("TutorialBanner", &C::TutorialBanner), Field("NewGraphic", &C::NewGraphic));
    }

protected:
    void Awake() override;

private:
    // Null until a campaign is given, so a listener has to test what Model() returns.
    KX_CampaignModel* _model = nullptr;
};

} // namespace QRN::KX
