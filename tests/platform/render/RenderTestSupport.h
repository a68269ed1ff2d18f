/*
 * Prepares a runtime for render tests: a temporary asset tree with an empty scene list, the
 * registered render types, and a render service that hands its frames to a recording backend.
 * Derived tests write assets, step the runtime and read the drawn frame back from _backend.
 */
#pragma once
// A runtime whose resources folder is a fresh temporary one, for tests that write their assets.

#include <string>

#include "platform/render/RenderBackend.h"
#include "platform/system/FileSystem.h"
#include "support/TestRuntime.h"

class RenderAssetsTest : public TestSupport::RuntimeTest {
protected:
    // gtest constructs the fixture before it calls SetUp, so the scene list is already on disk
    // when the runtime set-up begins.
    RenderAssetsTest() {
        Platform::FileSystem::CreateDirectory(_assets.Path() / "Resources" / "Scenes");
        Platform::FileSystem::WriteText(_assets.Path() / "Resources" / "Scenes" / "SceneList.json", "[]");
    }
    std::filesystem::path AssetsRoot() const override { return _assets.Path(); }
    void SetUp() override {
        RuntimeTest::SetUp();
        Platform::RegisterRenderTypes();
        _backend = std::make_shared<Platform::RecordingRenderBackend>();
        _render = std::make_unique<Platform::RenderService>(Rt(), _backend);
    }
    void TearDown() override {
        // The service was built on Rt(), so it goes before the base class takes the runtime down.
        _render.reset();
        RuntimeTest::TearDown();
    }
    // Writes a file under Resources/.
    void WriteResource(const std::string& relative, const std::string& text) {
        auto path = _assets.Path() / "Resources" / relative;
        Platform::FileSystem::CreateDirectory(path.parent_path());
        // A failed ASSERT leaves just this helper; the calling test carries on.
        ASSERT_TRUE(Platform::FileSystem::WriteText(path, text));
    }
    std::filesystem::path ResourcePath(const std::string& relative) const { return _assets.Path() / "Resources" / relative; }

    TestSupport::TempDir _assets;
    std::shared_ptr<Platform::RecordingRenderBackend> _backend;
    std::unique_ptr<Platform::RenderService> _render;
};
