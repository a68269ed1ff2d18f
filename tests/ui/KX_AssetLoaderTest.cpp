/*
 * Runs the asset loader and the package manager beneath it against a local test server and an
 * installed copy of the same packages. A test first runs the initialize routine, which fetches a
 * manifest, and then starts background passes that download packages into the cache and release
 * them. Both classes keep static state, so the fixture resets it around each test. The checks
 * combine three views: requests the server saw, files in the cache, and the manager's reference
 * counts.
 */
#include <gtest/gtest.h>

#include "framework/AssetPackageManager.h"
#include "platform/assets/packages/PackageTestServer.h"
#include "platform/object/SceneObject.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Paths.h"
#include "platform/object/Reflection.h"
#include "ui/KX_AssetLoader.h"
#include "ui/UiTypes.h"

using QRN::Common::AssetPackageManager;
using QRN::KX::KX_AssetLoader;
using Platform::FileSystem;

namespace {

// Several names are near misses for the language "en": language/ben, language/en-gb and
// lenient/pack all contain those letters, but must not be listed for it.
const char* kLanguageSources = R"({"packages": [
    {"name": "localization/main", "assets": [{"file": "T.csv", "name": "Localization_en"}]},
    {"name": "localization/tasks", "assets": [{"file": "T.csv", "name": "Tasks_en"}]},
    {"name": "language/en", "assets": [{"file": "T.csv"}]},
    {"name": "language/de", "assets": [{"file": "T.csv"}]},
    {"name": "voice/de", "assets": [{"file": "T.csv"}]},
    {"name": "language/ben", "assets": [{"file": "T.csv"}]},
    {"name": "language/en-gb", "assets": [{"file": "T.csv"}]},
    {"name": "lenient/pack", "assets": [{"file": "T.csv"}]}]})";

class KX_AssetLoaderTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Static state would carry over from an earlier test in the same process, so both classes
        // are reset before anything is set up.
        AssetPackageManager::ResetState();
        KX_AssetLoader::ResetState();
        Platform::Paths::SetInstallPath(_install.Path());
        TestSupport::WritePackageSources(_sources.Path(), kLanguageSources);
        // The same sources are packed twice, into the install folder and under the served path, so
        // a test can tell which copy was used by looking at the server's requests.
        TestSupport::PackInto(_sources.Path(), _install.Path());
        TestSupport::PackInto(_sources.Path(), _served.Path() / "qrn-asset-bundles/kestrix");
        ASSERT_TRUE(_server.Start(_served.Path()));
        // The loader adds AssetBundles, the version and the platform folder to this address, which
        // is why it ends in a slash.
        KX_AssetLoader::SetAssetPackagesURL(_server.Url() + "/qrn-asset-bundles/kestrix/");
        Platform::SceneObject* boot = Platform::SceneObject::Create("Boot");
        _loader = boot->AddComponent<KX_AssetLoader>();
    }
    void TearDown() override {
        AssetPackageManager::ResetState();
        KX_AssetLoader::ResetState();
        _server.Stop();
        // The install path points into a temporary folder that goes away with the fixture, so the
        // usual one is put back while the runtime still exists.
        Platform::Paths::SetInstallPath(Platform::Paths::AssetsRoot() / "StreamingAssets");
        RuntimeTest::TearDown();
    }

    // Steps frames until the condition holds. The frame limit turns a download that never finishes
    // into a failed check instead of a hang.
    bool Until(const std::function<bool()>& condition, int frames = 3000) { return TestSupport::StepWithNetwork(Rt(), condition, frames); }

    // True means that the routine ended, not that a manifest arrived: with the server stopped it
    // still returns true while the manager stays uninitialized.
    bool InitializeLoader(bool useLocalManifest) {
        Platform::RoutineHandle h = _loader->StartCoroutine(_loader->CoroutineInitialize(useLocalManifest, "1.0.0"));
        return Until([&] { return !h.IsRunning(); });
    }
    // Waits for the manager as well as the loader, because a cancelled pass can leave a download
    // running in the manager after the loader has moved on.
    bool PassEnds() { return Until([] { return !KX_AssetLoader::IsBackgroundDownloading() && !AssetPackageManager::IsBusy(); }); }

    bool Cached(const std::string& name) const {
        // Cache files are found by the package's hash, which comes from the manifest; without a
        // manifest the answer is false.
        auto& manifest = AssetPackageManager::AssetPackageManifestObject();
        return manifest && FileSystem::Exists(Platform::Downloads::CacheFile(manifest->GetAssetPackageHash(name)));
    }

    TestSupport::TempDir _install, _served, _sources;
    TestSupport::PackageTestServer _server;
    KX_AssetLoader* _loader = nullptr;
};

} // namespace

