/*
 * Builds small packages in memory and reads them back, to check names, typed reads, release,
 * refusal of bad bytes and the manifest. PackageWriter makes the bytes, LoadFromMemory opens them,
 * and assets come either at once from LoadAsset or through a LoadAssetAsync request that a frame
 * completes. Loading and parsing report a failure as an empty result with an error text, while an
 * asset that isn't there is just an empty asset. Tests that read assets use the runtime fixture,
 * as requests need its frames; the name and manifest text checks do without it.
 */
#include <gtest/gtest.h>

#include "platform/assets/packages/AssetPackage.h"
#include "platform/assets/packages/ContentHash.h"
#include "platform/assets/packages/PackageNames.h"
#include "platform/assets/packages/PackageWriter.h"
#include "support/TestRuntime.h"

using namespace Platform;

namespace {

// Holds one asset of each of three types. The order of the Add calls matters, since the index test
// expects the names in that order.
std::vector<uint8_t> SamplePackage() {
    PackageWriter w("localization/main");
    w.Add("Localization_en", PackageAssetType::Text, "KEY,English\nUI_OK,OK\n");
    w.Add("CAM_1_SUPPORT", PackageAssetType::LanguageSupport, R"({"CampaignId":"CAM_1"})");
    // The length is given because the data begins with a zero byte. Without it the string would
    // end there and the asset would be empty.
    w.Add("Blob", PackageAssetType::Data, std::string("\x00\x01\x02", 3));
    return *w.Build();
}

// Gives 64 equal characters, the length of a SHA-256 in hex. It has the form of a hash but belongs
// to no bytes, which is enough where only the form is checked. The character must be a lowercase
// hex digit.
std::string ValidHash(char c = 'a') { return std::string(64, c); }

} // namespace

