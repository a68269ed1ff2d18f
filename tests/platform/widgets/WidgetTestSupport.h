#pragma once
// A headless interface for widget tests: a 1920x1080 screen, a root of 1080 virtual pixels (one
// virtual pixel is one screen pixel) and an interface camera at the root's origin.

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/system/Application.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/InterfaceRoot.h"
#include "platform/widgets/Localization.h"
#include "platform/widgets/WidgetTypes.h"
#include "support/TestRuntime.h"

namespace WidgetTests {

class WidgetTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Platform::RegisterWidgetTypes();
        Platform::Localization::Clear();
        Platform::Device::SetScreenSize(1920, 1080);
        root = Platform::SceneObject::Create("UI Root");
        root->AddComponent<Platform::InterfaceRoot>();
        camera = Platform::SceneObject::Create("Camera", root)->AddComponent<Platform::InterfaceCamera>();
    }
    void TearDown() override {
        Platform::Localization::Clear();
        RuntimeTest::TearDown();
    }
    // Screen point of a position in root space.
    static glm::vec2 Screen(float x, float y) { return {960.0f + x, 540.0f + y}; }

    Platform::SceneObject* root = nullptr;
    Platform::InterfaceCamera* camera = nullptr;
};

} // namespace WidgetTests
