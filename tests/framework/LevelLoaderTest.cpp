/*
 * Drives a level loader component through additive, unloading and single scene loads on the test
 * runtime. The fixture loads Main first and then puts the loader on an object kept across scene
 * loads, so a coroutine it runs outlives the scene it replaces. The load tests start a coroutine,
 * check the loading flag while it runs, then step frames until it is done.
 */
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "framework/LevelLoader.h"
#include "platform/assets/resources/Resources.h"
#include "platform/world/Scene.h"

using namespace QRN::Common;

namespace {
class RecordingLoader : public LevelLoader {
    PLATFORM_TYPE_NAME("QRN.Tests.RecordingLoader")
public:
    void AdditionalInitialization() override { ++additional; }
    int additional = 0;
};

class LevelLoaderTest : public FrameworkTests::FixtureRuntimeTest {
protected:
    void SetUp() override {
        FixtureRuntimeTest::SetUp();
        Rt().Scenes().LoadSceneNow("Main");
        auto* obj = Platform::SceneObject::Create("Loader");
        // A single load of Extra takes Main and its objects away; without this call the loader
        // would go too, and its coroutine could not reach the callback.
        Platform::DontDestroyOnLoad(obj);
        loader = obj->AddComponent<RecordingLoader>();
    }
    RecordingLoader* loader = nullptr;
};
} // namespace

TEST_F(LevelLoaderTest, DerivedLoaderIsTheBaseInstanceAndInitializesItsExtras) {
    EXPECT_EQ(LevelLoader::Instance(), loader);
    EXPECT_EQ(loader->additional, 1);
}

TEST_F(LevelLoaderTest, SceneTestIsExactAndCaseSensitive) {
    EXPECT_TRUE(LevelLoader::IsSceneLoaded("Main"));
    EXPECT_FALSE(LevelLoader::IsSceneLoaded("main"));
    EXPECT_FALSE(LevelLoader::IsSceneLoaded("Extra"));
}

TEST_F(LevelLoaderTest, AdditiveLoadAndUnloadUnderTheLoadingFlag) {
    auto load = loader->StartCoroutine(loader->CoroutineAdditiveLoadScene("Extra"));
    // No frame has been stepped yet, so the flag has to go up in the coroutine's first stretch,
    // inside StartCoroutine.
    EXPECT_TRUE(LevelLoader::IsLoadingLevel());
    EXPECT_TRUE(Rt().StepUntil([&] { return !load.IsRunning(); }, 20));
    EXPECT_FALSE(LevelLoader::IsLoadingLevel());
    EXPECT_TRUE(LevelLoader::IsSceneLoaded("Main"));
    EXPECT_TRUE(LevelLoader::IsSceneLoaded("Extra"));
    // Unloading is not immediate: the scene still counts as loaded right after the call and is
    // gone within two frames.
    loader->UnloadLevel("Extra");
    EXPECT_TRUE(LevelLoader::IsSceneLoaded("Extra"));
    Step(2);
    EXPECT_FALSE(LevelLoader::IsSceneLoaded("Extra"));
    EXPECT_TRUE(LevelLoader::IsSceneLoaded("Main"));
}

TEST_F(LevelLoaderTest, SingleLoadWaitsHalfASecondAndCallsBackAfterTheSweep) {
    // A cached asset that nothing else holds shows whether the sweep ran before the callback.
    ASSERT_TRUE(Rt().GetResources().Load<Platform::TextAsset>("Templates/Note"));
    bool called = false;
    bool sweptBeforeCallback = false;
    auto load = loader->StartCoroutine(loader->CoroutineLoadScene("Extra", true, [&] {
        called = true;
        sweptBeforeCallback = !Rt().GetResources().IsCached("Templates/Note");
    }));
    EXPECT_TRUE(LevelLoader::IsLoadingLevel());
    // Eight frames of 0.05 s make 0.4 s, short of the half-second wait, so Main must still be
    // there.
    Rt().StepSeconds(0.4, 0.05f);
    EXPECT_TRUE(LevelLoader::IsSceneLoaded("Main"));
    EXPECT_TRUE(Rt().StepUntil([&] { return called; }, 60));
    EXPECT_TRUE(sweptBeforeCallback);
    EXPECT_FALSE(LevelLoader::IsLoadingLevel());
    EXPECT_TRUE(LevelLoader::IsSceneLoaded("Extra"));
    EXPECT_FALSE(LevelLoader::IsSceneLoaded("Main"));
    EXPECT_FALSE(load.IsRunning());
}
