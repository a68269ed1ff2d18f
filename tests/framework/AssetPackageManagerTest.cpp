/*
 * Drives the static asset package manager end to end against a local test server and a temporary
 * install folder. A test first packs sources and starts the server, then fetches the manifest,
 * then loads packages, stepping frames until each operation finishes. Most failure cases change
 * the served files on disk after or before the manifest is read, so that a particular check has to
 * catch them. A second program run is imitated by resetting the manager and restarting the runtime
 * while the data folder stays, which is how the download cache and the saved manifest are tested.
 * The later tests follow reference counts through shared dependencies, where every holder must
 * give back exactly its own share.
 */
#include <gtest/gtest.h>

#include "framework/AssetPackageManager.h"
#include "platform/assets/packages/ContentHash.h"
#include "platform/assets/packages/PackageTestServer.h"
#include "platform/assets/packages/PackageWriter.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Paths.h"

using namespace QRN::Common;
using Platform::FileSystem;
using Platform::TextAsset;

namespace {

// Packages: the bundled sources, plus "dep/*" packages to try dependencies and variants.
const char* kDependencySources = R"({"packages": [
    {"name": "dep/base", "assets": [{"file": "T.csv", "name": "Base"}]},
    {"name": "dep/other", "assets": [{"file": "T.csv", "name": "Other"}]},
    {"name": "dep/top", "dependencies": ["dep/base"], "assets": [{"file": "T.csv", "name": "Top"}]},
    {"name": "dep/second", "dependencies": ["dep/base"], "assets": [{"file": "T.csv", "name": "Second"}]},
    {"name": "dep/needsother", "dependencies": ["dep/other"], "assets": [{"file": "T.csv", "name": "Needs"}]},
    {"name": "tex.hd", "assets": [{"file": "T.csv"}]},
    {"name": "tex.sd", "assets": [{"file": "T.csv"}]}]})";

// The manager is used through static calls, so its state would carry over from one test to the
// next. The fixture therefore resets it on both sides of each test.
class AssetPackageManagerTest : public TestSupport::RuntimeTest {
protected:
    // The install path is pointed at a temporary folder and the bundled sources are packed into
    // it, so tests that start from InstallBase need no server and read freshly packed bundles.
    void SetUp() override {
        RuntimeTest::SetUp();
        AssetPackageManager::ResetState();
        Platform::Paths::SetInstallPath(_install.Path());
        TestSupport::PackInto(TestSupport::SourceDir() / "assets/Packages", _install.Path());
    }
    // The install path is shared by the whole process and the temporary folder belongs to this
    // fixture, so the path goes back to StreamingAssets before the base class finishes.
    void TearDown() override {
        AssetPackageManager::ResetState();
        _server.Stop();
        Platform::Paths::SetInstallPath(Platform::Paths::AssetsRoot() / "StreamingAssets");
        RuntimeTest::TearDown();
    }

    // Where the served packages lie on disk. Tests overwrite files here to change what the server
    // sends. The manifest sits in this folder under the folder's own name, which gives addresses
    // ending in Linux/Linux.
    std::filesystem::path ServedFolder() const { return _served.Path() / "kestrix/AssetBundles/1.0.0/Linux"; }
    // Without an argument the bundled sources are packed; otherwise the given JSON is written to a
    // folder of its own and packed instead. Call it before ServerBase or
    // InitializeFrom(ServerBase()). It returns void because ASSERT_TRUE can only be used in such
    // functions.
    void Serve(const std::string& sources = {}) {
        std::filesystem::path dir = TestSupport::SourceDir() / "assets/Packages";
        if (!sources.empty()) {
            dir = _sources.Path();
            TestSupport::WritePackageSources(dir, sources);
        }
        // Packages go one level below the server's root, so addresses carry /kestrix/ and the root
        // itself stays free for control files such as the one that releases a held download.
        TestSupport::PackInto(dir, _served.Path() / "kestrix");
        ASSERT_TRUE(_server.Start(_served.Path()));
    }
    // Stops short of the platform folder, because the manager appends "Linux/" itself. Tests that
    // stop the server take a copy of this address first.
    std::string ServerBase() const { return _server.Url() + "/kestrix/AssetBundles/1.0.0/"; }
    // Same layout as ServerBase but inside the install folder, so InitializeFrom accepts either
    // one.
    std::string InstallBase() const { return AssetPackageManager::GetBuiltInAssetsPath(true) + "/AssetBundles/1.0.0/"; }

