#pragma once
// One campaign tile of the campaign page: its picture and its campaign.

#include "content/KX_CampaignModel.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/widgets/SpriteWidget.h"

namespace QRN::KX {

class KX_CampaignSelection : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_CampaignSelection")
public:
    Platform::Ref<Platform::TextureWidget> CampaignImage;

    KX_CampaignModel* Model() const { return _model; }
    void SetModel(KX_CampaignModel* model) { _model = model; }

    static auto Fields() { return std::make_tuple(Platform::Field("CampaignImage", &KX_CampaignSelection::CampaignImage)); }

private:
    KX_CampaignModel* _model = nullptr;
};

} // namespace QRN::KX
