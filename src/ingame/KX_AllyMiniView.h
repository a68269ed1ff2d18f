#pragma once
// An ally's portrait in the ally tracker: its activated tint, name and selection highlight.

#include "engine/KX_Ally.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/widgets/Label.h"
#include "ui/MiniViewBase.h"

namespace QRN::KX {

class KX_AllyMiniView : public Common::MiniViewBase<KX_Ally> {
    PLATFORM_TYPE_NAME("QRN.KX.KX_AllyMiniView")
public:
    Platform::Ref<Platform::SpriteWidget> SpriteBorder;
    Platform::Ref<Platform::SpriteWidget> SpriteHighlight;
    Platform::Ref<Platform::Label> LabelAllyName;

    // The portrait light blue while activated; the border red for an elite ally.
    void SetActivationStatus(bool activation);
    void SetIsHighlighted(bool isHighlighted);
    void EnableAllySpriteForSelection(bool enable);

    static auto Fields() {
        using V = KX_AllyMiniView;
        using Platform::Field;
        return std::make_tuple(Field("Image", &V::Image), Field("SpriteBorder", &V::SpriteBorder), Field("SpriteHighlight", &V::SpriteHighlight),
                               Field("LabelAllyName", &V::LabelAllyName));
    }

protected:
    void Awake() override;
    void LoadModel() override;
};

} // namespace QRN::KX
