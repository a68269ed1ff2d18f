#include "framework/TweenMaterialProperty.h"

#include <tuple>

#include "platform/object/Reflection.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Renderer.h"

namespace QRN::Common {

bool TweenMaterialProperty::Cache() {
    if (!mCached) {
        mCached = true;
        mRenderer.Reset(GetComponent<Platform::Renderer>());
        if (auto* r = mRenderer.Get()) {
            r->GetPropertyBlock(mMatPropBlock);
            mPropertyId = Platform::Shader::PropertyToID(PropertyName);
        }
    }
    return mRenderer.Get() != nullptr;
}

float TweenMaterialProperty::value() {
    if (!Cache()) return 0.0f;
    return mMatPropBlock.GetFloat(mPropertyId);
}

void TweenMaterialProperty::setValue(float v) {
    if (!Cache()) return;
    mMatPropBlock.SetFloat(mPropertyId, v);
    mRenderer->SetPropertyBlock(mMatPropBlock);
}

void TweenMaterialProperty::Register() {
    auto own = std::make_tuple(Platform::Field("from", &TweenMaterialProperty::from), Platform::Field("to", &TweenMaterialProperty::to),
                               Platform::Field("PropertyName", &TweenMaterialProperty::PropertyName));
    std::apply([](auto... specs) { Platform::RegisterType<TweenMaterialProperty>(std::move(specs)...); },
               std::tuple_cat(Platform::Tween::ConfiguredFields(), std::move(own)));
}

} // namespace QRN::Common