    // Steps frames until the condition holds and gives up at the frame limit, so that an operation
    // that never ends becomes a failed assertion instead of a hang.
    bool Until(const std::function<bool()>& condition, int frames = 3000) { return TestSupport::StepWithNetwork(Rt(), condition, frames); }

    // Waiting ends on success or on an error, and the last check tells the two apart. A start that
    // fails therefore returns false early instead of using up all the frames.
    bool InitializeFrom(const std::string& base) {
        AssetPackageManager::SetSourceAssetPackageURL(base);
        auto op = AssetPackageManager::Initialize();
        // The manifest is installed by the manager's step after its read finished.
        return op && Until([&] { return AssetPackageManager::IsInitialized() || op->HasError(); }) && AssetPackageManager::IsInitialized();
    }

    // Null can mean a refused request, a time-out, a failed package or an asset that is not there;
    // tests that must tell these apart ask the operation or GetLoadedAssetPackage. A load of a
    // package that has already arrived adds a reference, so tests must balance it with
    // UnloadAssetPackage when they check counts.
    std::shared_ptr<TextAsset> LoadText(const std::string& package, const std::string& asset) {
        auto op = AssetPackageManager::LoadAssetAsync<TextAsset>(package, asset);
        if (!op || !Until([&] { return op->IsDone(); })) return nullptr;
        return op->GetAsset<TextAsset>();
    }

    TestSupport::TempDir _install, _served, _sources;
    TestSupport::PackageTestServer _server;
};

} // namespace

TEST_F(AssetPackageManagerTest, ManifestAndPackagesLoadFromTheServer) {
    Serve();
    ASSERT_TRUE(InitializeFrom(ServerBase()));
    auto names = AssetPackageManager::GetAllAssetPackageNames();
    ASSERT_TRUE(names);
    EXPECT_EQ(names->front(), "localization/main");
    // The manifest is asked for with a nocache query, which also makes its requests easy to count
    // apart from those for packages.
    EXPECT_EQ(_server.CountRequests("/Linux/Linux?nocache="), 1);

    // The raw manifest is kept for offline starts.
    EXPECT_EQ(FileSystem::ReadBytes(AssetPackageManager::SavedManifestPath()), FileSystem::ReadBytes(ServedFolder() / "Linux"));

    auto table = LoadText("localization/main", "Localization_en");
    ASSERT_TRUE(table);
    EXPECT_NE(table->text.find("UI_PLAY,Play"), std::string::npos);
    EXPECT_EQ(AssetPackageManager::ReferenceCount("localization/main"), 1);
    EXPECT_FALSE(AssetPackageManager::IsBusy());

    // Missing assets and assets of another type come back empty, without an error.
    _log.Clear();
    EXPECT_FALSE(LoadText("localization/main", "Localization_xx"));
    // LoadText would return null after a time-out as well, so the operation is kept here to show
    // that it finished and only the asset is absent.
    auto record = AssetPackageManager::LoadAssetAsync<Platform::TextAsset>("localization/languagesupport", "CAM_1_SUPPORT");
    ASSERT_TRUE(Until([&] { return record->IsDone(); }));
    EXPECT_FALSE(record->GetAsset<TextAsset>());
    EXPECT_TRUE(_log.Errors().empty());

    // Two LoadText calls asked for this package, the one for the missing asset included, so it is
    // released twice before the count is expected to be 0.
    AssetPackageManager::UnloadAssetPackage("localization/main");
    AssetPackageManager::UnloadAssetPackage("localization/main");
    EXPECT_EQ(AssetPackageManager::ReferenceCount("localization/main"), 0);
    // The asset taken before the release stays usable.
    EXPECT_NE(table->text.find("UI_PLAY,Play"), std::string::npos);
}

