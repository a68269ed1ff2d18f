#include <gtest/gtest.h>

#include "platform/assets/resources/Resources.h"
#include "platform/routine/Routine.h"
#include "support/TestRuntime.h"

using namespace Platform;

namespace {

class ResourcesTest : public TestSupport::RuntimeTest {
protected:
    std::filesystem::path AssetsRoot() const override { return TestSupport::FixturePath("core"); }
    Resources& Res() { return Rt().GetResources(); }
};

TEST_F(ResourcesTest, LoadsByPathWithoutExtensionAndCaches) {
    auto text = Res().Load<TextAsset>("Data/greeting");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "hello");
    EXPECT_EQ(text->Path(), "Data/greeting");
    EXPECT_EQ(Res().Load<TextAsset>("Data/greeting"), text);

    auto json = Res().Load<JsonAsset>("Data/answer");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->data["answer"], 42);
}

TEST_F(ResourcesTest, MissingOrEscapingPathsAreNullWithAnError) {
    const char* paths[] = {"Data/nothing", "../Resources/Data/greeting", "/etc/passwd", "Data/../../secret", ""};
    for (const char* p : paths) {
        _log.Clear();
        EXPECT_EQ(Res().Load<TextAsset>(p), nullptr) << p;
        EXPECT_FALSE(_log.Errors().empty()) << p;
    }
}

TEST_F(ResourcesTest, AsyncLoadCompletesOnALaterFrame) {
    auto request = Res().LoadAsync<JsonAsset>("Data/answer");
    EXPECT_FALSE(request->IsDone());
    Step();
    ASSERT_TRUE(request->IsDone());
    ASSERT_TRUE(request->As<JsonAsset>());
    EXPECT_EQ(request->As<JsonAsset>()->data["answer"], 42);
    EXPECT_EQ(request->As<TextAsset>(), nullptr); // the type test of the result

    auto missing = Res().LoadAsync<JsonAsset>("Data/none");
    Step();
    EXPECT_TRUE(missing->IsDone());
    EXPECT_TRUE(missing->HasError());
}

TEST_F(ResourcesTest, SweepDropsOnlyUnreferencedAssets) {
    auto kept = Res().Load<TextAsset>("Data/greeting");
    (void)Res().Load<JsonAsset>("Data/answer");
    EXPECT_TRUE(Res().IsCached("Data/answer"));
    auto sweep = Res().UnloadUnusedAssets();
    EXPECT_FALSE(sweep->IsDone());
    Step();
    EXPECT_TRUE(sweep->IsDone());
    EXPECT_TRUE(Res().IsCached("Data/greeting"));
    EXPECT_FALSE(Res().IsCached("Data/answer"));
    // Unloading drops the cache entry while the holder keeps its copy.
    Res().Unload("Data/greeting");
    EXPECT_FALSE(Res().IsCached("Data/greeting"));
    EXPECT_EQ(kept->text, "hello");
}

} // namespace