TEST_F(KX_AssetLoaderTest, RequestsBeforeInitializationAreRefused) {
    EXPECT_FALSE(KX_AssetLoader::IsInitialized());
    EXPECT_FALSE(KX_AssetLoader::StartBackgroundDownloading(std::vector<std::string>{"language/en"}, true));
    // No value means the manifest is not there yet. That differs from the empty list an
    // initialized loader gives for a language without packages.
    EXPECT_FALSE(KX_AssetLoader::GetAllLocalizationAssetPackageNames());
    EXPECT_FALSE(KX_AssetLoader::GetAllLanguageSpecificAssetPackageNames("en"));
    EXPECT_TRUE(_log.Lines().empty());
}

TEST_F(KX_AssetLoaderTest, InitializesFromTheServerAndKeepsItsObject) {
    ASSERT_TRUE(InitializeLoader(false));
    EXPECT_TRUE(KX_AssetLoader::IsInitialized());
    Step();
    EXPECT_TRUE(AssetPackageManager::IsInitialized());
    EXPECT_TRUE(_loader->Object().DontDestroyOnLoad());
    EXPECT_EQ(AssetPackageManager::BaseDownloadingURL(), _server.Url() + "/qrn-asset-bundles/kestrix/AssetBundles/1.0.0/Linux/");
    // The match stops at "nocache=", leaving the value after it open.
    EXPECT_EQ(_server.CountRequests("/qrn-asset-bundles/kestrix/AssetBundles/1.0.0/Linux/Linux?nocache="), 1);
}

TEST_F(KX_AssetLoaderTest, DefaultSourceIsTheInstalledCopy) {
    KX_AssetLoader::SetAssetPackagesURL("");
    EXPECT_EQ(KX_AssetLoader::AssetPackagesURL(), AssetPackageManager::GetBuiltInAssetsPath(true));
    ASSERT_TRUE(InitializeLoader(false));
    Step();
    EXPECT_TRUE(AssetPackageManager::IsInitialized());
    // The server is running and could have answered, so the absence of requests shows that the
    // manifest came from the installed copy.
    EXPECT_TRUE(_server.Requests().empty());
}

TEST_F(KX_AssetLoaderTest, NameListsFollowTheManifest) {
    ASSERT_TRUE(InitializeLoader(false));
    Step();
    using Names = std::vector<std::string>;
    EXPECT_EQ(KX_AssetLoader::GetAllLocalizationAssetPackageNames(), (Names{"localization/main", "localization/tasks"}));
    // The language code is matched without regard to case, and against the whole last part of the
    // name, so "en" finds language/en but not language/en-gb.
    EXPECT_EQ(KX_AssetLoader::GetAllLanguageSpecificAssetPackageNames("DE"), (Names{"language/de", "voice/de"}));
    EXPECT_EQ(KX_AssetLoader::GetAllLanguageSpecificAssetPackageNames("de"), (Names{"language/de", "voice/de"}));
    EXPECT_EQ(KX_AssetLoader::GetAllLanguageSpecificAssetPackageNames("en"), (Names{"language/en"}));
    EXPECT_EQ(KX_AssetLoader::GetAllAssetPackageNames("en"), (Names{"language/en"}));
    EXPECT_EQ(KX_AssetLoader::GetAllLanguageSpecificAssetPackageNames("fr"), Names{});
}

TEST_F(KX_AssetLoaderTest, PassCachesEachPackageAndReleasesIt) {
    ASSERT_TRUE(InitializeLoader(false));
    Step();
    // English comes from the server like any other language.
    ASSERT_TRUE(KX_AssetLoader::StartBackgroundDownloading(KX_AssetLoader::GetAllLanguageSpecificAssetPackageNames("en"), true));
    EXPECT_TRUE(KX_AssetLoader::IsBackgroundDownloading());
    ASSERT_TRUE(PassEnds());
    EXPECT_EQ(_server.CountRequests("/Linux/language/en"), 1);
    EXPECT_TRUE(Cached("language/en"));
    // The pass gives back the reference it took: the package stays in the cache on disk but is no
    // longer held loaded.
    EXPECT_EQ(AssetPackageManager::ReferenceCount("language/en"), 0);
}

