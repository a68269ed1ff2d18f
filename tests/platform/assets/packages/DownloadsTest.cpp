/*
 * Fetches packages from a local test server and from file addresses, and checks what each request
 * reports and what ends up in the cache. Get takes any bytes and stores nothing, while GetPackage
 * needs the expected hash and keeps a matching package in a file named after it. Wait steps the
 * runtime until the request is done; only then are its results read. HasError speaks of the
 * address, the transfer and the hash, whereas PackageError tells that the bytes that arrived are
 * no package.
 */
#include <gtest/gtest.h>

#include "platform/assets/packages/ContentHash.h"
#include "platform/assets/packages/Downloads.h"
#include "platform/assets/packages/PackageWriter.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Paths.h"
#include "platform/assets/packages/PackageTestServer.h"

using namespace Platform;

namespace {

class DownloadsTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        PackageWriter w("localization/main");
        w.Add("Localization_en", PackageAssetType::Text, "KEY,English\nUI_OK,OK\n");
        _package = *w.Build();
        // The hash is taken from the same bytes that are served, so GetPackage accepts them until
        // a test changes the served file.
        _hash = Sha256Hex(_package);
        FileSystem::CreateDirectory(_served.Path() / "packs");
        FileSystem::WriteBytes(_served.Path() / "packs/main", _package);
        // The folder is filled before the server starts. If the start fails, the test body is
        // skipped but TearDown still runs.
        ASSERT_TRUE(_server.Start(_served.Path()));
    }
    void TearDown() override {
        _server.Stop();
        // Some tests point the install path at the served folder, and the setting would outlast
        // them, so it is put back here.
        Paths::SetInstallPath(Paths::AssetsRoot() / "StreamingAssets");
        RuntimeTest::TearDown();
    }
    // The frame limit makes a request that never ends return false instead of hanging the test.
    bool Wait(const std::shared_ptr<DownloadRequest>& r, int frames = 3000) {
        return TestSupport::StepWithNetwork(Rt(), [&] { return r->IsDone(); }, frames);
    }

    TestSupport::TempDir _served;
    TestSupport::PackageTestServer _server;
    std::vector<uint8_t> _package;
    std::string _hash;
};

} // namespace

TEST_F(DownloadsTest, PlainDownloadGivesTheBytesAndThePackage) {
    auto r = Downloads::Get(_server.Url() + "/packs/main?nocache=123");
    ASSERT_TRUE(Wait(r));
    EXPECT_FALSE(r->HasError()) << r->Error();
    EXPECT_EQ(r->Bytes(), _package);
    EXPECT_FLOAT_EQ(r->Progress(), 1.0f);
    auto package = r->GetAssetPackage();
    ASSERT_TRUE(package);
    EXPECT_EQ(package->Name(), "localization/main");
    // The bytes match a known hash, yet a plain download leaves no cache file.
    EXPECT_FALSE(FileSystem::Exists(Downloads::CacheFile(_hash)));
}

TEST_F(DownloadsTest, PlainDownloadOfNoPackageSaysSo) {
    FileSystem::WriteText(_served.Path() / "junk", "not a package");
    auto r = Downloads::Get(_server.Url() + "/junk");
    ASSERT_TRUE(Wait(r));
    // The transfer went well, so there is no error on the request; only opening the bytes as a
    // package fails.
    EXPECT_FALSE(r->HasError());
    EXPECT_FALSE(r->GetAssetPackage());
    EXPECT_FALSE(r->PackageError().empty());
}

TEST_F(DownloadsTest, PackageDownloadOfNoPackageWithAMatchingHashSaysSoAndIsNotCached) {
    const std::string junk = "not a package";
    FileSystem::WriteText(_served.Path() / "junk", junk);
    const std::string hash = Sha256Hex(std::vector<uint8_t>(junk.begin(), junk.end()));
    auto r = Downloads::GetPackage(_server.Url() + "/junk", hash);
    ASSERT_TRUE(Wait(r));
    // The bytes are what the manifest promised; that they are no package is the caller's to report.
    EXPECT_FALSE(r->HasError()) << r->Error();
    EXPECT_FALSE(r->GetAssetPackage());
    EXPECT_FALSE(r->PackageError().empty());
    // A matching hash isn't enough for the cache: the bytes must be a package as well.
    EXPECT_FALSE(FileSystem::Exists(Downloads::CacheFile(hash)));
}