// The package is found on disk in the second run, while the manifest is fetched on every start.
// Two starts therefore give two manifest requests but one package request.
TEST_F(AssetPackageManagerTest, ASecondLoadOfACachedPackageMakesNoRequest) {
    Serve();
    ASSERT_TRUE(InitializeFrom(ServerBase()));
    ASSERT_TRUE(LoadText("localization/tasks", "Tasks_en"));
    // Released before the restart, so the second load cannot depend on a reference left from the
    // first run.
    AssetPackageManager::UnloadAssetPackage("localization/tasks");

    // A new run on the same data folder.
    AssetPackageManager::ResetState();
    Restart();
    ASSERT_TRUE(InitializeFrom(ServerBase()));
    auto table = LoadText("localization/tasks", "Tasks_en");
    ASSERT_TRUE(table);
    EXPECT_EQ(_server.CountRequests("/Linux/localization/tasks"), 1);
    EXPECT_EQ(_server.CountRequests("/Linux/Linux?nocache="), 2);
}

// The file's modification time serves as the evidence: a rewrite with equal bytes would not show
// in the content.
TEST_F(AssetPackageManagerTest, TheSavedManifestIsWrittenOnlyWhenItChanged) {
    Serve();
    ASSERT_TRUE(InitializeFrom(ServerBase()));
    const std::filesystem::path saved = AssetPackageManager::SavedManifestPath();
    const auto served = FileSystem::ReadBytes(ServedFolder() / "Linux");
    ASSERT_EQ(FileSystem::ReadBytes(saved), served);
    // Moving the time back a full day makes any rewrite stand out, even on a file system with
    // coarse time stamps.
    const auto longAgo = std::filesystem::last_write_time(saved) - std::chrono::hours(24);
    std::filesystem::last_write_time(saved, longAgo);

    // The next start fetches the same manifest: the file is not touched.
    AssetPackageManager::ResetState();
    Restart();
    ASSERT_TRUE(InitializeFrom(ServerBase()));
    EXPECT_EQ(std::filesystem::last_write_time(saved), longAgo);

    // Another manifest replaces the copy.
    FileSystem::WriteText(saved, "an older manifest");
    AssetPackageManager::ResetState();
    Restart();
    ASSERT_TRUE(InitializeFrom(ServerBase()));
    EXPECT_EQ(FileSystem::ReadBytes(saved), served);
}

// Once the manifest request fails, the saved copy is loaded through the normal frame steps. The
// test pins down that order: error recorded, one frame still waiting, ready on the second.
TEST_F(AssetPackageManagerTest, ServerStoppedWithASavedCopyInitializesTwoFramesAfterTheFailure) {
    Serve();
    ASSERT_TRUE(InitializeFrom(ServerBase()));
    // Puts localization/main into the cache. localization/tasks is left out on purpose and serves
    // as the counterexample below.
    ASSERT_TRUE(LoadText("localization/main", "Localization_en"));
    const std::string base = ServerBase();
    _server.Stop();

    AssetPackageManager::ResetState();
    Restart();
    AssetPackageManager::SetSourceAssetPackageURL(base);
    auto op = AssetPackageManager::Initialize();
    // Waits for the error and not for IsInitialized, so that the test stands at the frame of the
    // failure and can count the two steps after it.
    ASSERT_TRUE(Until([] { return AssetPackageManager::DownloadingErrors().contains("Linux"); }));
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(_log.Contains("[AssetPackageManager] Failed downloading bundle Linux from " + base + "Linux/Linux?nocache="));
    EXPECT_TRUE(AssetPackageManager::IsLoadingOfflineAssetPackageManifest());
    EXPECT_FALSE(AssetPackageManager::IsInitialized());
    Step();
    EXPECT_FALSE(AssetPackageManager::IsInitialized());
    Step();
    EXPECT_TRUE(AssetPackageManager::IsInitialized());
    EXPECT_FALSE(AssetPackageManager::IsLoadingOfflineAssetPackageManifest());
    EXPECT_FALSE(AssetPackageManager::IsLoadingAsset());

    // Packages still come from the server address, served from the cache by their hash.
    EXPECT_EQ(AssetPackageManager::BaseDownloadingURL(), base + "Linux/");
    // Both packages are in the manifest, but only the one downloaded earlier can be had without
    // the server.
    EXPECT_TRUE(AssetPackageManager::GetAssetPackageFromCache("localization/main"));
    EXPECT_FALSE(AssetPackageManager::GetAssetPackageFromCache("localization/tasks"));
    EXPECT_TRUE(LoadText("localization/main", "Localization_en"));
}

