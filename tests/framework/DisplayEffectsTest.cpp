/*
 * Steps display components through fixed time slices and reads the results back from the
 * component, its material or its transform. Each test sets the component's fields before the first
 * step that uses them, and the step sizes decide the expected numbers.
 */
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "framework/DisplayEffects.h"

using namespace QRN::Common;
using Platform::SceneObject;

namespace {
using DisplayEffectsTest = BoardTests::BoardTest;
}

TEST_F(DisplayEffectsTest, AnimateUVWrapsEachCoordinateBackToZero) {
    SceneObject* o = SceneObject::Create("Water");
    // Inactive until the material and texture name are set, so the component does not run half
    // configured.
    o->SetActive(false);
    auto* renderer = o->AddComponent<Platform::MeshRenderer>();
    auto shared = std::make_shared<Platform::Material>();
    renderer->SetSharedMaterial(shared);
    auto* uv = o->AddComponent<AnimateUV>();
    uv->TextureName = "_MainTex";
    o->SetActive(true);
    Step(4, 1.25f); // 5 s at 0.2 per second, in steps a float holds exactly
    EXPECT_FLOAT_EQ(uv->Offset().y, 1.0f);
    EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetTextureOffset("_MainTex").y, 1.0f);
    // 1.0 was still allowed; another 0.25 makes 1.25, which goes back to 0 and not to the
    // remainder 0.25.
    Step(1, 1.25f);
    EXPECT_FLOAT_EQ(uv->Offset().y, 0.0f);
    EXPECT_EQ(shared->GetTextureOffset("_MainTex").y, 0.0f); // its own copy scrolls
}

TEST_F(DisplayEffectsTest, FlickerWithEqualLimitsSettles) {
    SceneObject* o = SceneObject::Create("Lamp");
    auto* renderer = o->AddComponent<Platform::MeshRenderer>();
    auto* light = o->AddComponent<FakeFlickeringLight>();
    // Equal limits leave one possible target, so the random flicker has a result that can be
    // checked after 1.5 s.
    light->MinIntensity = light->MaxIntensity = 2.0f;
    Step(30, 0.05f);
    EXPECT_FLOAT_EQ(light->Intensity, 2.0f);
    EXPECT_FLOAT_EQ(renderer->EffectiveFloat(Platform::Shader::PropertyToID("_Intensity")), 2.0f);
    Step(30, 0.05f);
    EXPECT_FLOAT_EQ(light->Intensity, 2.0f);
}

TEST_F(DisplayEffectsTest, FlickerWithoutRendererDoesNothing) {
    auto* light = SceneObject::Create("Dark")->AddComponent<FakeFlickeringLight>();
    light->MinIntensity = light->MaxIntensity = 2.0f;
    Step(10, 0.05f);
    // Intensity keeps its initial 0 although both limits are 2.
    EXPECT_EQ(light->Intensity, 0.0f);
}

TEST_F(DisplayEffectsTest, AlignToViewPlaneTakesTheFocusTilt) {
    CameraController* camera = MakeCameraRig();
    camera->_focusPoint->GetTransform().SetLocalEulerAngles({30, 0, 0});
    SceneObject* o = SceneObject::Create("Sign");
    o->GetTransform().SetEulerAngles({0, 0, 45});
    auto* align = o->AddComponent<AlignToViewPlane>();
    // Only the x tilt comes from the focus point; the sign keeps its own z turn of 45 degrees.
    align->LocalRotation = true;
    Step(1);
    EXPECT_NEAR(o->GetTransform().LocalEulerAngles().x, 30.0f, 1e-3f);
    EXPECT_NEAR(o->GetTransform().LocalEulerAngles().z, 45.0f, 1e-3f);
}
