/*
 * Checks how resources are found, loaded, cached and released, and how refused files are
 * explained. ResourcesTest works through the runtime's own Resources on the core fixtures, where
 * background loads and sweeps need frames to finish. ResourceFilesTest builds a folder with links,
 * oversized files and odd names, and calls a Resources object directly without a runtime. The
 * final test joins both operations in a routine that awaits a load and then a sweep.
 */
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

#include "platform/assets/resources/Resources.h"
#include "platform/object/SceneObject.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Json.h"
#include "platform/routine/Routine.h"
#include "support/TestRuntime.h"

using namespace Platform;

namespace {

// Gives the tests a runtime whose resources come from the core fixture folder. The log capture
// used below comes from the base class.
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
    // Compares pointers, not contents: the second load must hand back the same object from the
    // cache.
    EXPECT_EQ(Res().Load<TextAsset>("Data/greeting"), text);

    auto json = Res().Load<JsonAsset>("Data/answer");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->data["answer"], 42);
}

TEST_F(ResourcesTest, MissingOrEscapingPathsAreNullWithAnError) {
    // An absent file, a path that leaves the root and comes back in, an absolute path, one that
    // climbs out midway, and an empty one. The second would reach a real file if it were followed,
    // so it must be refused for its form.
    const char* paths[] = {"Data/nothing", "../Resources/Data/greeting", "/etc/passwd", "Data/../../secret", ""};
    for (const char* p : paths) {
        // Empties the log for each path, so an error found below belongs to this path.
        _log.Clear();
        EXPECT_EQ(Res().Load<TextAsset>(p), nullptr) << p;
        EXPECT_FALSE(_log.Errors().empty()) << p;
    }
}

TEST_F(ResourcesTest, AsyncLoadCompletesOnALaterFrame) {
    auto request = Res().LoadAsync<JsonAsset>("Data/answer");
    // The request is not done on return, even for a small file: callers can rely on at least one
    // frame passing.
    EXPECT_FALSE(request->IsDone());
    Step();
    ASSERT_TRUE(request->IsDone());
    ASSERT_TRUE(request->As<JsonAsset>());
    EXPECT_EQ(request->As<JsonAsset>()->data["answer"], 42);
    EXPECT_EQ(request->As<TextAsset>(), nullptr); // the type test of the result

    auto missing = Res().LoadAsync<JsonAsset>("Data/none");
    Step();
    // A failed load still counts as done and carries the error separately, so code waiting on
    // IsDone does not wait forever.
    EXPECT_TRUE(missing->IsDone());
    EXPECT_TRUE(missing->HasError());
}