TEST_F(KX_AssetLoaderTest, ASecondRequestCancelsTheRestOfTheFirstPass) {
    ASSERT_TRUE(InitializeLoader(false));
    Step();
    ASSERT_TRUE(KX_AssetLoader::StartBackgroundDownloading(std::vector<std::string>{"language/de", "voice/de", "language/ben"}, false));
    // No frame runs between the two calls, so the first pass has got no further than its first
    // package. The two after it must not be requested at all.
    ASSERT_TRUE(KX_AssetLoader::StartBackgroundDownloading(std::vector<std::string>{"localization/tasks"}, false));
    ASSERT_TRUE(PassEnds());
    EXPECT_EQ(_server.CountRequests("/Linux/language/de"), 1); // under way when cancelled: left to the manager
    EXPECT_EQ(_server.CountRequests("/Linux/voice/de"), 0);
    EXPECT_EQ(_server.CountRequests("/Linux/language/ben"), 0);
    EXPECT_EQ(_server.CountRequests("/Linux/localization/tasks"), 1);
    EXPECT_TRUE(Cached("localization/tasks"));
    EXPECT_EQ(AssetPackageManager::ReferenceCount("localization/tasks"), 0);
}

TEST_F(KX_AssetLoaderTest, APackageAlreadyLoadedIsSkippedAndStaysLoaded) {
    ASSERT_TRUE(InitializeLoader(false));
    Step();
    // This load takes a reference of its own. The pass must neither download the package again nor
    // release that reference, so the count stays at 1 and the server sees one request.
    auto op = AssetPackageManager::LoadAssetAsync<Platform::TextAsset>("localization/main", "Localization_en");
    ASSERT_TRUE(Until([&] { return op->IsDone(); }));
    ASSERT_TRUE(KX_AssetLoader::StartBackgroundDownloading(std::vector<std::string>{"localization/main", ""}, false));
    ASSERT_TRUE(PassEnds());
    EXPECT_EQ(AssetPackageManager::ReferenceCount("localization/main"), 1);
    EXPECT_EQ(_server.CountRequests("/Linux/localization/main"), 1);
}

// Downloads of packages wait on the server until Release().
class KX_AssetLoaderSlowServerTest : public KX_AssetLoaderTest {
protected:
    void SetUp() override {
        KX_AssetLoaderTest::SetUp();
        // Initialization has to come before the address is changed: it fetches the manifest and
        // sets the base address itself, which would overwrite the held one. Package downloads
        // alone are then held back.
        ASSERT_TRUE(InitializeLoader(false));
        Step();
        AssetPackageManager::SetBaseDownloadingURL(_server.Url() + "/hold/qrn-asset-bundles/kestrix/AssetBundles/1.0.0/Linux/");
    }
    // The file's presence in the served folder is the signal that lets held downloads go on.
    void Release() { FileSystem::WriteText(_served.Path() / "release", ""); }
    std::shared_ptr<QRN::Common::AssetPackageLoadAssetOperation> LoadTable() {
        return AssetPackageManager::LoadAssetAsync<Platform::TextAsset>("localization/main", "Localization_en");
    }
    void StartPass() { ASSERT_TRUE(KX_AssetLoader::StartBackgroundDownloading(std::vector<std::string>{"localization/main"}, false)); }
};

// The pass asks first and the table load joins its download. The pass may release the package,
// bringing the count to 0, but not before the waiting read has its asset.
TEST_F(KX_AssetLoaderSlowServerTest, ATableLoadThatJoinsThePassGetsItsTable) {
    StartPass();
    Step(3);
    // Makes sure the download is still under way, so that the load below joins it instead of
    // starting from a finished package.
    ASSERT_TRUE(AssetPackageManager::IsLoadingAssetPackage("localization/main"));
    auto table = LoadTable();
    Release();
    ASSERT_TRUE(Until([&] { return table->IsDone(); }));
    ASSERT_TRUE(table->GetAsset<Platform::TextAsset>()) << "the pass released the package under the pending read";
    EXPECT_EQ(table->GetAsset<Platform::TextAsset>()->text, "KEY,English\nK,v\n");
    ASSERT_TRUE(PassEnds());
    EXPECT_EQ(AssetPackageManager::ReferenceCount("localization/main"), 0);
}