// A valid name is a lowercase path with single slashes between its parts. Dots may stand inside a
// part, as in "textures.hd", but no part may be "." or "..", and a query mark or percent sign is
// refused too.
TEST(PackageNamesTest, PackageNames) {
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {
        {"localization/main", true}, {"localization/languagesupport", true}, {"language/de", true},
        {"textures.hd", true},       {"a-b_c/d.e", true},                    {"", false},
        {"../secret", false},        {"a/../b", false},                      {"a/./b", false},
        {"/absolute", false},        {"trailing/", false},                   {"a//b", false},
        {"Upper/Case", false},       {"back\\slash", false},                 {"sp ace", false},
        {"..", false},               {"q?nocache=1", false},                 {"a%2fb", false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(IsValidPackageName(c.name, &error), c.valid) << c.name;
        // The error text must be empty exactly when the name is valid: "a//b" has to give false
        // and a text, "language/de" true and none.
        EXPECT_EQ(error.empty(), c.valid) << c.name;
    }
}

TEST(PackageNamesTest, AssetNamesHashesAndVariants) {
    // Asset names may have capitals, which package names may not, but they can't contain a slash.
    EXPECT_TRUE(IsValidAssetName("Localization_en"));
    EXPECT_TRUE(IsValidAssetName("CAM_1_SUPPORT"));
    EXPECT_FALSE(IsValidAssetName("a/b"));
    EXPECT_FALSE(IsValidAssetName(".."));
    EXPECT_FALSE(IsValidAssetName(""));

    // What Sha256Hex returns must pass the check. One character too few fails, and so do 64
    // capitals, so a hash has to be written in lowercase.
    EXPECT_TRUE(IsValidContentHash(Sha256Hex(std::vector<uint8_t>{1, 2, 3})));
    EXPECT_FALSE(IsValidContentHash(std::string(63, 'a')));
    EXPECT_FALSE(IsValidContentHash(std::string(64, 'A')));

    // The part after the dot is the variant. A name without a dot comes back whole with an empty
    // variant.
    EXPECT_EQ(SplitVariant("textures.hd"), (std::pair<std::string, std::string>{"textures", "hd"}));
    EXPECT_EQ(SplitVariant("localization/main"), (std::pair<std::string, std::string>{"localization/main", ""}));
}

class AssetPackageTest : public TestSupport::RuntimeTest {};

TEST_F(AssetPackageTest, IndexListsNamesAndTypes) {
    std::string error;
    auto package = AssetPackage::LoadFromMemory(SamplePackage(), error);
    ASSERT_TRUE(package) << error;
    EXPECT_EQ(package->Name(), "localization/main");
    EXPECT_FALSE(package->IsManifest());
    EXPECT_EQ(package->GetAllAssetNames(), (std::vector<std::string>{"Localization_en", "CAM_1_SUPPORT", "Blob"}));
    EXPECT_EQ(package->AssetType("CAM_1_SUPPORT"), PackageAssetType::LanguageSupport);
    // Asking for the type of an unknown name gives no value and isn't a failure.
    EXPECT_EQ(package->AssetType("Missing"), std::nullopt);
}

TEST_F(AssetPackageTest, AsyncReadsFinishInTheFrameAndCheckTheType) {
    std::string error;
    auto package = AssetPackage::LoadFromMemory(SamplePackage(), error);
    ASSERT_TRUE(package);
    // All five requests are made before the frame, so a single Step has to answer them together.
    auto text = package->LoadAssetAsync<TextAsset>("Localization_en");
    auto record = package->LoadAssetAsync<JsonAsset>("CAM_1_SUPPORT");
    auto wrongType = package->LoadAssetAsync<JsonAsset>("Localization_en");
    auto missing = package->LoadAssetAsync<TextAsset>("Nope");
    auto blob = package->LoadAssetAsync<Asset>("Blob");
    EXPECT_FALSE(text->IsDone());
    Step();
    // A missing name or a wrong type still ends without an error. A caller must therefore look at
    // the asset too, as HasError alone doesn't tell whether there is one.
    for (auto* r : {text.get(), record.get(), wrongType.get(), missing.get(), blob.get()}) {
        EXPECT_TRUE(r->IsDone());
        EXPECT_FALSE(r->HasError());
    }
    ASSERT_TRUE(text->As<TextAsset>());
    EXPECT_EQ(text->As<TextAsset>()->text, "KEY,English\nUI_OK,OK\n");
    ASSERT_TRUE(record->As<JsonAsset>());
    EXPECT_EQ(record->As<JsonAsset>()->data["CampaignId"], "CAM_1");
    EXPECT_FALSE(wrongType->asset);
    EXPECT_FALSE(missing->asset);
    // Data asked for as a plain Asset arrives as a TextAsset. Its size of 3 shows that the leading
    // zero byte didn't cut it short.
    ASSERT_TRUE(blob->As<TextAsset>());
    EXPECT_EQ(blob->As<TextAsset>()->text.size(), 3u);
}

TEST_F(AssetPackageTest, ReleaseServesPendingReadsAndKeepsTakenAssets) {
    std::string error;
    auto package = AssetPackage::LoadFromMemory(SamplePackage(), error);
    ASSERT_TRUE(package);
    // One asset is taken and two requests are left open before the release, so that the test sees
    // what becomes of each.
    auto taken = package->LoadAsset<TextAsset>("Localization_en");
    auto pending = package->LoadAssetAsync<TextAsset>("Localization_en");
    auto missing = package->LoadAssetAsync<TextAsset>("Nothing");
    package->Unload();
    EXPECT_TRUE(package->IsReleased());
    // A read asked for before the release is answered, not lost.
    EXPECT_TRUE(pending->IsDone());
    // No frame has run between Unload and the check above, so the release itself answers open
    // requests. The frame here shows that the answers are still there afterwards.
    Step();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->text, "KEY,English\nUI_OK,OK\n");
    EXPECT_FALSE(pending->HasError());
    ASSERT_TRUE(pending->As<TextAsset>());
    EXPECT_EQ(pending->As<TextAsset>()->text, taken->text);
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->asset);
    // After the release nothing more can be read.
    EXPECT_FALSE(package->LoadAsset<TextAsset>("Localization_en"));
    // A read after the release is an error, unlike a read of a missing name in an open package,
    // which ends with an empty asset and no error.
    auto late = package->LoadAssetAsync<TextAsset>("Localization_en");
    Step();
    EXPECT_TRUE(late->HasError());
    EXPECT_FALSE(late->asset);
}

