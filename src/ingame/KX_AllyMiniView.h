#pragma once
// An ally's portrait in the ally tracker and on the party-assets page: its activated tint, name,
// selection highlight and, on the page, the uses it has left.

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
    Platform::Ref<Platform::SpriteWidget> SpriteInfiniteUse;
    Platform::Ref<Platform::Label> LabelUseCount;

    // The portrait light blue while activated; the border red for an elite ally.
    void SetActivationStatus(bool activation);
    void SetIsHighlighted(bool isHighlighted);
    void EnableAllySpriteForSelection(bool enable);
    // The uses left, or the unlimited mark for an ally that never runs out.
    void ShowUseCount(bool showUseCount);

    static auto Fields() {
        using V = KX_AllyMiniView;
        using Platform::Field;
        return std::make_tuple(Field("Image", &V::Image), Field("SpriteBorder", &V::SpriteBorder), Field("SpriteHighlight", &V::SpriteHighlight),
                               Field("LabelAllyName", &V::LabelAllyName), Field("SpriteInfiniteUse", &V::SpriteInfiniteUse),
                               Field("LabelUseCount", &V::LabelUseCount));
    }

protected:
    void Awake() override;
    void LoadModel() override;
};

} // namespace QRN::KX
