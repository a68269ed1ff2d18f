/*
 * Packs package sources in memory and checks what comes out: the package bytes, the manifest that
 * indexes them, and the reasons given for bad input. Sources are the bundled folder or a temporary
 * one built by WriteSources. PackPackageSources turns them into named byte blocks, which the tests
 * open again through AssetPackage or put on disk with WritePackedPackages. The last test stands
 * apart and covers turning a version text into a folder name.
 */
#include <gtest/gtest.h>

#include "platform/assets/packages/AssetPackage.h"
#include "platform/assets/packages/ContentHash.h"
#include "platform/assets/packages/InstalledCopy.h"
#include "platform/system/FileSystem.h"
#include "support/TestRuntime.h"

using namespace Platform;

namespace {

// Opens the packed manifest the way a reader would, from its bytes. Gives null when the bytes do
// not load or hold an ordinary package, so callers assert on the result before using it. The load
// error is dropped here.
std::shared_ptr<AssetPackageManifest> ManifestOf(const PackedPackages& packed) {
    std::string error;
    auto package = AssetPackage::LoadFromMemory(packed.manifest, error);
    if (!package || !package->IsManifest()) return nullptr;
    return package->LoadAsset<AssetPackageManifest>(kManifestAssetName);
}

void WriteSources(const std::filesystem::path& dir, const std::string& packagesJson) {
    FileSystem::WriteText(dir / "packages.json", packagesJson);
    FileSystem::WriteText(dir / "a.csv", "KEY,English\nA,a\n");
}

} // namespace

TEST(InstalledCopyTest, BundledSourcesPackIntoTheNamedPackages) {
    std::string error;
    auto packed = PackPackageSources(TestSupport::SourceDir() / "assets/Packages", "Linux", error);
    ASSERT_TRUE(packed) << error;
    auto manifest = ManifestOf(*packed);
    ASSERT_TRUE(manifest);
    auto names = manifest->GetAllAssetPackages();
    // A required minimum: the manifest may list further packages without failing here.
    for (const char* required : {"localization/main", "localization/tasks", "localization/languagesupport", "localization/cam1"})
        EXPECT_NE(std::find(names.begin(), names.end(), required), names.end()) << required;
    for (const std::string& name : names) {
        // Stops the test before at() below would throw for a name the manifest lists but the
        // packer did not produce.
        ASSERT_TRUE(packed->packages.contains(name));
        // The hash is taken again from the packed bytes, so a manifest built from different bytes
        // fails here.
        EXPECT_EQ(manifest->GetAssetPackageHash(name), Sha256Hex(packed->packages.at(name))) << name;
    }
    auto main = AssetPackage::LoadFromMemory(packed->packages.at("localization/main"), error);
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->Contains("Localization_en"));
    EXPECT_TRUE(main->Contains("Localization_de"));
    auto support = AssetPackage::LoadFromMemory(packed->packages.at("localization/languagesupport"), error);
    ASSERT_TRUE(support);
    EXPECT_EQ(support->AssetType("CAM_1_SUPPORT"), PackageAssetType::LanguageSupport);
}

TEST(InstalledCopyTest, PackingIsRepeatableAndWritesOnlyOnChange) {
    TestSupport::TempDir out;
    std::string error;
    auto first = PackPackageSources(TestSupport::SourceDir() / "assets/Packages", "Linux", error);
    // A second pack of the same sources must match byte for byte, or the later write of it would
    // count as a change.
    auto second = PackPackageSources(TestSupport::SourceDir() / "assets/Packages", "Linux", error);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->manifest, second->manifest);
    bool changed = false;
    ASSERT_TRUE(WritePackedPackages(*first, out.Path(), changed, error)) << error;
    EXPECT_TRUE(changed);
    EXPECT_EQ(FileSystem::ReadBytes(out.Path() / "localization/main"), first->packages.at("localization/main"));
    // The manifest lands beside the packages in a file called "Linux", the same word that was
    // given to the packer.
    EXPECT_EQ(FileSystem::ReadBytes(out.Path() / "Linux"), first->manifest);
    // The flag is still true from the first write, so this call has to set it to false itself when
    // the files on disk already match.
    ASSERT_TRUE(WritePackedPackages(*second, out.Path(), changed, error));
    EXPECT_FALSE(changed);
    // Damages one package and leaves the manifest on disk correct. The next write must therefore
    // notice the package file's own state, not just an up-to-date manifest.
    FileSystem::WriteText(out.Path() / "localization/main", "damaged");
    ASSERT_TRUE(WritePackedPackages(*second, out.Path(), changed, error));
    EXPECT_TRUE(changed);
    EXPECT_EQ(FileSystem::ReadBytes(out.Path() / "localization/main"), first->packages.at("localization/main"));
}