TEST_F(DownloadsTest, CachedPackageIsFetchedOnceThenServedFromTheCache) {
    auto first = Downloads::GetPackage(_server.Url() + "/packs/main", _hash);
    ASSERT_TRUE(Wait(first));
    ASSERT_FALSE(first->HasError()) << first->Error();
    EXPECT_FALSE(first->FromCache());
    ASSERT_TRUE(first->GetAssetPackage());
    EXPECT_TRUE(Downloads::IsCached(_server.Url() + "/packs/main", _hash));
    EXPECT_TRUE(FileSystem::Exists(Downloads::CacheFolder() / (_hash + ".kxp")));

    auto second = Downloads::GetPackage(_server.Url() + "/packs/main", _hash);
    ASSERT_TRUE(Wait(second));
    EXPECT_FALSE(second->HasError());
    EXPECT_TRUE(second->FromCache());
    ASSERT_TRUE(second->GetAssetPackage());
    EXPECT_EQ(second->GetAssetPackage()->Name(), "localization/main");
    // The count is still 1 after two requests, so the second never went to the server.
    EXPECT_EQ(_server.CountRequests("/packs/main"), 1);
}

TEST_F(DownloadsTest, DamagedCacheFileIsFetchedAgain) {
    FileSystem::CreateDirectory(Downloads::CacheFolder());
    // The file has the right name but the wrong contents. The cache must therefore check the bytes
    // against the hash, and the fresh download must replace the file.
    FileSystem::WriteText(Downloads::CacheFile(_hash), "damaged");
    auto r = Downloads::GetPackage(_server.Url() + "/packs/main", _hash);
    ASSERT_TRUE(Wait(r));
    EXPECT_FALSE(r->HasError()) << r->Error();
    EXPECT_FALSE(r->FromCache());
    EXPECT_EQ(_server.CountRequests("/packs/main"), 1);
    EXPECT_EQ(FileSystem::ReadBytes(Downloads::CacheFile(_hash)), _package);
}

TEST_F(DownloadsTest, TamperedPackageIsRefusedAndNotCached) {
    std::vector<uint8_t> tampered = _package;
    // Changing one byte by XOR with a value other than zero keeps the size but gives another hash.
    tampered[tampered.size() / 2] ^= 0x5A;
    FileSystem::WriteBytes(_served.Path() / "packs/main", tampered);
    auto r = Downloads::GetPackage(_server.Url() + "/packs/main", _hash);
    ASSERT_TRUE(Wait(r));
    EXPECT_TRUE(r->HasError());
    EXPECT_NE(r->Error().find("content hash mismatch"), std::string::npos) << r->Error();
    EXPECT_FALSE(r->GetAssetPackage());
    EXPECT_FALSE(FileSystem::Exists(Downloads::CacheFile(_hash)));
    // The bytes must not be stored under their own hash either, only refused.
    EXPECT_FALSE(FileSystem::Exists(Downloads::CacheFile(Sha256Hex(tampered))));
}

TEST_F(DownloadsTest, TransferFailuresAreErrors) {
    struct Case {
        std::string path;
        std::string hash;
    } cases[] = {
        {"/truncated/packs/main", ""},
        {"/truncated/packs/main", _hash},
        {"/packs/missing", ""},
        {"/packs/missing", _hash},
    };
    for (const Case& c : cases) {
        // An empty hash picks the plain download, so each path is tried both ways.
        auto r = c.hash.empty() ? Downloads::Get(_server.Url() + c.path) : Downloads::GetPackage(_server.Url() + c.path, c.hash);
        ASSERT_TRUE(Wait(r)) << c.path;
        EXPECT_TRUE(r->HasError()) << c.path;
        // The part of a cut transfer that did arrive isn't handed out.
        EXPECT_TRUE(r->Bytes().empty()) << c.path;
        EXPECT_FALSE(r->GetAssetPackage()) << c.path;
    }
    EXPECT_FALSE(FileSystem::Exists(Downloads::CacheFile(_hash)));
}

TEST_F(DownloadsTest, SizeCapStopsLargeResponses) {
    DownloadOptions options;
    // Half the size of the package is sure to be less than the response.
    options.maxBytes = _package.size() / 2;
    auto r = Downloads::Get(_server.Url() + "/packs/main", options);
    ASSERT_TRUE(Wait(r));
    EXPECT_TRUE(r->HasError());
    EXPECT_NE(r->Error().find("larger than"), std::string::npos) << r->Error();
}

