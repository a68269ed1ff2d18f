/*
 * Checks how names are joined to a root folder and opened beneath it without leaving it, and where
 * the data, cache, install and resource folders are found. SafeJoin and ContainedRoot::Join answer
 * with a path or nothing and are run on the same names. ContainedRoot::Open and OpenByPath go on
 * to a file handle and are held against a join followed by a read. Paths keeps its settings
 * globally and looks at environment variables, so the fixture undoes both after each test.
 */
#include "platform/system/Paths.h"

#include "SystemTestSupport.h"
#include "platform/system/FileSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <linux/openat2.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform {
namespace {

namespace fs = std::filesystem;

class PathsTest : public Testing::TempFolderTest {
protected:
    // The base teardown comes last, when neither the environment nor Paths refers to the test's
    // folder any more.
    void TearDown() override {
        RestoreEnv("XDG_DATA_HOME", _xdg);
        RestoreEnv("XDG_CACHE_HOME", _xdgCache);
        RestoreEnv("HOME", _home);
        Paths::ResetForTests();
        Testing::TempFolderTest::TearDown();
    }

    // Records the old value on the first call for a variable, so a test may set it repeatedly and
    // still get the original back. A null value unsets it.
    void SetEnv(const char* name, const char* value) {
        const std::string_view n(name);
        // Anything but HOME and XDG_CACHE_HOME lands in _xdg, which TearDown restores as
        // XDG_DATA_HOME. Another variable needs a member of its own, here and in TearDown.
        auto& saved = n == "HOME" ? _home : n == "XDG_CACHE_HOME" ? _xdgCache : _xdg;
        if (!saved) {
            const char* old = std::getenv(name);
            // An unset variable is recorded as an empty string, which RestoreEnv turns back into
            // unset.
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
        // No recorded value means SetEnv was not called for this variable, so it is left alone.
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
    // Names such as "a/b/../c" would end up inside the root and are still refused: a ".." segment
    // is enough. The name with an embedded null is given its length of 3, since a plain literal
    // would stop at "a", which is a valid name.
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
    // Dots matter only as whole segments: "..a" and "b.." are ordinary names. A leading "./", a
    // doubled slash and a trailing slash vanish from the joined path.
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
        // Compares the optionals whole, so both ways must give the same path and not merely both
        // succeed.
        EXPECT_EQ(contained.Join(c.name), joined) << c.name;
    }
}

TEST_F(PathsTest, SymlinksOutOfTheRootAreOutside) {
    fs::create_directories(root / "inside");
    fs::create_directories(root / "outside");
    fs::create_directory_symlink(root / "outside", root / "inside" / "link");
    // Made before its target exists, which a symlink allows. It leads to a folder inside the base,
    // so names through it stay accepted.
    fs::create_directory_symlink(root / "inside" / "sub", root / "inside" / "inner");
    fs::create_directories(root / "inside" / "sub");
    // A link deeper down, and a link to a file outside.
    fs::create_directories(root / "inside" / "deep" / "er");
    fs::create_directory_symlink(root / "outside", root / "inside" / "deep" / "er" / "out");
    { std::ofstream(root / "outside" / "secret.txt") << "x"; }
    fs::create_symlink(root / "outside" / "secret.txt", root / "inside" / "deep" / "secret.txt");
    const fs::path base = root / "inside";

    // By its segments this path lies below the base; it is outside only once the link is followed.
    EXPECT_FALSE(IsInside(base, base / "link"));
    // A root resolved once still checks each joined path's own links.
    const ContainedRoot contained(base);
    struct Case {
        const char* name;
        bool inside;
    };
    // Parts that do not exist have no links to follow and are judged by name, so "deep/er/none/x"
    // is inside. The "link" in "missing/link/x" is not the real link, which sits directly in the
    // base.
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

// One resources-like folder with every kind of name a file below it can be asked for by.
class ContainedOpenTest : public PathsTest {
protected:
    void SetUp() override {
        PathsTest::SetUp();
        base = root / "res";
        fs::create_directories(base / "a" / "b");
        fs::create_directories(base / "dir.json");
        fs::create_directories(root / "out");
        Write(base / "plain.json", "plain");
        Write(base / "a" / "b" / "nested.json", "nested");
        // One byte over the limit, 65 against 64, while full.json below has exactly 64 and must
        // still be read.
        Write(base / "big.json", std::string(kCap + 1, 'x'));
        Write(base / "full.json", std::string(kCap, 'f'));
        Write(root / "out" / "secret.json", "secret");
        fs::create_symlink("a/b/nested.json", base / "rel.json");
        // A relative target counts from the folder holding the link: from res/a, "../plain.json"
        // is res/plain.json.
        fs::create_symlink("../plain.json", base / "a" / "up.json");
        fs::create_symlink(base / "plain.json", base / "abs.json");
        fs::create_symlink("../res/plain.json", base / "back.json"); // out by name, back in
        fs::create_symlink(root / "out" / "secret.json", base / "out.json");
        fs::create_symlink("../out/secret.json", base / "outrel.json");
        fs::create_directory_symlink(root / "out", base / "outdir");
        fs::create_directory_symlink("a", base / "alias");
        fs::create_symlink("none.json", base / "dangling.json");
        // Points at itself, so following it ends in an error instead of a file.
        fs::create_symlink("loop.json", base / "loop.json");
        // A plain open of a fifo for reading blocks until a writer comes, so a route that opened
        // it that way would hang the test.
        ASSERT_EQ(::mkfifo((base / "fifo.json").c_str(), 0600), 0);
    }
    static void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    static constexpr uint64_t kCap = 64;
    fs::path base;
};

// Both routes give exactly what joining the name and reading the path gave: files inside (links
// included) are read, names that leave the folder and what is no regular file are nothing.
TEST_F(ContainedOpenTest, OpenReadsWhatTheJoinAccepts) {
    struct Case {
        std::string name;
        std::optional<std::string> text;
        const char* error = ""; // what a read says, for a file there that cannot be read
    };
    // The name with the null has length 12: ten characters of "plain.json", the null and the "x".
    // It must be refused, not cut short and opened as plain.json.
    const Case cases[] = {
        {"plain.json", "plain"},
        {"a/b/nested.json", "nested"},
        {"./a//b/nested.json", "nested"},
        {"rel.json", "nested"},
        {"a/up.json", "plain"},
        {"alias/b/nested.json", "nested"},
        {"abs.json", "plain"},  // absolute link pointing inside
        {"back.json", "plain"}, // through the parent of the root and back
        {"full.json", std::string(kCap, 'f')},
        {"big.json", std::nullopt, "larger than 64 bytes"},
        {"out.json", std::nullopt},
        {"outrel.json", std::nullopt},
        {"outdir/secret.json", std::nullopt},
        {"../out/secret.json", std::nullopt},
        {"a/../plain.json", std::nullopt},
        {(base / "plain.json").string(), std::nullopt},
        {"a\\b\\nested.json", std::nullopt},
        {std::string("plain.json\0x", 12), std::nullopt},
        {"dir.json", std::nullopt},
        {"a", std::nullopt},
        {"fifo.json", std::nullopt}, // never waited on
        {"missing.json", std::nullopt},
        {"a/missing/x.json", std::nullopt},
        {"plain.json/x", std::nullopt},
        {"dangling.json", std::nullopt},
        {"loop.json", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
    };
    const ContainedRoot contained(base);
    using Open = FileHandle (ContainedRoot::*)(std::string_view, std::string*, uint64_t*) const;
    // Pointers to members let one loop put the same names and expectations to both routes.
    const std::pair<const char*, Open> routes[] = {{"beneath the handle", &ContainedRoot::Open},
                                                   {"by path", &ContainedRoot::OpenByPath}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What a join and a read of the joined path give.
        std::optional<std::string> joinedText;
        std::string joinedError;
        // The regular-file check keeps the read away from folders and from the fifo, where it
        // could block.
        if (auto joined = contained.Join(c.name); joined && fs::is_regular_file(*joined)) {
            joinedText = FileSystem::ReadText(*joined, kCap, &joinedError);
        }
        EXPECT_EQ(joinedText, c.text);
        // An empty expected error starts with the terminating null, so the check is skipped for
        // it.
        if (*c.error) EXPECT_NE(joinedError.find(c.error), std::string::npos) << joinedError;
        for (const auto& [route, open] : routes) {
            SCOPED_TRACE(route);
            // Both outputs start with values that would be wrong afterwards, so the checks show
            // that the call clears an old error and fills in the size.
            std::string error = "stale";
            uint64_t size = UINT64_MAX;
            FileHandle file = (contained.*open)(c.name, &error, &size);
            EXPECT_EQ(error, "") << "nothing but a failure to open is reported";
            // A file refused at opening must be a case without text and without a read error.
            // big.json does not end here: it opens, and the read refuses it.
            if (!file) {
                EXPECT_FALSE(c.text.has_value());
                EXPECT_STREQ(c.error, "");
                continue;
            }
            // For big.json this is 65, the full size and not the limit.
            EXPECT_EQ(size, fs::file_size(*contained.Join(c.name)));
            // Reads from the handle already open; for big.json the size of 65 exceeds the limit of
            // 64, so the text is nothing and the error names the limit.
            auto text = FileSystem::ReadText(file, base / c.name, kCap, &error, size);
            EXPECT_EQ(text, c.text);
            EXPECT_EQ(text, joinedText);
            if (*c.error) EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    EXPECT_TRUE(errors.empty()) << "no file is quiet";
}

// Finds out by trying whether openat2 works here with RESOLVE_BENEATH. An older kernel lacks the
// call and a sandbox may forbid it; both show as a negative result.
bool KernelOpensBeneath() {
    open_how how{};
    // O_PATH asks for a reference to the folder without opening it for reading, which is enough
    // for a probe.
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH;
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, ".", &how, sizeof how);
    if (fd < 0) return false;
    ::close(static_cast<int>(fd));
    return true;
}

// The handle holds the folder it was made on: a rename of the folder does not move it, while the
// path route looks where the path now leads.
TEST_F(ContainedOpenTest, OpenGoesThroughTheRootHandle) {
    if (!KernelOpensBeneath()) GTEST_SKIP() << "this kernel opens by path only";
    const ContainedRoot contained(base);
    // From here on `base` names nothing, while a handle to the folder follows it to its new name.
    fs::rename(base, root / "moved");
    EXPECT_TRUE(contained.Open("plain.json"));
    EXPECT_FALSE(contained.OpenByPath("plain.json"));
    // A link leaving the folder by name now leads to nothing: answered by the path route too.
    EXPECT_FALSE(contained.Open("back.json"));
    EXPECT_TRUE(errors.empty());
}

// The count includes the descriptor the iteration itself uses. That extra one is in each count, so
// differences between two counts are exact.
size_t OpenDescriptors() {
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

// The root's handle and every opened file are closed by their owners; a moved root keeps working.
TEST_F(ContainedOpenTest, HandlesAreClosedByTheirOwners) {
    const size_t before = OpenDescriptors();
    {
        ContainedRoot first(base);
        EXPECT_EQ(OpenDescriptors(), before + 1);
        ContainedRoot second = std::move(first);
        // Still one more than before: the move hands the descriptor over, where a duplicate would
        // make it two.
        EXPECT_EQ(OpenDescriptors(), before + 1);
        // Covers files that open, directly and through a link, and names that are refused, so a
        // descriptor opened just to look at a folder or a fifo must be closed too.
        for (const char* name : {"plain.json", "abs.json", "dir.json", "missing.json", "fifo.json"}) {
            SCOPED_TRACE(name);
            (void)second.Open(name);
            (void)second.OpenByPath(name);
            EXPECT_EQ(OpenDescriptors(), before + 1);
        }
        FileHandle file = second.Open("rel.json");
        // One for the root and one for the file, which stays open as long as `file` lives.
        EXPECT_EQ(OpenDescriptors(), before + 2);
        EXPECT_EQ(FileSystem::ReadText(file, "rel.json", kCap), "nested");
        ContainedRoot other(root);
        // The root in `second`, the file and the root in `other` make three.
        EXPECT_EQ(OpenDescriptors(), before + 3);
        other = std::move(second); // the handle it had is closed
        EXPECT_EQ(OpenDescriptors(), before + 2);
        EXPECT_EQ(FileSystem::ReadText(other.Open("a/b/nested.json"), "nested.json", kCap), "nested");
    }
    // The block's end destroys `file` and `other`; the two roots moved from have nothing left to
    // close.
    EXPECT_EQ(OpenDescriptors(), before);
}

// A root that was not there when it was made still works by path once it exists.
TEST_F(PathsTest, RootMadeAfterItsContainedRootIsOpenedByPath) {
    const ContainedRoot contained(root / "later");
    EXPECT_FALSE(contained.Open("x.json"));
    fs::create_directories(root / "later");
    std::ofstream(root / "later" / "x.json") << "x";
    // The same object is asked again, so it must look for the folder at the time of the call and
    // not settle for the failure found when it was made.
    FileHandle file = contained.Open("x.json");
    ASSERT_TRUE(file);
    EXPECT_EQ(FileSystem::ReadText(file, "x.json", 10), "x");
}

// No descriptor can be opened while it lives (whatever the rights of the process).
class NoFreeDescriptors {
public:
    // dup returns the lowest free number, and RLIMIT_NOFILE is one above the highest number
    // allowed. With 0 to 4 open, dup gives 5, and a limit of 5 leaves just the numbers already
    // taken. Descriptors that are open keep working.
    NoFreeDescriptors() {
        ::getrlimit(RLIMIT_NOFILE, &_old);
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit limit = _old;
        limit.rlim_cur = static_cast<rlim_t>(lowestFree);
        _active = lowestFree >= 0 && ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
    }
    // The hard limit was left as it was, so raising the soft one back needs no special rights.
    ~NoFreeDescriptors() { ::setrlimit(RLIMIT_NOFILE, &_old); }
    // Tells whether the limit took hold; without it a test would expect failures that do not come.
    bool Active() const { return _active; }

private:
    rlimit _old{};
    bool _active = false;
};

// A file that is there but cannot be opened is reported, as a read of its path would be; what is
// not there stays quiet.
TEST_F(ContainedOpenTest, AFileThatWillNotOpenIsReported) {
    // Made before descriptors run out, so that the root can get its handle.
    const ContainedRoot contained(base);
    using Open = FileHandle (ContainedRoot::*)(std::string_view, std::string*, uint64_t*) const;
    for (Open open : {&ContainedRoot::Open, &ContainedRoot::OpenByPath}) {
        for (const std::string name : {"plain.json", "abs.json", "missing.json", "dir.json"}) {
            SCOPED_TRACE(name);
            // A folder is treated like a missing file: no error, even with no descriptor to be
            // had.
            const bool there = name == "plain.json" || name == "abs.json";
            std::string error;
            errors.clear();
            {
                // The limit ends with this block, before the checks below, so that nothing in them
                // fails for want of a descriptor.
                NoFreeDescriptors full;
                ASSERT_TRUE(full.Active());
                EXPECT_FALSE((contained.*open)(name, &error, nullptr));
                // The error and size outputs are optional, also when opening fails.
                EXPECT_FALSE((contained.*open)(name, nullptr, nullptr));
            }
            if (there) {
                EXPECT_NE(error.find(name), std::string::npos) << error;
                EXPECT_NE(error.find(std::strerror(EMFILE)), std::string::npos) << error;
                EXPECT_TRUE(LoggedError(std::strerror(EMFILE)));
            } else {
                EXPECT_EQ(error, "");
                EXPECT_TRUE(errors.empty());
            }
        }
    }
    // Unreadable by its rights, where the process has to respect them.
    fs::permissions(base / "plain.json", fs::perms::none);
    // A privileged process can read the file despite its rights, so there is no refusal to check
    // and the test ends here.
    if (::access((base / "plain.json").c_str(), R_OK) == 0) return;
    std::string error;
    EXPECT_FALSE(contained.Open("plain.json", &error));
    EXPECT_NE(error.find(std::strerror(EACCES)), std::string::npos) << error;
}

TEST_F(PathsTest, IsInsideComparesWholeSegments) {
    struct Case {
        fs::path candidate;
        bool inside;
    };
    // The root itself counts as inside. The root's name with a "2" added begins with the same
    // characters but is another folder, which a comparison of plain text would let through.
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
    // A trailing slash gives the path an empty last element, which must not count as a segment to
    // match.
    EXPECT_TRUE(IsInside(fs::path(root.string() + "/"), root / "a"));
}

TEST_F(PathsTest, PersistentDataPathDefaultsAndIsCreated) {
    Paths::ResetForTests();
    SetEnv("XDG_DATA_HOME", (root / "xdg").c_str());
    EXPECT_EQ(Paths::PersistentDataPath(), root / "xdg" / "kx-companion");
    EXPECT_TRUE(fs::is_directory(root / "xdg" / "kx-companion"));

    Paths::ResetForTests();
    // The XDG base directory specification wants absolute paths, so a relative value is passed
    // over and the folder comes from HOME.
    SetEnv("XDG_DATA_HOME", "relative/ignored");
    SetEnv("HOME", (root / "home").c_str());
    EXPECT_EQ(Paths::PersistentDataPath(), root / "home" / ".local" / "share" / "kx-companion");
    EXPECT_TRUE(fs::is_directory(root / "home" / ".local" / "share" / "kx-companion"));
}

TEST_F(PathsTest, CachePathFollowsXdgUnlessTheDataFolderWasGiven) {
    // The order that holds: a path given to SetCachePath, then Cache below a given data folder,
    // then an absolute XDG_CACHE_HOME, then .cache below HOME.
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
    // Drops both given paths, so the answer comes from the environment again.
    Paths::ResetForTests();
    EXPECT_EQ(Paths::CachePath(), root / "home" / ".cache" / "kx-companion");
}

TEST_F(PathsTest, SetPersistentDataPathCreatesTheFolderOnUse) {
    Paths::SetPersistentDataPath(root / "custom" / "deep");
    // The setter just keeps the path; the folder is made when PersistentDataPath is asked for.
    EXPECT_FALSE(fs::exists(root / "custom"));
    EXPECT_EQ(Paths::PersistentDataPath(), root / "custom" / "deep");
    EXPECT_TRUE(fs::is_directory(root / "custom" / "deep"));
}

TEST_F(PathsTest, UncreatableDataFolderIsLogged) {
    // No folder can be made below a regular file, whatever the rights of the process. The path is
    // still returned, so a caller has to expect later writes to fail.
    std::ofstream(root / "blocker") << "x";
    Paths::SetPersistentDataPath(root / "blocker" / "data");
    EXPECT_EQ(Paths::PersistentDataPath(), root / "blocker" / "data");
    EXPECT_TRUE(LoggedError("blocker"));
}

TEST_F(PathsTest, InstallAndResourcePathsFollowTheAssetsRoot) {
    Paths::SetAssetsRoot(root / "assets");
    EXPECT_EQ(Paths::ResourcesPath(), root / "assets" / "Resources");
    EXPECT_EQ(Paths::InstallPath(), root / "assets" / "StreamingAssets");
    // The path is absolute and starts with a slash of its own, so the URL has three after "file:".
    EXPECT_EQ(Paths::InstallPathUrl(), "file://" + (root / "assets" / "StreamingAssets").string());

    // A given install path replaces the one derived from the assets root, and the URL follows it.
    Paths::SetInstallPath(root / "installed");
    EXPECT_EQ(Paths::InstallPath(), root / "installed");
    EXPECT_EQ(Paths::InstallPathUrl(), "file://" + (root / "installed").string());
}

TEST_F(PathsTest, RelativeSettingsBecomeAbsolute) {
    Paths::SetAssetsRoot("some/assets");
    EXPECT_TRUE(Paths::AssetsRoot().is_absolute());
    // Made absolute against the working directory, here the one the test runs in.
    EXPECT_EQ(Paths::AssetsRoot(), fs::current_path() / "some" / "assets");
}

} // namespace
} // namespace Platform