TEST(InstalledCopyTest, DependenciesAreRecordedInFull) {
    TestSupport::TempDir dir;
    // The graph is top to mid, mid to base and other, other to base. No package lists its indirect
    // dependencies, so the packer has to work them out.
    WriteSources(dir.Path(), R"({"packages": [
        {"name": "top", "dependencies": ["mid"], "assets": [{"file": "a.csv"}]},
        {"name": "mid", "dependencies": ["base", "other"], "assets": [{"file": "a.csv"}]},
        {"name": "base", "assets": [{"file": "a.csv"}]},
        {"name": "other", "dependencies": ["base"], "assets": [{"file": "a.csv"}]}]})");
    std::string error;
    auto packed = PackPackageSources(dir.Path(), "Linux", error);
    ASSERT_TRUE(packed) << error;
    auto manifest = ManifestOf(*packed);
    ASSERT_TRUE(manifest);
    // Top names just mid. Base and other come in through mid, in the order mid lists them, and
    // base appears once although other leads to it again.
    EXPECT_EQ(manifest->GetAllDependencies("top"), (std::vector<std::string>{"mid", "base", "other"}));
    EXPECT_EQ(manifest->GetAllDependencies("other"), (std::vector<std::string>{"base"}));
    EXPECT_TRUE(manifest->GetAllDependencies("base").empty());
}

TEST(InstalledCopyTest, FaultySourcesAreReported) {
    // In order: a dependency cycle, an unknown dependency, a package name that climbs out of the
    // folder, a file path that does the same, an absent file, an unknown asset type, a table
    // declared as language support, a file listed twice in one package, and two packages of one
    // name.
    const char* faulty[] = {
        R"({"packages": [{"name": "a", "dependencies": ["b"], "assets": []}, {"name": "b", "dependencies": ["a"], "assets": []}]})",
        R"({"packages": [{"name": "a", "dependencies": ["missing"], "assets": []}]})",
        R"({"packages": [{"name": "../a", "assets": []}]})",
        R"({"packages": [{"name": "a", "assets": [{"file": "../outside.csv"}]}]})",
        R"({"packages": [{"name": "a", "assets": [{"file": "absent.csv"}]}]})",
        R"({"packages": [{"name": "a", "assets": [{"file": "a.csv", "type": "sound"}]}]})",
        R"({"packages": [{"name": "a", "assets": [{"file": "a.csv", "type": "languagesupport"}]}]})",
        R"({"packages": [{"name": "a", "assets": [{"file": "a.csv"}, {"file": "a.csv"}]}]})",
        R"({"packages": [{"name": "a", "assets": []}, {"name": "a", "assets": []}]})",
    };
    for (const char* text : faulty) {
        TestSupport::TempDir dir;
        WriteSources(dir.Path(), text);
        // A fresh string per case, so a non-empty error must come from this pack and not from the
        // one before.
        std::string error;
        EXPECT_FALSE(PackPackageSources(dir.Path(), "Linux", error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(InstalledCopyTest, VersionFolderNames) {
    // The part from '#' on is cut off, and surrounding white space goes too, as the next case
    // shows.
    EXPECT_EQ(VersionFolderName("1.0.0#1"), "1.0.0");
    EXPECT_EQ(VersionFolderName(" 2.3.4 \n"), "2.3.4");
    EXPECT_EQ(VersionFolderName("1.0.0"), "1.0.0");
    EXPECT_EQ(VersionFolderName(""), std::nullopt);
    // Nothing is left before the '#', which counts the same as an empty version.
    EXPECT_EQ(VersionFolderName("#1"), std::nullopt);
    // The name becomes part of a path, so text that would step to a parent folder gives no name at
    // all.
    EXPECT_EQ(VersionFolderName("../x"), std::nullopt);
    EXPECT_EQ(VersionFolderName(".."), std::nullopt);
}