TEST_F(DownloadsTest, TimeOutRunsOnTheRuntimeClock) {
    DownloadOptions options;
    options.timeoutSeconds = 2.0;
    auto r = Downloads::Get(_server.Url() + "/stall/packs/main", options);
    Step(60); // one second of runtime clock: still waiting
    EXPECT_FALSE(r->IsDone());
    // 60 and 70 frames make 130, about 2.17 seconds, which is just past the limit of 2. Step is
    // used here and not Wait, so the clock moves by a known amount.
    Step(70);
    ASSERT_TRUE(r->IsDone());
    EXPECT_NE(r->Error().find("timed out"), std::string::npos) << r->Error();
}

TEST_F(DownloadsTest, DisposeStopsATransfer) {
    auto r = Downloads::Get(_server.Url() + "/stall/packs/main");
    Step();
    // The request is done at once, without a frame, and counts as failed. The Step at the end runs
    // the runtime once more with the transfer gone.
    r->Dispose();
    EXPECT_TRUE(r->IsDone());
    EXPECT_TRUE(r->HasError());
    Step();
}

TEST_F(DownloadsTest, AddressesAreChecked) {
    // File addresses are allowed only inside the install path, so it is set to the folder that the
    // allowed rows point to.
    Paths::SetInstallPath(_served.Path() / "packs");
    struct Case {
        std::string url;
        bool allowed;
    } cases[] = {
        {"http://127.0.0.1:1/x", true},
        {"http://localhost:8080/x", true},
        {"http://[::1]:8080/x", true},
        {"https://packages.example.org/qrn-asset-bundles/kestrix/x", true},
        {"http://packages.example.org/x", false},
        {"http://127.0.0.1.example.org/x", false},
        {"ftp://127.0.0.1/x", false},
        {"gopher://example.org/", false},
        {"file://" + (_served.Path() / "packs/main").string(), true},
        {"file://" + (_served.Path() / "packs/main").string() + "?nocache=5", true},
        {"file://" + (_served.Path() / "packs/../junk").string(), false},
        {"file:///etc/passwd", false},
        {"file://relative/path", false},
        {"not an address", false},
    };
    // Plain http passes only for the local machine, and a host name that merely begins like the
    // loopback address doesn't count. A file path that starts in the install folder but leaves it
    // through ".." is refused too.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Downloads::CheckAddress(c.url, &error), c.allowed) << c.url << ": " << error;
        if (!c.allowed) {
            // A refused address gives a request that is already done and failed, so the caller
            // needs no frame to learn of it.
            auto r = Downloads::Get(c.url);
            EXPECT_TRUE(r->IsDone()) << c.url;
            EXPECT_TRUE(r->HasError()) << c.url;
        }
    }
    EXPECT_EQ(_server.Requests().size(), 0u);
}

TEST_F(DownloadsTest, FileAddressesReadTheInstalledFolder) {
    Paths::SetInstallPath(_served.Path());
    auto r = Downloads::GetPackage("file://" + (_served.Path() / "packs/main").string(), _hash);
    // Five frames are enough, since the file is read from disk and no server takes part.
    ASSERT_TRUE(Wait(r, 5));
    EXPECT_FALSE(r->HasError()) << r->Error();
    ASSERT_TRUE(r->GetAssetPackage());
    // A package read from a file address goes into the cache just like one from the server.
    EXPECT_TRUE(FileSystem::Exists(Downloads::CacheFile(_hash)));

    auto missing = Downloads::Get("file://" + (_served.Path() / "packs/none").string());
    ASSERT_TRUE(Wait(missing, 5));
    EXPECT_TRUE(missing->HasError());
}

TEST_F(DownloadsTest, PackageDownloadWithoutAValidHashIsRefused) {
    // The three hashes are empty, too short, and of the right length but with letters that aren't
    // hex.
    for (std::string hash : {std::string(), std::string("abc"), std::string(64, 'Z')}) {
        auto r = Downloads::GetPackage(_server.Url() + "/packs/main", hash);
        EXPECT_TRUE(r->IsDone());
        EXPECT_TRUE(r->HasError());
    }
    // The refusal comes before anything is sent, so the server has seen no request.
    EXPECT_EQ(_server.Requests().size(), 0u);
}