// A broken copy must neither leave the manager waiting for an offline manifest nor stay on disk,
// where the next start would meet it again.
TEST_F(AssetPackageManagerTest, UnreadableSavedCopyIsDroppedSoStartUpCanFallBack) {
    FileSystem::WriteText(AssetPackageManager::SavedManifestPath(), "not a package");
    Serve();
    const std::string base = ServerBase();
    // Starting and then stopping the server gives a well-formed local address where nothing
    // answers, so the manifest request fails and the manager turns to the saved copy.
    _server.Stop();
    AssetPackageManager::SetSourceAssetPackageURL(base);
    AssetPackageManager::Initialize();
    ASSERT_TRUE(Until([] { return AssetPackageManager::DownloadingErrors().contains("Linux"); }));
    EXPECT_FALSE(AssetPackageManager::IsLoadingOfflineAssetPackageManifest());
    EXPECT_FALSE(AssetPackageManager::IsBusy());
    EXPECT_FALSE(FileSystem::Exists(AssetPackageManager::SavedManifestPath()));
    EXPECT_TRUE(_log.Contains("The saved manifest copy"));

    // The fallback to the installed copy then works.
    ASSERT_TRUE(InitializeFrom(InstallBase()));
    EXPECT_TRUE(LoadText("localization/main", "Localization_en"));
}

TEST_F(AssetPackageManagerTest, ManifestFromTheInstalledFolderHasNoNocacheQuery) {
    // No manifest at that version: the error names the address tried.
    AssetPackageManager::SetSourceAssetPackageURL(AssetPackageManager::GetBuiltInAssetsPath(true) + "/AssetBundles/9.9.9/");
    AssetPackageManager::Initialize();
    // Ten frames are enough because the address is a local folder and no network is involved.
    ASSERT_TRUE(Until([] { return AssetPackageManager::DownloadingErrors().contains("Linux"); }, 10));
    const std::string& error = AssetPackageManager::DownloadingErrors().at("Linux");
    // The colon directly after Linux/Linux matters: it shows that the address ends there, with no
    // query behind it.
    EXPECT_NE(error.find("AssetBundles/9.9.9/Linux/Linux:"), std::string::npos) << error;
    EXPECT_EQ(error.find("nocache"), std::string::npos) << error;

    // The error text is checked before this call, since a successful start is expected to leave
    // the error map empty.
    ASSERT_TRUE(InitializeFrom(InstallBase()));
    EXPECT_TRUE(AssetPackageManager::DownloadingErrors().empty());
}

TEST_F(AssetPackageManagerTest, TamperedPackageIsRefusedAndNotCached) {
    Serve();
    ASSERT_TRUE(InitializeFrom(ServerBase()));
    // The change is made after the manifest was read, so the manager still expects the hash of the
    // original bytes.
    auto bytes = *FileSystem::ReadBytes(ServedFolder() / "localization/main");
    // XOR with a non-zero value always changes the byte, for example 0x41 becomes 0x60. The length
    // stays the same, so only the hash can give the change away, not a short download.
    bytes[bytes.size() / 3] ^= 0x21;
    FileSystem::WriteBytes(ServedFolder() / "localization/main", bytes);

    _log.Clear();
    EXPECT_FALSE(LoadText("localization/main", "Localization_en"));
    std::string error;
    EXPECT_FALSE(AssetPackageManager::GetLoadedAssetPackage("localization/main", error));
    EXPECT_NE(error.find("Failed downloading bundle localization/main from " + ServerBase() + "Linux/localization/main: content hash mismatch"),
              std::string::npos)
        << error;
    // Neither name may exist in the cache: under the expected hash the bad data would be served on
    // later loads, and under its own hash it would be a useless leftover.
    EXPECT_FALSE(FileSystem::Exists(Platform::Downloads::CacheFile(AssetPackageManager::AssetPackageManifestObject()->GetAssetPackageHash("localization/main"))));
    EXPECT_FALSE(FileSystem::Exists(Platform::Downloads::CacheFile(Platform::Sha256Hex(bytes))));
    // Logged by the manager with its prefix, and once more by the waiting operation.
    EXPECT_EQ(_log.Errors().size(), 2u);
}