TEST_F(AssetPackageTest, BytesThatAreNoPackageAreRefused) {
    auto good = SamplePackage();
    // The last input is the first half of a good package. It begins like a real one, so looking at
    // the first bytes alone would not be enough to refuse it.
    std::vector<std::vector<uint8_t>> inputs = {
        {},
        {'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'},
        std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
    };
    for (const auto& bytes : inputs) {
        std::string error;
        EXPECT_FALSE(AssetPackage::LoadFromMemory(bytes, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(AssetPackageTest, ManifestPackageIsRecognisedByItsMark) {
    AssetPackageManifest manifest;
    // Each entry is a name, a hash and the names of the packages it needs. The second entry
    // depends on the first.
    manifest.Add({"localization/main", ValidHash('1'), {}});
    manifest.Add({"textures.hd", ValidHash('2'), {"localization/main"}});
    auto bytes = PackageWriter::BuildManifest("Linux", manifest);
    ASSERT_TRUE(bytes);
    std::string error;
    auto package = AssetPackage::LoadFromMemory(*bytes, error);
    ASSERT_TRUE(package) << error;
    EXPECT_TRUE(package->IsManifest());
    auto read = package->LoadAsset<AssetPackageManifest>(kManifestAssetName);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetAllAssetPackages(), (std::vector<std::string>{"localization/main", "textures.hd"}));
    // Only names with a variant are listed here, so "localization/main" is left out.
    EXPECT_EQ(read->GetAllAssetPackagesWithVariant(), (std::vector<std::string>{"textures.hd"}));
    EXPECT_EQ(read->GetAssetPackageHash("textures.hd"), ValidHash('2'));
    EXPECT_EQ(read->GetAllDependencies("textures.hd"), (std::vector<std::string>{"localization/main"}));
    // An unknown package gives an empty hash, so callers have to test for that.
    EXPECT_EQ(read->GetAssetPackageHash("absent"), "");
}

TEST(AssetPackageManifestTest, FaultyManifestsAreRefused) {
    const std::string h = ValidHash();
    // Each row breaks one rule: no JSON, no list, no name, a bad name, a short hash, a name used
    // twice, an unknown dependency, a package that needs itself, and dependencies that are no
    // list.
    const char* faulty[] = {
        "not json",
        R"({"nopackages": []})",
        R"({"packages": [{"hash": "HASH"}]})",
        R"({"packages": [{"name": "../up", "hash": "HASH"}]})",
        R"({"packages": [{"name": "a", "hash": "short"}]})",
        R"({"packages": [{"name": "a", "hash": "HASH"}, {"name": "a", "hash": "HASH"}]})",
        R"({"packages": [{"name": "a", "hash": "HASH", "dependencies": ["b"]}]})",
        R"({"packages": [{"name": "a", "hash": "HASH", "dependencies": ["a"]}]})",
        R"({"packages": [{"name": "a", "hash": "HASH", "dependencies": "b"}]})",
    };
    for (std::string text : faulty) {
        // Every HASH is replaced by a well-formed hash, so that a row fails for its own fault and
        // not for the placeholder. The loop ends because the new text contains no HASH.
        for (size_t p; (p = text.find("HASH")) != std::string::npos;) text.replace(p, 4, h);
        std::string error;
        EXPECT_FALSE(AssetPackageManifest::Parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string error;
    // An empty list is a valid manifest, unlike a missing one.
    EXPECT_TRUE(AssetPackageManifest::Parse(R"({"packages": []})", error));
}
