#pragma once
// A tween of one float property of its renderer's material, written through the renderer's
// property block so the shared material stays untouched.

#include <string>

#include "platform/base/Ref.h"
#include "platform/object/RefCodec.h"
#include "platform/render/Material.h"
#include "platform/widgets/Tween.h"

namespace Platform {
class Renderer;
}

namespace QRN::Common {

class TweenMaterialProperty : public Platform::Tween {
    PLATFORM_TYPE_NAME("QRN.Common.TweenMaterialProperty")
public:
    float from = 0.0f;
    float to = 0.0f;
    // Must be set before the first use: the id is taken from it once.
    std::string PropertyName;

    // 0 and no effect without a renderer on the object.
    float value();
    void setValue(float v);

    static auto Fields() {
        return std::tuple_cat(Platform::Tween::Fields(),
                              std::make_tuple(Platform::Field("from", &TweenMaterialProperty::from), Platform::Field("to", &TweenMaterialProperty::to),
                                              Platform::Field("PropertyName", &TweenMaterialProperty::PropertyName)));
    }

protected:
    void OnUpdate(float factor, bool) override { setValue(from + (to - from) * factor); }

private:
    bool Cache();

    bool mCached = false;
    int mPropertyId = -1;
    Platform::Ref<Platform::Renderer> mRenderer;
    Platform::MaterialPropertyBlock mMatPropBlock;
};

} // namespace QRN::Common