// LoadAssetPackage reports a bad name through its error string, while LoadAssetAsync still returns
// an operation that then ends with an error. Callers of the second form must check HasError, not
// just for null.
TEST_F(AssetPackageManagerTest, BadPackageNamesAreRefusedBeforeAnyRequest) {
    Serve();
    ASSERT_TRUE(InitializeFrom(ServerBase()));
    std::string error;
    EXPECT_FALSE(AssetPackageManager::LoadAssetPackage("../main", false, error));
    EXPECT_NE(error.find("'..'"), std::string::npos) << error;
    // Three different faults: a parent step in the middle, a leading slash and capital letters.
    for (const char* name : {"localization/../main", "/localization/main", "Localization/Main"}) {
        auto op = AssetPackageManager::LoadAssetAsync<TextAsset>(name, "Localization_en");
        ASSERT_TRUE(op);
        // The short limit of five frames fits a refusal that needs no download.
        ASSERT_TRUE(Until([&] { return op->IsDone(); }, 5)) << name;
        EXPECT_FALSE(op->GetAsset<TextAsset>());
        EXPECT_TRUE(op->HasError()) << name;
    }
    EXPECT_EQ(_server.Requests().size(), 1u); // the manifest only
}

TEST_F(AssetPackageManagerTest, TruncatedDownloadIsAnError) {
    Serve();
    ASSERT_TRUE(InitializeFrom(ServerBase()));
    // Replacing the base address after the start affects package downloads only; the manifest is
    // already in place. The server cuts off replies under the /truncated/ prefix.
    AssetPackageManager::SetBaseDownloadingURL(_server.Url() + "/truncated/kestrix/AssetBundles/1.0.0/Linux/");
    EXPECT_FALSE(LoadText("localization/main", "Localization_en"));
    std::string error;
    EXPECT_FALSE(AssetPackageManager::GetLoadedAssetPackage("localization/main", error));
    EXPECT_NE(error.find("Failed downloading bundle localization/main"), std::string::npos) << error;
    EXPECT_EQ(_server.CountRequests("/truncated/"), 1);
    EXPECT_FALSE(AssetPackageManager::GetAssetPackageFromCache("localization/main"));

    // The error stays until the next Initialize: no new download is started meanwhile.
    EXPECT_FALSE(LoadText("localization/main", "Localization_en"));
    // Still 1, so the second load was answered from the stored error.
    EXPECT_EQ(_server.CountRequests("/truncated/"), 1);
}

TEST_F(AssetPackageManagerTest, DataThatIsNoPackageIsReported) {
    Serve();
    // Replaced before the start, so the manifest request itself succeeds and the failure comes
    // from reading the data. The error is filed under Linux, the manifest's own bundle name.
    FileSystem::WriteText(ServedFolder() / "Linux", "garbage");
    AssetPackageManager::SetSourceAssetPackageURL(ServerBase());
    AssetPackageManager::Initialize();
    ASSERT_TRUE(Until([] { return AssetPackageManager::DownloadingErrors().contains("Linux"); }));
    EXPECT_EQ(AssetPackageManager::DownloadingErrors().at("Linux"), "Linux is not a valid asset package.");
    EXPECT_FALSE(AssetPackageManager::IsInitialized());
}

// A matching hash only proves that the bytes are those the manifest announced. This test gets past
// that check to reach the one on the package format.
TEST_F(AssetPackageManagerTest, APackageMatchingItsHashButNoPackageIsReported) {
    Serve();
    const std::string junk = "not a package";
    // Hashing the junk itself makes the download count as intact.
    const std::string hash = Platform::Sha256Hex(std::vector<uint8_t>(junk.begin(), junk.end()));
    FileSystem::WriteText(ServedFolder() / "junk", junk);
    Platform::AssetPackageManifest manifest;
    manifest.Add({"junk", hash, {}});
    // This manifest replaces the packed one and lists nothing but junk, without dependencies, so
    // no other package can be the source of an error.
    FileSystem::WriteBytes(ServedFolder() / "Linux", *Platform::PackageWriter::BuildManifest("Linux", manifest));
    ASSERT_TRUE(InitializeFrom(ServerBase()));

    _log.Clear();
    EXPECT_FALSE(LoadText("junk", "T"));
    std::string error;
    EXPECT_FALSE(AssetPackageManager::GetLoadedAssetPackage("junk", error));
    EXPECT_EQ(error, "junk is not a valid asset package.");
    EXPECT_TRUE(_log.Contains("[AssetPackageManager] junk is not a valid asset package."));
    // The data passed the hash check, yet it must not remain in the cache once it proves
    // unreadable.
    EXPECT_FALSE(FileSystem::Exists(Platform::Downloads::CacheFile(hash)));
}