TEST_F(ResourcesTest, SweepDropsOnlyUnreferencedAssets) {
    // This pointer is the outside reference that protects the greeting from the sweep. The result
    // of the next load is thrown away, which leaves that asset with the cache as its holder.
    auto kept = Res().Load<TextAsset>("Data/greeting");
    (void)Res().Load<JsonAsset>("Data/answer");
    EXPECT_TRUE(Res().IsCached("Data/answer"));
    auto sweep = Res().UnloadUnusedAssets();
    // The sweep is an operation like a background load: it is requested here and finishes during
    // the next frame.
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

TEST_F(ResourcesTest, WrongTypeOrShapeGivesNull) {
    struct Case {
        const char* name;
        // Load takes its type as a template argument, which a table cannot hold, so each case
        // wraps its call and reports whether something was loaded.
        std::function<bool(Resources&)> loaded;
    };
    const Case cases[] = {
        {"text file as JSON", [](Resources& r) { return r.Load<JsonAsset>("Data/greeting") != nullptr; }},
        {"malformed JSON", [](Resources& r) { return r.Load<JsonAsset>("Data/broken") != nullptr; }},
        {"JSON list as a template", [](Resources& r) { return r.Load<TemplateAsset>("Scenes/SceneList") != nullptr; }},
        {"no loader for the type", [](Resources& r) { return r.Load<Asset>("Data/greeting") != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _log.Clear();
        EXPECT_FALSE(c.loaded(Res()));
        EXPECT_FALSE(_log.Errors().empty());
    }
    // The same file still loads as the type it is.
    EXPECT_TRUE(Res().Load<TextAsset>("Data/greeting"));
    EXPECT_TRUE(Res().TryLoad<TextAsset>("Data/none") == nullptr);
}

// The file reader every JSON loader shares: each failure says why and names the file.
TEST_F(ResourcesTest, LoaderJsonReadSaysWhyAFileIsRefused) {
    struct Case {
        const char* file;
        // Names the expected thing in messages and also demands a JSON object. Null accepts other
        // shapes: SceneList.json, a list, reads with null and is refused as "a template".
        const char* kind;
        const char* error; // empty: read
    };
    const Case cases[] = {
        {"Data/answer.json", "a template", ""},
        {"Scenes/SceneList.json", nullptr, ""},
        {"Scenes/SceneList.json", "a template", "a template must be a JSON object: "},
        {"Data/broken.json", nullptr, "malformed JSON in "},
        {"Data/none.json", nullptr, "cannot read "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // ReadFileJson is static and takes a full file path, so the root is joined here and no
        // resource name lookup takes part.
        const std::filesystem::path file = Res().Root() / c.file;
        std::string error;
        auto json = Resources::ReadFileJson(file, error, c.kind);
        if (*c.error == '\0') {
            EXPECT_TRUE(json.has_value());
            EXPECT_EQ(error, "");
            continue;
        }
        EXPECT_FALSE(json.has_value());
        // Searching backwards from position 0 can match at the start alone, so this tests for a
        // prefix. The file name that follows is checked separately.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }

    // Nested far beyond any content: refused before anything walks it.
    const auto deep = std::filesystem::path(::testing::TempDir()) / ("kx-deep-" + std::to_string(::getpid()) + ".json");
    // The brackets balance and sit inside an object, so the text is valid JSON of the demanded
    // shape and its depth is the one ground for refusal.
    ASSERT_TRUE(FileSystem::WriteText(deep, "{\"children\": " + std::string(200000, '[') + std::string(200000, ']') + "}"));
    std::string error;
    EXPECT_FALSE(Resources::ReadFileJson(deep, error, "a template").has_value());
    EXPECT_NE(error.find("nesting deeper than"), std::string::npos) << error;
    std::filesystem::remove(deep);

    // Beyond the JSON size cap (here a sparse terabyte): refused by its size, never read into memory.
    const auto huge = std::filesystem::path(::testing::TempDir()) / ("kx-huge-" + std::to_string(::getpid()) + ".json");
    ASSERT_TRUE(FileSystem::WriteText(huge, ""));
    // The shift needs the 64-bit type: 1 << 40 does not fit in an int. Extending the file by
    // resizing sets its length without writing that much data.
    std::filesystem::resize_file(huge, uint64_t{1} << 40);
    // Drops the nesting message, so the checks below cannot pass or fail on text from the previous
    // read.
    error.clear();
    EXPECT_FALSE(Resources::ReadFileJson(huge, error, "a template").has_value());
    EXPECT_EQ(error.rfind("cannot read " + huge.string(), 0), 0u) << error;
    EXPECT_NE(error.find("larger than " + std::to_string(kJsonMaxBytes) + " bytes"), std::string::npos) << error;
    std::filesystem::remove(huge);
}

// A resources folder of its own, with links in and out of it.
class ResourceFilesTest : public ::testing::Test {
protected:
    // Builds the "res" root and, beside it, an "out" folder that must stay unreachable. Links of
    // three kinds lead to it or stay inside: relative, absolute and to a directory.
    void SetUp() override {
        namespace fs = std::filesystem;
        base = temp.Path() / "res";
        fs::create_directories(base / "a" / "b");
        // A directory whose name ends in the extension: "dir" plus ".json" exists but is not a
        // file to read.
        fs::create_directories(base / "dir.json");
        fs::create_directories(temp.Path() / "out");
        Write(base / "plain.json", "{\"plain\": 1}");
        Write(base / "a" / "b" / "nested.json", "nested");
        // An empty resource name plus the extension would hit exactly this file, so its presence
        // makes the empty-name cases meaningful.
        Write(base / ".json", "bare extension");
        // 65 bytes, one more than the cap of 64 and so the smallest size that must be refused.
        Write(base / "big.json", std::string(kCap + 1, 'x'));
        Write(base / "list.json", "[1]");
        Write(base / "broken.json", "{");
        Write(temp.Path() / "out" / "secret.json", "{\"secret\": 1}");
        // A relative target is resolved from the link's own folder, so this leads to
        // res/a/b/nested.json and stays within the root.
        fs::create_symlink("a/b/nested.json", base / "rel.json");
        fs::create_symlink(base / "plain.json", base / "abs.json");
        // Found under the root by name, but its target lies outside, so it must be treated as if
        // there were no such resource.
        fs::create_symlink(temp.Path() / "out" / "secret.json", base / "out.json");
        fs::create_directory_symlink(temp.Path() / "out", base / "outdir");
    }
    // Returns void because ASSERT macros need that. A failed write ends this helper and marks the
    // test failed, but does not by itself end SetUp.
    static void Write(const std::filesystem::path& path, const std::string& text) {
        ASSERT_TRUE(FileSystem::WriteText(path, text));
    }

    static constexpr uint64_t kCap = 64;
    TestSupport::TempDir temp;
    TestSupport::LogCapture log;
    std::filesystem::path base;
};

// Reading a resource's text gives what resolving it and reading the file gave, name for name.
TEST_F(ResourceFilesTest, ReadTextGivesWhatResolveAndAReadGave) {
    struct Case {
        std::string path;
        // No text with an empty error means no such resource, as opposed to a file that was found
        // and could not be read.
        std::optional<std::string> text;
        const char* error = ""; // empty: read, or no such file
    };
    // Spaces and a trailing slash around a name are tolerated. Steps to a parent, absolute paths,
    // backslashes and an embedded zero byte are not, and the explicit length of 6 is what keeps
    // that zero in the string. "big" is the one case found but refused on reading.
    const Case cases[] = {
        {"plain", "{\"plain\": 1}"},
        {" plain/ ", "{\"plain\": 1}"},
        {"a/b/nested", "nested"},
        {"rel", "nested"},
        {"abs", "{\"plain\": 1}"},
        {"big", std::nullopt, "larger than 64 bytes"},
        {"out", std::nullopt},
        {"outdir/secret", std::nullopt},
        {"../out/secret", std::nullopt},
        {"a/../plain", std::nullopt},
        {(base / "plain").string(), std::nullopt},
        {"a\\b\\nested", std::nullopt},
        {std::string("plain\0", 6), std::nullopt},
        {"dir", std::nullopt},
        {"a", std::nullopt},
        {"missing", std::nullopt},
        {"", std::nullopt}, // never ".json" itself
        {"  /", std::nullopt},
    };
    const Resources resources(base);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::optional<std::string> resolvedText;
        // The two-step way serves as the reference: resolve the name, then read the file under the
        // same cap. Both ways must agree for each name.
        if (auto file = resources.Resolve(c.path, {".json"})) resolvedText = FileSystem::ReadText(*file, kCap, nullptr);
        // Removes whatever the reference read logged, so the log checks below concern ReadText
        // alone.
        log.Clear();
        // Starts with leftover text to show that ReadText clears the error itself, also when the
        // resource is simply missing.
        std::string error = "stale";
        auto text = resources.ReadText(c.path, ".json", kCap, &error);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(text, resolvedText);
        if (*c.error) EXPECT_NE(error.find(c.error), std::string::npos) << error;
        else EXPECT_EQ(error, "");
        EXPECT_TRUE(log.Errors().empty()) << "a reason asked for is not logged";
        // Without a place for the reason, only a failed read is logged.
        EXPECT_EQ(resources.ReadText(c.path, ".json", kCap), c.text);
        // The same call without an error argument: "big" has to show up in the log, while a
        // missing resource stays silent because its absence may be normal.
        EXPECT_EQ(log.Errors().empty(), *c.error == '\0');
    }
}

TEST_F(ResourceFilesTest, ReadJsonObjectSaysWhyAResourceIsRefused) {
    // Beyond the JSON size cap (a sparse terabyte): refused by its size, never read.
    Write(base / "huge.json", "");
    std::filesystem::resize_file(base / "huge.json", uint64_t{1} << 40);
    struct Case {
        const char* path;
        const char* error; // the start of the message; empty: read
    };
    // A missing name, a link that leads outside and a directory get the same message, so the reply
    // does not tell a caller that something exists outside the root.
    const Case cases[] = {
        {"plain", ""},
        {"abs", ""},
        {"missing", "a settings file is missing: missing"},
        {"out", "a settings file is missing: out"},
        {"dir", "a settings file is missing: dir"},
        {"list", "a settings file must be a JSON object: "},
        {"broken", "malformed JSON in "},
        {"huge", "cannot read "},
    };
    const Resources resources(base);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        auto json = resources.ReadJsonObject(c.path, "a settings file", error);
        EXPECT_EQ(json.has_value(), *c.error == '\0') << error;
        // With an empty expected text this matches whatever the error says, which is why the
        // success branch below also checks that the error is empty.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        if (json) {
            EXPECT_EQ(error, "");
            EXPECT_EQ((*json)["plain"], 1);
        }
    }
    std::string error;
    resources.ReadJsonObject("huge", "a settings file", error);
    EXPECT_NE(error.find((base / "huge.json").string()), std::string::npos) << error;
    EXPECT_NE(error.find("larger than " + std::to_string(kJsonMaxBytes) + " bytes"), std::string::npos) << error;
    // The error still holds the message about the huge file, so finding the broken file's path
    // shows that the new reason reached it.
    resources.ReadJsonObject("broken", "a settings file", error);
    EXPECT_NE(error.find((base / "broken.json").string()), std::string::npos) << error;
}

// Awaits a background load and the sweep, as a loader sequence would.
class Loader : public Component {
    PLATFORM_TYPE_NAME("Test.ResourceLoader")
public:
    std::shared_ptr<JsonAsset> loaded;
    // -1 means the routine has not come that far. The frames are noted right after each await,
    // which shows when it resumed.
    int64_t loadedFrame = -1, sweptFrame = -1;
    Routine CoroutineLoad() {
        auto request = Resources::Current()->LoadAsync<JsonAsset>("Data/answer");
        co_await request;
        loaded = request->As<JsonAsset>();
        loadedFrame = Time::FrameCount();
        // The sweep is requested while the loaded asset is still referenced by this component, so
        // the asset has to survive it.
        auto sweep = Resources::Current()->UnloadUnusedAssets();
        co_await sweep;
        sweptFrame = Time::FrameCount();
    }
};

TEST_F(ResourcesTest, SequenceAwaitsLoadAndSweep) {
    auto* loader = SceneObject::Create("Loader")->AddComponent<Loader>();
    (void)loader->StartCoroutine(loader->CoroutineLoad());
    // Three frames are the least this takes: the load finishes at the end of frame 1, the routine
    // resumes in frame 2 and asks for the sweep, and frame 3 brings it back after that.
    Step(3);
    ASSERT_TRUE(loader->loaded);
    EXPECT_EQ(loader->loaded->data["answer"], 42);
    // Each operation finishes at the end of a frame; the sequence resumes on the next.
    EXPECT_EQ(loader->loadedFrame, 2);
    EXPECT_EQ(loader->sweptFrame, 3);
    EXPECT_TRUE(Res().IsCached("Data/answer")); // still held by the sequence's owner
}

} // namespace
