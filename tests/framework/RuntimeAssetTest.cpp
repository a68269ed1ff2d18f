/*
 * Checks how asset references turn a project path into a resource path, load on first access,
 * cache the result and let it go again. A reference holds its own cached asset on top of the cache
 * of the runtime's Resources, and the tests look at both, since unloading treats them differently
 * by asset kind. Loading is tried directly and as a coroutine that needs frames to finish.
 */
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "framework/RuntimeAsset.h"
#include "platform/assets/resources/Resources.h"
#include "platform/object/Component.h"
#include "platform/object/SceneObject.h"

using namespace QRN::Common;

namespace {
class Host : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Tests.AssetHost")
};
class RuntimeAssetTest : public FrameworkTests::FixtureRuntimeTest {};
} // namespace

TEST(RuntimeAssetPathTest, TrimmedPaths) {
    // A leading "Assets/" goes first, then a leading "Resources/", then the last extension. The
    // order shows in "Resources/Assets/x.png", where "Assets/" comes to the front too late to be
    // removed. Folders deeper in the path stay, and "a.b.c" loses ".c" alone.
    const std::pair<const char*, const char*> cases[] = {
        {"Assets/Resources/UI/Icon.png", "UI/Icon"},
        {"Resources/a.b.c", "a.b"},
        {"Textures/Map", "Textures/Map"},
        {"Assets/Textures/Map.png", "Textures/Map"},
        {"Resources/Assets/x.png", "Assets/x"},
        {"My/Assets/Resources/x.png", "My/Assets/Resources/x"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(RuntimeAssetBase::GetTrimmedPath(in), out) << in;
}

TEST_F(RuntimeAssetTest, EmptyPathGivesNullWithoutAMessage) {
    RuntimeAsset<Platform::TextAsset> empty;
    EXPECT_FALSE(empty.HasPath());
    EXPECT_EQ(empty.Asset(), nullptr);
    EXPECT_TRUE(_log.Lines().empty());
}

TEST_F(RuntimeAssetTest, LoadsOnceAndCaches) {
    RuntimeAsset<Platform::TextAsset> note("Assets/Resources/Templates/Note.txt");
    // Constructing a reference loads nothing; the first call of Asset does.
    EXPECT_FALSE(note.IsLoaded());
    auto first = note.Asset();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text, "hello\n");
    EXPECT_TRUE(note.IsLoaded());
    // The same pointer has to come back, so an explicit Load after the first access does not load
    // again.
    EXPECT_EQ(note.Load(), first);
}

TEST_F(RuntimeAssetTest, MissingResourceIsLoggedOnEveryAttempt) {
    RuntimeAsset<Platform::TextAsset> missing("Assets/Resources/Nowhere/Gone.txt");
    EXPECT_EQ(missing.Asset(), nullptr);
    EXPECT_EQ(missing.Asset(), nullptr);
    // A failure is not remembered: both accesses tried again and logged one error each, naming the
    // trimmed path.
    ASSERT_EQ(_log.Errors().size(), 2u);
    EXPECT_EQ(_log.Errors()[0], "Unable to load resource at path: Nowhere/Gone");
    EXPECT_FALSE(missing.IsLoaded());
}

TEST_F(RuntimeAssetTest, UnloadReleasesAndTheNextAccessLoadsAgain) {
    RuntimeAsset<Platform::TextAsset> note("Templates/Note.txt");
    ASSERT_TRUE(note.Asset());
    EXPECT_TRUE(Rt().GetResources().IsCached("Templates/Note"));
    note.Unload();
    EXPECT_FALSE(note.IsLoaded());
    // Unloading a text asset drops it from the shared cache as well as from this reference.
    EXPECT_FALSE(Rt().GetResources().IsCached("Templates/Note"));
    EXPECT_TRUE(note.Asset());
    EXPECT_TRUE(note.IsLoaded());
}

TEST_F(RuntimeAssetTest, SceneObjectReferenceOnlyForgetsOnUnload) {
    RuntimeSceneObject crate("Assets/Resources/Templates/Crate.json");
    ASSERT_TRUE(crate.Asset());
    crate.Dispose();
    EXPECT_FALSE(crate.IsLoaded());
    // For a scene object the template stays in the shared cache; Dispose clears just the
    // reference.
    EXPECT_TRUE(Rt().GetResources().IsCached("Templates/Crate"));
}

TEST_F(RuntimeAssetTest, LoadAsyncFillsTheCacheSilently) {
    auto* host = Platform::SceneObject::Create("Host")->AddComponent<Host>();
    RuntimeAsset<Platform::TextAsset> note("Templates/Note.txt");
    auto loading = host->StartCoroutine(note.LoadAsync());
    // The load has not finished when StartCoroutine returns, so callers have to wait for the
    // coroutine before relying on the asset.
    EXPECT_FALSE(note.IsLoaded());
    EXPECT_TRUE(Rt().StepUntil([&] { return !loading.IsRunning(); }, 10));
    EXPECT_TRUE(note.IsLoaded());

    RuntimeAsset<Platform::TextAsset> missing("Nowhere/Gone.txt");
    auto failing = host->StartCoroutine(missing.LoadAsync());
    // A failed load must still end the coroutine, or whoever waits on it would wait forever.
    EXPECT_TRUE(Rt().StepUntil([&] { return !failing.IsRunning(); }, 10));
    EXPECT_FALSE(missing.IsLoaded());
    // A template asked for as text is another kind: nothing is cached.
    RuntimeAsset<Platform::TemplateAsset> wrongKind("Templates/Note.txt");
    auto wrong = host->StartCoroutine(wrongKind.LoadAsync());
    EXPECT_TRUE(Rt().StepUntil([&] { return !wrong.IsRunning(); }, 10));
    EXPECT_FALSE(wrongKind.IsLoaded());
}