// The two entry points differ: LoadAssetPackage hands the reason back and logs nothing, while
// LoadAssetAsync logs it and returns null. The empty log is therefore checked before the second
// call.
TEST_F(AssetPackageManagerTest, RequestsBeforeAManifestAreRefused) {
    _log.Clear();
    std::string error;
    EXPECT_FALSE(AssetPackageManager::LoadAssetPackage("localization/main", false, error));
    EXPECT_EQ(error, "AssetPackageManager has not been initialized");
    EXPECT_TRUE(_log.Errors().empty());
    EXPECT_FALSE(AssetPackageManager::LoadAssetAsync<TextAsset>("localization/main", "Localization_en"));
    EXPECT_TRUE(_log.Contains("[AssetPackageManager] AssetPackageManager is not initialized"));
    EXPECT_FALSE(AssetPackageManager::GetAllAssetPackageNames());
}

TEST_F(AssetPackageManagerTest, TwoLoadsDuringOneDownloadStartOneDownload) {
    Serve();
    ASSERT_TRUE(InitializeFrom(ServerBase()));
    auto a = AssetPackageManager::LoadAssetAsync<TextAsset>("localization/main", "Localization_en");
    auto b = AssetPackageManager::LoadAssetAsync<TextAsset>("localization/main", "Localization_de");
    ASSERT_TRUE(Until([&] { return a->IsDone() && b->IsDone(); }));
    EXPECT_TRUE(a->GetAsset<TextAsset>());
    EXPECT_TRUE(b->GetAsset<TextAsset>());
    EXPECT_EQ(_server.CountRequests("/Linux/localization/main"), 1);
    // The count is 1 and not 2, because the second request joined a download in progress. Loading
    // a package again after it has arrived does raise the count, as the dep/top case below shows.
    EXPECT_EQ(AssetPackageManager::ReferenceCount("localization/main"), 1);
}

// A release without a matching load is ignored silently, even for a name that a load would refuse,
// and other packages keep their counts.
TEST_F(AssetPackageManagerTest, UnloadingAPackageNeverLoadedChangesNothing) {
    Serve();
    ASSERT_TRUE(InitializeFrom(ServerBase()));
    ASSERT_TRUE(LoadText("localization/main", "Localization_en"));
    _log.Clear();
    AssetPackageManager::UnloadAssetPackage("localization/tasks");
    AssetPackageManager::UnloadAssetPackage("../nothing");
    EXPECT_EQ(AssetPackageManager::ReferenceCount("localization/main"), 1);
    EXPECT_TRUE(_log.Lines().empty());
}

// A dependency is counted once for each package that holds it, not once for each load. Loading
// dep/top twice and dep/second once gives dep/top 2 but dep/base 2, not 3.
TEST_F(AssetPackageManagerTest, ADependencyLivesAsLongAsAnyPackageHoldingIt) {
    Serve(kDependencySources);
    ASSERT_TRUE(InitializeFrom(ServerBase()));
    ASSERT_TRUE(LoadText("dep/top", "Top"));
    EXPECT_EQ(AssetPackageManager::ReferenceCount("dep/base"), 1);
    ASSERT_TRUE(LoadText("dep/top", "Top")); // loaded twice
    EXPECT_EQ(AssetPackageManager::ReferenceCount("dep/top"), 2);
    ASSERT_TRUE(LoadText("dep/second", "Second"));
    EXPECT_EQ(AssetPackageManager::ReferenceCount("dep/base"), 2);

    // Only the release that brings dep/top to 0 gives back its share of dep/base, so this first
    // one leaves dep/base at 2.
    AssetPackageManager::UnloadAssetPackage("dep/top");
    EXPECT_EQ(AssetPackageManager::ReferenceCount("dep/top"), 1);
    EXPECT_EQ(AssetPackageManager::ReferenceCount("dep/base"), 2);
    AssetPackageManager::UnloadAssetPackage("dep/top");
    EXPECT_EQ(AssetPackageManager::ReferenceCount("dep/top"), 0);
    EXPECT_EQ(AssetPackageManager::ReferenceCount("dep/base"), 1);
    // Still usable by the other holder.
    EXPECT_TRUE(LoadText("dep/second", "Second"));
    // dep/second was loaded twice, at the start and in the check just above, so it takes two
    // releases before dep/base can fall from 1 to 0.
    AssetPackageManager::UnloadAssetPackage("dep/second");
    AssetPackageManager::UnloadAssetPackage("dep/second");
    EXPECT_EQ(AssetPackageManager::ReferenceCount("dep/base"), 0);
    EXPECT_EQ(_server.CountRequests("/Linux/dep/base"), 1);
}

