#include "platform/system/Paths.h"

#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace Platform {
namespace {

namespace fs = std::filesystem;

class PathsTest : public Testing::TempFolderTest {
protected:
    void TearDown() override {
        RestoreEnv("XDG_DATA_HOME", _xdg);
        RestoreEnv("XDG_CACHE_HOME", _xdgCache);
        RestoreEnv("HOME", _home);
        Paths::ResetForTests();
        Testing::TempFolderTest::TearDown();
    }

    void SetEnv(const char* name, const char* value) {
        const std::string_view n(name);
        auto& saved = n == "HOME" ? _home : n == "XDG_CACHE_HOME" ? _xdgCache : _xdg;
        if (!saved) {
            const char* old = std::getenv(name);
            saved = old ? std::optional<std::string>(old) : std::optional<std::string>("");
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    static void RestoreEnv(const char* name, const std::optional<std::string>& saved) {
        if (!saved) return;
        if (saved->empty()) {
            ::unsetenv(name);
        } else {
            ::setenv(name, saved->c_str(), 1);
        }
    }
    std::optional<std::string> _xdg, _xdgCache, _home;
};

TEST_F(PathsTest, SafeJoinRefusesNamesThatLeaveTheRoot) {
    const std::string cases[] = {
        "",          "/etc/passwd", "..",  "../x",     "a/../../x", "a/..", "a/b/../c",
        "a\\b",      "..\\x",       ".",   "./",       "//",        "/",    std::string("a\0b", 3),
        "x/../../y",
    };
    const ContainedRoot contained(root);
    for (const auto& name : cases) {
        EXPECT_FALSE(SafeJoin(root, name).has_value()) << name;
        EXPECT_FALSE(contained.Join(name).has_value()) << name;
    }
}

TEST_F(PathsTest, SafeJoinAcceptsPlainRelativeNames) {
    struct Case {
        const char* name;
        fs::path expected;
    };
    const Case cases[] = {
        {"a", root / "a"},
        {"a/b.txt", root / "a" / "b.txt"},
        {"./a", root / "a"},
        {"a//b/", root / "a" / "b"},
        {"..a/b..", root / "..a" / "b.."},
    };
    const ContainedRoot contained(root);
    for (const auto& c : cases) {
        auto joined = SafeJoin(root, c.name);
        ASSERT_TRUE(joined.has_value()) << c.name;
        EXPECT_EQ(*joined, c.expected) << c.name;
        EXPECT_EQ(contained.Join(c.name), joined) << c.name;
    }
}

TEST_F(PathsTest, SymlinksOutOfTheRootAreOutside) {
    fs::create_directories(root / "inside");
    fs::create_directories(root / "outside");
    fs::create_directory_symlink(root / "outside", root / "inside" / "link");
    fs::create_directory_symlink(root / "inside" / "sub", root / "inside" / "inner");
    fs::create_directories(root / "inside" / "sub");
    // A link deeper down, and a link to a file outside.
    fs::create_directories(root / "inside" / "deep" / "er");
    fs::create_directory_symlink(root / "outside", root / "inside" / "deep" / "er" / "out");
    { std::ofstream(root / "outside" / "secret.txt") << "x"; }
    fs::create_symlink(root / "outside" / "secret.txt", root / "inside" / "deep" / "secret.txt");
    const fs::path base = root / "inside";

    EXPECT_FALSE(IsInside(base, base / "link"));
    // A root resolved once still checks each joined path's own links.
    const ContainedRoot contained(base);
    struct Case {
        const char* name;
        bool inside;
    };
    const Case cases[] = {
        {"link/file.txt", false}, {"link", false},           {"deep/er/out/secret.txt", false},
        {"deep/secret.txt", false}, {"./deep//er/out", false}, {"inner/file.txt", true},
        {"deep/er/none/x", true},  {"missing/link/x", true},  {"deep/er", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SafeJoin(base, c.name).has_value(), c.inside) << c.name;
        EXPECT_EQ(contained.Join(c.name).has_value(), c.inside) << c.name;
    }
}

TEST_F(PathsTest, IsInsideComparesWholeSegments) {
    struct Case {
        fs::path candidate;
        bool inside;
    };
    const Case cases[] = {
        {root, true},
        {root / "a", true},
        {root / "a" / ".." / "b", true},
        {root / ".." / "x", false},
        {fs::path(root.string() + "2"), false},
        {root.parent_path(), false},
        {"/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsInside(root, c.candidate), c.inside) << c.candidate;
    EXPECT_TRUE(IsInside(fs::path(root.string() + "/"), root / "a"));
}

TEST_F(PathsTest, PersistentDataPathDefaultsAndIsCreated) {
    Paths::ResetForTests();
    SetEnv("XDG_DATA_HOME", (root / "xdg").c_str());
    EXPECT_EQ(Paths::PersistentDataPath(), root / "xdg" / "kx-companion");
    EXPECT_TRUE(fs::is_directory(root / "xdg" / "kx-companion"));

    Paths::ResetForTests();
    SetEnv("XDG_DATA_HOME", "relative/ignored");
    SetEnv("HOME", (root / "home").c_str());
    EXPECT_EQ(Paths::PersistentDataPath(), root / "home" / ".local" / "share" / "kx-companion");
    EXPECT_TRUE(fs::is_directory(root / "home" / ".local" / "share" / "kx-companion"));
}

TEST_F(PathsTest, CachePathFollowsXdgUnlessTheDataFolderWasGiven) {
    Paths::ResetForTests();
    SetEnv("XDG_CACHE_HOME", (root / "cache").c_str());
    EXPECT_EQ(Paths::CachePath(), root / "cache" / "kx-companion");
    EXPECT_FALSE(fs::exists(root / "cache")); // made by whoever writes there

    SetEnv("XDG_CACHE_HOME", "relative/ignored");
    SetEnv("HOME", (root / "home").c_str());
    EXPECT_EQ(Paths::CachePath(), root / "home" / ".cache" / "kx-companion");

    // A data folder given explicitly keeps its caches beside it; an explicit cache wins.
    Paths::SetPersistentDataPath(root / "data");
    EXPECT_EQ(Paths::CachePath(), root / "data" / "Cache");
    Paths::SetCachePath(root / "elsewhere");
    EXPECT_EQ(Paths::CachePath(), root / "elsewhere");
    Paths::ResetForTests();
    EXPECT_EQ(Paths::CachePath(), root / "home" / ".cache" / "kx-companion");
}

TEST_F(PathsTest, SetPersistentDataPathCreatesTheFolderOnUse) {
    Paths::SetPersistentDataPath(root / "custom" / "deep");
    EXPECT_FALSE(fs::exists(root / "custom"));
    EXPECT_EQ(Paths::PersistentDataPath(), root / "custom" / "deep");
    EXPECT_TRUE(fs::is_directory(root / "custom" / "deep"));
}

TEST_F(PathsTest, UncreatableDataFolderIsLogged) {
    std::ofstream(root / "blocker") << "x";
    Paths::SetPersistentDataPath(root / "blocker" / "data");
    EXPECT_EQ(Paths::PersistentDataPath(), root / "blocker" / "data");
    EXPECT_TRUE(LoggedError("blocker"));
}

TEST_F(PathsTest, InstallAndResourcePathsFollowTheAssetsRoot) {
    Paths::SetAssetsRoot(root / "assets");
    EXPECT_EQ(Paths::ResourcesPath(), root / "assets" / "Resources");
    EXPECT_EQ(Paths::InstallPath(), root / "assets" / "StreamingAssets");
    EXPECT_EQ(Paths::InstallPathUrl(), "file://" + (root / "assets" / "StreamingAssets").string());

    Paths::SetInstallPath(root / "installed");
    EXPECT_EQ(Paths::InstallPath(), root / "installed");
    EXPECT_EQ(Paths::InstallPathUrl(), "file://" + (root / "installed").string());
}

TEST_F(PathsTest, RelativeSettingsBecomeAbsolute) {
    Paths::SetAssetsRoot("some/assets");
    EXPECT_TRUE(Paths::AssetsRoot().is_absolute());
    EXPECT_EQ(Paths::AssetsRoot(), fs::current_path() / "some" / "assets");
}

} // namespace
} // namespace Platform