// The reverse order: the table load owns the reference and the pass merely joins. Were the pass to
// release at its end, the count would fall to 0 while the table's owner still counts on it.
TEST_F(KX_AssetLoaderSlowServerTest, APassThatJoinsATableLoadGivesBackNothing) {
    auto table = LoadTable();
    // Gives the table's download time to get under way before the pass starts, so the pass finds
    // it running.
    Step(3);
    StartPass();
    Step(3);
    Release();
    ASSERT_TRUE(Until([&] { return table->IsDone() && !KX_AssetLoader::IsBackgroundDownloading(); }));
    EXPECT_TRUE(table->GetAsset<Platform::TextAsset>());
    // The table load's reference is still its own to give back.
    EXPECT_EQ(AssetPackageManager::ReferenceCount("localization/main"), 1);
    AssetPackageManager::UnloadAssetPackage("localization/main");
    EXPECT_EQ(AssetPackageManager::ReferenceCount("localization/main"), 0);
    // A single request shows that both users shared one download.
    EXPECT_EQ(_server.CountRequests("/Linux/localization/main"), 1);
}

TEST_F(KX_AssetLoaderTest, RefusedPackagesAreLoggedAndThePassGoesOn) {
    ASSERT_TRUE(InitializeLoader(false));
    Step();
    // Drops earlier lines, so the one error counted below belongs to the refused name.
    _log.Clear();
    ASSERT_TRUE(KX_AssetLoader::StartBackgroundDownloading(std::vector<std::string>{"../escape", "language/de"}, false));
    ASSERT_TRUE(PassEnds());
    EXPECT_EQ(_log.Errors().size(), 1u);
    EXPECT_TRUE(Cached("language/de"));
    // A missing list is accepted but starts nothing: the call returns true and no pass is running
    // afterwards.
    EXPECT_TRUE(KX_AssetLoader::StartBackgroundDownloading(std::nullopt, false));
    EXPECT_FALSE(KX_AssetLoader::IsBackgroundDownloading());
}

TEST_F(KX_AssetLoaderTest, ServerUnreachableFallsBackToTheInstalledCopy) {
    _server.Stop();
    ASSERT_TRUE(InitializeLoader(false));
    EXPECT_TRUE(KX_AssetLoader::IsInitialized()); // whether or not a manifest came
    // A few more frames give a late manifest the chance to appear, so the checks below do not pass
    // merely by looking too early.
    Step(5);
    EXPECT_FALSE(AssetPackageManager::IsInitialized());
    EXPECT_FALSE(FileSystem::Exists(AssetPackageManager::SavedManifestPath()));

    // The same loader is initialized again, this time from the installed copy. Packages taken from
    // there still go through the cache, as the checks at the end show.
    ASSERT_TRUE(InitializeLoader(true));
    Step();
    ASSERT_TRUE(AssetPackageManager::IsInitialized());
    EXPECT_EQ(AssetPackageManager::BaseDownloadingURL(), AssetPackageManager::GetBuiltInAssetsPath(true) + "/AssetBundles/1.0.0/Linux/");
    ASSERT_TRUE(KX_AssetLoader::StartBackgroundDownloading(KX_AssetLoader::GetAllLocalizationAssetPackageNames(), false));
    ASSERT_TRUE(PassEnds());
    EXPECT_TRUE(Cached("localization/main"));
    EXPECT_TRUE(Cached("localization/tasks"));
    EXPECT_FALSE(AssetPackageManager::IsBusy());
}

TEST_F(KX_AssetLoaderTest, TheLoaderIsCreatedByItsTypeName) {
    QRN::KX::RegisterUiTypes();
    // The second call is deliberate: registering twice must leave the type findable and creatable
    // by name.
    QRN::KX::RegisterUiTypes();
    const auto* info = Platform::TypeRegistry::Instance().Find("QRN.KX.KX_AssetLoader");
    ASSERT_TRUE(info);
    auto created = info->CreateAs<Platform::Component>();
    EXPECT_TRUE(dynamic_cast<KX_AssetLoader*>(created.get()));
}