// Unlike two asset loads of the same package, two packages that share a dependency must each be
// counted even when they join one download. With a count of 1, releasing dep/top would take
// dep/base away from dep/second.
TEST_F(AssetPackageManagerTest, ADependencyAskedForDuringItsDownloadCountsEveryHolder) {
    Serve(kDependencySources);
    ASSERT_TRUE(InitializeFrom(ServerBase()));
    // Both in one frame: the second finds the shared dependency's download already in flight.
    auto top = AssetPackageManager::LoadAssetAsync<TextAsset>("dep/top", "Top");
    auto second = AssetPackageManager::LoadAssetAsync<TextAsset>("dep/second", "Second");
    ASSERT_TRUE(Until([&] { return top->IsDone() && second->IsDone(); }));
    EXPECT_EQ(_server.CountRequests("/Linux/dep/base"), 1);
    EXPECT_EQ(AssetPackageManager::ReferenceCount("dep/base"), 2);

    AssetPackageManager::UnloadAssetPackage("dep/top");
    EXPECT_EQ(AssetPackageManager::ReferenceCount("dep/base"), 1);
    EXPECT_TRUE(LoadText("dep/second", "Second"));
    // Two releases again: one for the first asynchronous load and one for the LoadText above.
    AssetPackageManager::UnloadAssetPackage("dep/second");
    AssetPackageManager::UnloadAssetPackage("dep/second");
    EXPECT_EQ(AssetPackageManager::ReferenceCount("dep/base"), 0);
}

TEST_F(AssetPackageManagerTest, AHolderReleasedWhileItsDependencyDownloadsGivesBackItsShare) {
    Serve(kDependencySources);
    ASSERT_TRUE(InitializeFrom(ServerBase()));
    // Cache both holders and the dependency, then forget the dependency's cached copy.
    ASSERT_TRUE(LoadText("dep/top", "Top"));
    ASSERT_TRUE(LoadText("dep/second", "Second"));
    AssetPackageManager::UnloadAssetPackage("dep/top");
    AssetPackageManager::UnloadAssetPackage("dep/second");
    ASSERT_EQ(AssetPackageManager::ReferenceCount("dep/base"), 0);
    // Cache files are found by the hash in the manifest. Deleting just this one forces a download
    // for dep/base while both holders still load from disk.
    FileSystem::Delete(Platform::Downloads::CacheFile(AssetPackageManager::AssetPackageManifestObject()->GetAssetPackageHash("dep/base")));

    // The holders come from the cache at once; the dependency is held back by the server.
    AssetPackageManager::SetBaseDownloadingURL(_server.Url() + "/hold/kestrix/AssetBundles/1.0.0/Linux/");
    AssetPackageManager::LoadAssetAsync<TextAsset>("dep/top", "Top");
    AssetPackageManager::LoadAssetAsync<TextAsset>("dep/second", "Second");
    // Both holders have arrived while dep/base is still under way, which is the state the test
    // needs; the next assertion makes sure of it.
    ASSERT_TRUE(Until([] { return AssetPackageManager::ReferenceCount("dep/top") == 1 && AssetPackageManager::ReferenceCount("dep/second") == 1; }));
    ASSERT_TRUE(AssetPackageManager::IsLoadingAssetPackage("dep/base"));
    // dep/base has no loaded record to count down yet, so this release must be taken off the
    // shares waiting for the download: 2 holders minus 1 leaves 1 on arrival.
    AssetPackageManager::UnloadAssetPackage("dep/top");

    // Creating this file in the server's root lets the held download go through.
    FileSystem::WriteText(_served.Path() / "release", "");
    ASSERT_TRUE(Until([] { return !AssetPackageManager::IsLoadingAssetPackage("dep/base"); }));
    EXPECT_EQ(AssetPackageManager::ReferenceCount("dep/base"), 1);
    AssetPackageManager::UnloadAssetPackage("dep/second");
    EXPECT_EQ(AssetPackageManager::ReferenceCount("dep/base"), 0);
}

