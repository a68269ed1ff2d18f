/*
 * Finds the renderer once, then reads and writes the float in a local copy of its property block.
 */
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
            // The block starts from the renderer's present overrides, so writing it back in
            // setValue keeps the other properties set before this first use.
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

} // namespace QRN::Common