TEST_F(AssetPackageManagerTest, APackageThatNeverArrivedGivesBackItsDependencies) {
    Serve(kDependencySources);
    ASSERT_TRUE(InitializeFrom(ServerBase()));
    // Only the holder is spoiled. Its hash no longer matches, while dep/base downloads normally.
    FileSystem::WriteText(ServedFolder() / "dep/top", "tampered");
    auto op = AssetPackageManager::LoadAssetAsync<TextAsset>("dep/top", "Top");
    // The failed load may end before the dependency arrives, so both are awaited before the count
    // is read.
    ASSERT_TRUE(Until([&] { return op->IsDone() && !AssetPackageManager::IsLoadingAssetPackage("dep/base"); }));
    EXPECT_FALSE(op->GetAsset<TextAsset>());
    ASSERT_EQ(AssetPackageManager::ReferenceCount("dep/base"), 1);

    // dep/top has no loaded package to release, but its claim on dep/base still exists and must be
    // given back here.
    AssetPackageManager::UnloadAssetPackage("dep/top");
    EXPECT_EQ(AssetPackageManager::ReferenceCount("dep/base"), 0);
    // A repeated release must not give the same share back twice.
    AssetPackageManager::UnloadAssetPackage("dep/top");
    EXPECT_EQ(AssetPackageManager::ReferenceCount("dep/base"), 0);
}

// The package itself arrived, so its record is returned, and the error string is filled as well. A
// non-null record alone does not mean that the dependencies are there.
TEST_F(AssetPackageManagerTest, AFailedDependencyIsReportedWithThePackage) {
    Serve(kDependencySources);
    ASSERT_TRUE(InitializeFrom(ServerBase()));
    FileSystem::WriteText(ServedFolder() / "dep/other", "tampered");
    auto op = AssetPackageManager::LoadAssetAsync<TextAsset>("dep/needsother", "Needs");
    ASSERT_TRUE(Until([&] { return op->IsDone(); }));
    std::string error;
    LoadedAssetPackage* record = AssetPackageManager::GetLoadedAssetPackage("dep/needsother", error);
    ASSERT_TRUE(record);
    EXPECT_NE(error.find("Failed downloading bundle dep/other"), std::string::npos) << error;
}

TEST_F(AssetPackageManagerTest, VariantsAreRemappedByPreference) {
    Serve(kDependencySources);
    ASSERT_TRUE(InitializeFrom(ServerBase()));
    EXPECT_EQ(AssetPackageManager::RemapVariantName("tex"), "tex.hd");
    EXPECT_EQ(AssetPackageManager::RemapVariantName("dep/base"), "dep/base");
    AssetPackageManager::SetActiveVariants({"sd", "hd"});
    // An active variant earlier in the list wins even over one named outright: with sd before hd,
    // tex.hd becomes tex.sd.
    EXPECT_EQ(AssetPackageManager::RemapVariantName("tex.hd"), "tex.sd");
    // No package has the variant xx, so the choice passes on to hd.
    AssetPackageManager::SetActiveVariants({"xx", "hd"});
    EXPECT_EQ(AssetPackageManager::RemapVariantName("tex"), "tex.hd");
    EXPECT_TRUE(LoadText("tex", "T"));
    // The count is kept under the remapped name, not under the "tex" that was asked for.
    EXPECT_EQ(AssetPackageManager::ReferenceCount("tex.hd"), 1);
}

// Starting again does not replace the earlier manager object, so two starts leave two, and loading
// must still work with both present.
TEST_F(AssetPackageManagerTest, EveryInitializeAddsOneSurvivingManagerObject) {
    ASSERT_TRUE(InitializeFrom(InstallBase()));
    ASSERT_TRUE(InitializeFrom(InstallBase()));
    auto managers = Rt().FindObjectsOfType<AssetPackageManager>();
    ASSERT_EQ(managers.size(), 2u);
    for (auto* m : managers) {
        EXPECT_EQ(m->Object().Name(), "AssetPackageManager");
        EXPECT_TRUE(m->Object().DontDestroyOnLoad());
    }
    EXPECT_TRUE(LoadText("localization/main", "Localization_en"));
}
