// The built app as a user runs it: options, failures, the input script, the log file, signals and
// the packing of a copied assets folder.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/AppProcess.h"
#include "app/HeadlessScript.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Json.h"
#include "support/TestRuntime.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using AppTests::ReadAll;
using AppTests::RunApp;
using AppTests::RunResult;

void WriteAll(const fs::path& file, const std::string& text) { ASSERT_TRUE(Platform::FileSystem::WriteText(file, text)) << file; }

class AppExecutableTest : public ::testing::Test {
protected:
    // Runs the app with `args`; with `stopOnOutput`, sends SIGTERM once its standard output holds
    // that text (a machine under load may take any time to get there, so no clock decides).
    RunResult Run(std::vector<std::string> args, std::optional<std::string> stopOnOutput = std::nullopt) {
        return RunApp(_executable, args, _dir.Path(), _env, stopOnOutput);
    }
    // The common options of a headless run on its own data folder.
    std::vector<std::string> Headless(std::vector<std::string> more = {}) {
        std::vector<std::string> args{"--headless", "--data-dir", Data().string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    fs::path Data() const { return _dir.Path() / "data"; }
    fs::path Script(const std::string& text) {
        const fs::path file = _dir.Path() / "script.txt";
        WriteAll(file, text);
        return file;
    }
    // The indented block after "Example:" in the input scripts' documentation.
    static std::string DocumentedExample() {
        const std::string doc = ReadAll(TestSupport::SourceDir() / "docs" / "input-scripts.md");
        size_t at = doc.find("Example:\n\n");
        if (at == std::string::npos) return {};
        at += 10;
        std::string example;
        while (doc.compare(at, 4, "    ") == 0) {
            const size_t end = doc.find('\n', at);
            example += doc.substr(at + 4, end - at - 4) + "\n";
            at = end + 1;
        }
        return example;
    }
    // A copy of the bundled assets that a test may change.
    fs::path CopyAssets() {
        const fs::path copy = _dir.Path() / "assets";
        fs::copy(TestSupport::SourceDir() / "assets", copy, fs::copy_options::recursive);
        return copy;
    }

    TestSupport::TempDir _dir;
    std::vector<std::string> _env; // "NAME=value" added to the app's environment
    std::string _executable = KX_APP_EXECUTABLE;
};

TEST_F(AppExecutableTest, HelpAndVersion) {
    RunResult help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* part : {"Exit codes:", "--version", "--check-content", "--size WxH", "docs/input-scripts.md", "~/.local/share/kx-companion",
                             "~/.cache/kx-companion", "--screenshot FILE.png", "--quiet", "--verbose"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    RunResult version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("kx_app 1.", 0), 0u) << version.out;
    EXPECT_NE(version.out.find("(build "), std::string::npos) << version.out;
}

TEST_F(AppExecutableTest, CommandLineErrorsGiveTheReasonAndPointToHelp) {
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option: --bogus"},
        {{"--frames"}, "missing value for --frames"},
        {{"--screenshot", "shot.bmp"}, "must end in .png"},
        {{"--size", "1280"}, "--size takes"},
        {{"--quiet", "--verbose"}, "exclude each other"},
        {{"--data-dir", ""}, "empty value for --data-dir"},
        {{"--assets", "", "--headless"}, "empty value for --assets"},
        {{"--script", ""}, "empty value for --script"},
    };
    for (const Case& c : cases) {
        RunResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Try 'kx_app --help'"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("Usage:"), std::string::npos) << r.err;
    }
}

TEST_F(AppExecutableTest, UnusableFoldersStopTheAppWithOneLineNamingThem) {
    const fs::path file = _dir.Path() / "a-file";
    WriteAll(file, "x");
    // A folder with Resources/ but no package sources: a run needs both, a content check only the first.
    const fs::path noPackages = _dir.Path() / "no-packages";
    fs::create_directories(noPackages / "Resources");
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const std::vector<Case> cases = {
        {{"--headless", "--assets", (_dir.Path() / "none").string()}, "the assets folder " + (_dir.Path() / "none").string() + " cannot be read"},
        {{"--headless", "--assets", _dir.Path().string()}, "the assets folder " + _dir.Path().string() + " has no readable Resources/"},
        {{"--assets", noPackages.string()}, "the assets folder " + noPackages.string() + " has no readable Packages/"},
        {{"--headless", "--data-dir", (file / "data").string()}, "the data folder " + (file / "data").string()},
    };
    for (const Case& c : cases) {
        RunResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.named << "\n" << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // The default data folder unusable: the line says how to name another.
    _env = {"XDG_DATA_HOME=" + file.string()};
    RunResult byDefault = Run({"--headless", "--frames", "10"});
    EXPECT_EQ(byDefault.exitCode, 2);
    EXPECT_NE(byDefault.err.find("the data folder " + (file / "kx-companion").string() + " cannot be written"), std::string::npos)
        << byDefault.err;
    EXPECT_NE(byDefault.err.find("; --data-dir DIR names another\n"), std::string::npos) << byDefault.err;
}

TEST_F(AppExecutableTest, AHeadlessRunBootsAndReportsEveryKindOfContent) {
    RunResult r = Run(Headless({"--frames", "60"}));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Start-up finished"), std::string::npos) << r.out;
    for (const char* count : {"6 Product", "2 Campaign", "7 Hero", "9 EnemyType", "Content problems: 0 errors"})
        EXPECT_NE(r.out.find(count), std::string::npos) << count << "\n" << r.out;
    EXPECT_NE(r.out.find("Loaded scenes: Titlescreen UI"), std::string::npos);

    // Too few frames to boot: not a success.
    RunResult early = Run(Headless({"--frames", "2"}));
    EXPECT_EQ(early.exitCode, 1);
    EXPECT_NE(early.err.find("before the start-up finished"), std::string::npos) << early.err;

    // Without a display the automatic mode says so in one line.
    RunResult automatic = Run({"--data-dir", Data().string(), "--frames", "60"});
    EXPECT_EQ(automatic.exitCode, 0);
    EXPECT_EQ(automatic.out.rfind("no display: running headless\n", 0), 0u) << automatic.out;
}

TEST_F(AppExecutableTest, AScreenshotThatCannotBeTakenFailsTheRun) {
    // No display: the automatic mode runs headless and has no window to take the picture from.
    RunResult r = Run({"--data-dir", Data().string(), "--frames", "60", "--screenshot", (_dir.Path() / "shot.png").string()});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("kx_app: no screenshot saved: no window"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("Start-up finished"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(_dir.Path() / "shot.png"));
}

TEST_F(AppExecutableTest, NoDisplayGivesTheAppsOwnLinesOnly) {
    // Without any display, and with an X display nobody serves: no window library gets to print
    // its own errors (Wayland's, without a session folder).
    for (const std::vector<std::string>& env : {std::vector<std::string>{}, std::vector<std::string>{"DISPLAY=:7351"}}) {
        _env = env;
        RunResult window = Run({"--window", "--data-dir", Data().string(), "--frames", "60"});
        EXPECT_EQ(window.exitCode, 1);
        EXPECT_EQ(window.err.rfind("kx_app: cannot open a window: ", 0), 0u) << window.err;
        EXPECT_EQ(std::count(window.err.begin(), window.err.end(), '\n'), 1) << window.err;

        RunResult automatic = Run({"--data-dir", Data().string(), "--frames", "60", "--quiet"});
        EXPECT_EQ(automatic.exitCode, 0);
        EXPECT_TRUE(automatic.err.empty()) << automatic.err;
    }
}

TEST_F(AppExecutableTest, UnusableContentEndsTheRunNamingTheFile) {
    const fs::path assets = CopyAssets();
    struct Case {
        std::string file;    // below Resources/
        std::string content; // written over it
    };
    const std::vector<Case> cases = {
        {"Database/Database.json", "{ \"kind\": \"Database\", "},
        {"_version.txt", ""},
        {"Settings/GlobalVariables.json", "{ \"globals\": "},
    };
    for (const Case& c : cases) {
        const fs::path file = assets / "Resources" / c.file;
        const std::string original = ReadAll(file);
        WriteAll(file, c.content);
        RunResult r = Run(Headless({"--assets", assets.string(), "--frames", "60"}));
        // Content the app cannot run on does not pass the content check either.
        RunResult checked = Run({"--check-content", "--data-dir", Data().string(), "--assets", assets.string()});
        WriteAll(file, original);
        EXPECT_EQ(r.exitCode, 1) << c.file;
        EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
        EXPECT_EQ(checked.exitCode, 1) << c.file;
        EXPECT_NE(checked.err.find(file.string()), std::string::npos) << checked.err;
    }
}

TEST_F(AppExecutableTest, AScreenThatCannotBeLoadedFailsTheRun) {
    // The boot scene loads; the title screen it goes on to is damaged.
    const fs::path assets = CopyAssets();
    WriteAll(assets / "Resources" / "Scenes" / "Titlescreen.json", "{ \"objects\": ");
    RunResult r = Run(Headless({"--assets", assets.string(), "--frames", "120"}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("kx_app: Scene 'Titlescreen' couldn't be loaded: Scenes/Titlescreen.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(assets.string()), std::string::npos) << r.err;
}

TEST_F(AppExecutableTest, CheckContentReportsAndFailsOnErrors) {
    RunResult good = Run({"--check-content", "--data-dir", Data().string()});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_NE(good.out.find("Content problems: 0 errors"), std::string::npos) << good.out;
    EXPECT_EQ(good.out.find("Loaded scenes"), std::string::npos); // no frames are run

    // A hero nobody lists and a name missing from the English table are warnings, not errors.
    const fs::path assets = CopyAssets();
    const fs::path heroes = assets / "Resources" / "Database" / "Heroes.json";
    std::string text = ReadAll(heroes);
    const size_t records = text.find("\"records\": [");
    ASSERT_NE(records, std::string::npos);
    text.insert(records + 12, R"({"id": 90, "NameKey": "HERO_NOBODY_NAME"}, )");
    WriteAll(heroes, text);
    RunResult warned = Run({"--check-content", "--data-dir", Data().string(), "--assets", assets.string()});
    EXPECT_EQ(warned.exitCode, 0) << warned.out;
    EXPECT_NE(warned.out.find("0 errors, 2 warnings"), std::string::npos) << warned.out;
    EXPECT_NE(warned.out.find("Hero 90: nothing reaches it"), std::string::npos) << warned.out;
    EXPECT_NE(warned.out.find("Hero 90: NameKey: text key \"HERO_NOBODY_NAME\" is missing from the English table"), std::string::npos)
        << warned.out;
    // A run reports the same at exit.
    RunResult run = Run(Headless({"--assets", assets.string(), "--frames", "60"}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("0 errors, 2 warnings"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("HERO_NOBODY_NAME"), std::string::npos) << run.err;

    // One wrong enum value: one error, naming the allowed values.
    text = ReadAll(heroes);
    const size_t weapon = text.find("\"WeaponType\": \"Melee\"");
    ASSERT_NE(weapon, std::string::npos);
    text.replace(weapon, 21, "\"WeaponType\": \"Laser\"");
    WriteAll(heroes, text);
    RunResult wrong = Run({"--check-content", "--data-dir", Data().string(), "--assets", assets.string()});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.out.find("Content problems: 1 error, 2 warnings\n"), std::string::npos) << wrong.out;
    EXPECT_NE(wrong.out.find("WeaponType: unknown value \"Laser\" (one of None, Melee, Ranged"), std::string::npos) << wrong.out;
    // A run on the same folder runs on what could be loaded, and fails as the check does.
    RunResult wrongRun = Run(Headless({"--assets", assets.string(), "--frames", "60"}));
    EXPECT_EQ(wrongRun.exitCode, 1) << wrongRun.err;
    EXPECT_NE(wrongRun.out.find("Start-up finished"), std::string::npos) << wrongRun.out;
    EXPECT_NE(wrongRun.err.find("kx_app: the content has 1 error "), std::string::npos) << wrongRun.err;

    RunResult broken = Run({"--check-content", "--data-dir", Data().string(), "--assets", TestSupport::FixturePath("content/broken").string()});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_EQ(broken.out.find("Content problems: 0 errors"), std::string::npos) << broken.out;
    EXPECT_NE(broken.out.find("  error: "), std::string::npos) << broken.out;
    // Without English tables the keys are not checked, said once rather than for every key.
    const fs::path tablesMissing = _dir.Path() / "no-tables";
    fs::create_directories(tablesMissing);
    fs::copy(TestSupport::SourceDir() / "assets" / "Resources", tablesMissing / "Resources", fs::copy_options::recursive);
    RunResult untabled = Run({"--check-content", "--data-dir", Data().string(), "--assets", tablesMissing.string()});
    EXPECT_EQ(untabled.exitCode, 0);
    EXPECT_NE(untabled.out.find("Content problems: 0 errors, 1 warning\n  warning: no English text table ("), std::string::npos) << untabled.out;

    // An English table that cannot be read is one error, logged too, and its keys are not each
    // reported missing.
    const fs::path badTable = assets / "Packages" / "localization" / "Localization_en.csv";
    WriteAll(badTable, ReadAll(badTable) + "BROKEN_KEY,\"unclosed\n");
    RunResult unreadable = Run({"--check-content", "--data-dir", Data().string(), "--assets", assets.string()});
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_NE(unreadable.out.find("  error: " + badTable.string() + ": "), std::string::npos) << unreadable.out;
    // Printed once, in the report; the log file has it too.
    EXPECT_EQ(unreadable.err.find(badTable.string()), std::string::npos) << unreadable.err;
    EXPECT_NE(ReadAll(Data() / "Logs" / "kx_app.log").find("Content: " + badTable.string() + ": "), std::string::npos);
    EXPECT_EQ(unreadable.out.find("is missing from the English table"), std::string::npos) << unreadable.out;

    // Quiet: only the errors, on the error stream.
    RunResult quiet = Run({"--check-content", "--quiet", "--data-dir", Data().string(), "--assets", TestSupport::FixturePath("content/broken").string()});
    EXPECT_EQ(quiet.exitCode, 1);
    EXPECT_TRUE(quiet.out.empty()) << quiet.out;
    EXPECT_NE(quiet.err.find("[error] Content: "), std::string::npos) << quiet.err;
    EXPECT_EQ(quiet.err.find("[warning]"), std::string::npos) << quiet.err;
}

// Scenes, templates and machines are loaded as a run loads them; each fault is one error naming
// where it is, with the nearest known name where one is close.
TEST_F(AppExecutableTest, CheckContentLoadsEveryTemplateAndMachineAsTheAppWould) {
    RunResult good = Run({"--check-content", "--data-dir", Data().string()});
    EXPECT_EQ(good.exitCode, 0) << good.out << good.err;
    EXPECT_NE(good.out.find("Checked: 5 scenes, "), std::string::npos) << good.out;
    EXPECT_TRUE(good.err.empty()) << good.err;

    const fs::path assets = CopyAssets();
    const fs::path mission = assets / "Resources" / "Missions" / "M3001.json";
    auto tree = Platform::ParseJson(ReadAll(mission));
    ASSERT_TRUE(tree);
    Platform::Json* machine = nullptr;
    for (auto& c : (*tree)["components"])
        if (c["type"] == "Platform.StateMachineComponent") machine = &c["fields"]["machine"];
    ASSERT_NE(machine, nullptr);
    Platform::Json& waiting = (*machine)["states"][0];
    ASSERT_EQ(waiting["name"], "Waiting");
    waiting["actions"].push_back(Platform::Json::parse(R"({"type": "Platform.Actions.CheckBol"})"));
    waiting["actions"][0]["fields"]["boolVariable"] = Platform::Json::parse(R"({"var": "BeaconLitt"})");
    waiting["actions"][1]["fields"]["isTrue"] = 3;
    waiting["transitions"][0]["to"] = "Victroy";
    for (auto& child : (*tree)["children"])
        if (child.contains("template")) child["template"] = "Missions/MissionController";
    WriteAll(mission, tree->dump(1));
    // A template nobody places is still checked; one that cannot be read is one error.
    WriteAll(assets / "Resources" / "Tasks" / "Broken.json", "{ \"name\": \"Broken\", ");
    WriteAll(assets / "Resources" / "Perils" / "P5001.json",
             R"({"name": "P5001", "components": [{"type": "QRN.KX.KX_Peril"}], "children": [{"template": "Perils/Missing"}]})");

    RunResult r = Run({"--check-content", "--data-dir", Data().string(), "--assets", assets.string()});
    EXPECT_EQ(r.exitCode, 1);
    const std::string where = "Missions/M3001: M3001 component 1 (Platform.StateMachineComponent) field \"machine\" machine \"Quest\" "
                              "state \"Waiting\"";
    const std::vector<std::string> expected = {
        where + " action 2 (Platform.Actions.CheckBol): unknown action type \"Platform.Actions.CheckBol\" (did you mean "
                "\"Platform.Actions.CheckBool\"?)",
        where + " action 0 (Platform.Actions.CheckBool) field \"boolVariable\": unknown variable \"BeaconLitt\" (did you mean \"BeaconLit\"?)",
        where + " action 1 (Platform.Actions.CheckBool) field \"isTrue\": expected an event name",
        where + ": transition on \"WON\" to a missing state \"Victroy\" (did you mean \"Victory\"?)",
        "Missions/M3001: M3001/GameObject: template not found: Missions/MissionController (did you mean \"Missions/MissionControllers\"?)",
        "Tasks/Broken.json: JSON: malformed text: ",
        "Perils/P5001: P5001/GameObject: template not found: Perils/Missing\n",
        "Perils/P5001: P5001 component 0: unknown component type \"QRN.KX.KX_Peril\"",
    };
    for (const std::string& e : expected) {
        const size_t at = r.out.find(e);
        EXPECT_NE(at, std::string::npos) << e << "\n" << r.out;
        // Once in the report, and nowhere on the error stream.
        EXPECT_EQ(at, r.out.rfind(e)) << e << "\n" << r.out;
        EXPECT_EQ(r.err.find(e), std::string::npos) << e << "\n" << r.err;
    }
    EXPECT_NE(r.out.find("  error: Missions/M3001: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Content problems: 8 errors"), std::string::npos) << r.out;
}

// The format's documentation shows a minimal complete mission: it loads without a fault in place of
// a bundled one.
TEST_F(AppExecutableTest, TheDocumentedMinimalMissionLoadsWithoutAFault) {
    const std::string doc = ReadAll(TestSupport::SourceDir() / "docs" / "templates.md");
    const size_t section = doc.find("## A minimal complete mission");
    ASSERT_NE(section, std::string::npos);
    const size_t start = doc.find("```json\n", section);
    ASSERT_NE(start, std::string::npos);
    const size_t end = doc.find("```\n", start + 8);
    ASSERT_NE(end, std::string::npos);
    const std::string example = doc.substr(start + 8, end - start - 8);
    ASSERT_TRUE(Platform::ParseJson(example)) << example;
    const fs::path assets = CopyAssets();
    WriteAll(assets / "Resources" / "Missions" / "M3001.json", example);
    RunResult r = Run({"--check-content", "--data-dir", Data().string(), "--assets", assets.string()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Content problems: 0 errors"), std::string::npos) << r.out;
}

TEST_F(AppExecutableTest, ScriptErrorsNameTheLineAndTheExpectedForms) {
    struct Case {
        std::string text;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"wait frames 2\njump 3\n", "line 2: unknown command: jump; expected one of: wait frames N | wait seconds S"},
        {"wait 3\n", "line 1: malformed command: wait; expected one of:"},
        {"# half a frame\nwait frames 1.5\n", "line 2: wait frames takes a whole number"},
    };
    for (const Case& c : cases) {
        RunResult r = Run(Headless({"--script", Script(c.text).string()}));
        EXPECT_EQ(r.exitCode, 2) << c.text;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
    RunResult missing = Run(Headless({"--script", (_dir.Path() / "none.txt").string()}));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("cannot read the script"), std::string::npos);

    // What is not a regular file is refused before it is opened: a FIFO nobody writes would block
    // the open for ever.
    const fs::path fifo = _dir.Path() / "script.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& odd : {fifo, _dir.Path()}) {
        RunResult r = Run(Headless({"--script", odd.string()}));
        EXPECT_EQ(r.exitCode, 2) << odd;
        EXPECT_NE(r.err.find("cannot read the script " + odd.string() + " (not a regular file)"), std::string::npos) << r.err;
    }

    // The content check reads the script too, and refuses a bad one as a run would.
    RunResult checked = Run({"--check-content", "--data-dir", Data().string(), "--script", Script("wait frames 0x10\n").string()});
    EXPECT_EQ(checked.exitCode, 2);
    EXPECT_NE(checked.err.find("line 1: wait takes a number"), std::string::npos) << checked.err;
    RunResult checkedFine = Run({"--check-content", "--data-dir", Data().string(), "--script", Script("wait frames 16\nquit\n").string()});
    EXPECT_EQ(checkedFine.exitCode, 0) << checkedFine.err;
}

TEST_F(AppExecutableTest, AScriptBeyondTheSizeCapIsRefusedBeforeItRuns) {
    // A comment line fills the script up to the cap.
    const auto filled = [](size_t size) {
        const std::string head = "wait seconds 0.5\nquit\n";
        return head + "#" + std::string(size - head.size() - 2, 'x') + "\n";
    };
    RunResult atCap = Run(Headless({"--script", Script(filled(App::kMaxScriptBytes)).string()}));
    EXPECT_EQ(atCap.exitCode, 0) << atCap.err;
    RunResult beyond = Run(Headless({"--script", Script(filled(App::kMaxScriptBytes + 1)).string()}));
    EXPECT_EQ(beyond.exitCode, 2);
    EXPECT_NE(beyond.err.find("cannot read the script"), std::string::npos) << beyond.err;
    EXPECT_NE(beyond.err.find("larger than " + std::to_string(App::kMaxScriptBytes) + " bytes"), std::string::npos) << beyond.err;
}

TEST_F(AppExecutableTest, AScriptPlaysWithAByteOrderMarkAndCountsFailedSteps) {
    RunResult r = Run(Headless({"--script", Script("\xEF\xBB\xBFwait seconds 0.5\ndump texts\nquit\n").string()}));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Visible texts:\n  Play\n"), std::string::npos) << r.out;

    RunResult failed = Run(Headless({"--script", Script("wait seconds 0.5\ntap-object Nowhere/At All\n").string()}));
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.err.find("line 2: nothing to tap at Nowhere/At All"), std::string::npos) << failed.err;
}

TEST_F(AppExecutableTest, TheDocumentedExampleScriptPlays) {
    const std::string example = DocumentedExample();
    ASSERT_NE(example.find("tap-object"), std::string::npos) << example;
    RunResult r = Run(Headless({"--script", Script(example).string()}));
    EXPECT_EQ(r.exitCode, 0) << example << r.err;
    EXPECT_NE(r.out.find("Visible texts:"), std::string::npos) << r.out;
}

// The documented example sets up a new game by taps and a typed party name: the game's first save
// is in slot 2 of the empty data folder, under that name.
TEST_F(AppExecutableTest, TheExampleScriptStartsANewGameInItsSlotUnderTheTypedName) {
    const std::string example = DocumentedExample();
    ASSERT_NE(example.find("type Tide Wardens"), std::string::npos) << example;
    RunResult r = Run(Headless({"--script", Script(example).string()}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Slot 2 is the folder of index 1.
    const fs::path slot2 = Data() / "SavedGames" / "1" / "SavedGameA";
    ASSERT_TRUE(fs::exists(slot2)) << r.out;
    EXPECT_NE(ReadAll(slot2).find("Tide Wardens"), std::string::npos);
    EXPECT_FALSE(fs::exists(Data() / "SavedGames" / "0" / "SavedGameA"));
    // The run's account: the starting mission begun and left in its set-up, and the slot.
    EXPECT_NE(r.out.find("\nPlayed:\n  A Light on the Water (3001): not finished during its set-up, 0 enemy cards, +0 credits, +0 fame\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\nSaves:\n  slot 2: CAM_1, mission 3001, party \"Tide Wardens\"\n"), std::string::npos) << r.out;
}

// A party name typed with label markup in it is shown as typed, in the name field and on its save
// slot in the next run, and saved as typed.
TEST_F(AppExecutableTest, ATypedPartyNameWithBracketsShowsAsTyped) {
    const std::string typed = "[ff0000]Red[-] [b]Guard[/b] [[]";
    std::string example = DocumentedExample();
    const std::string line = "type Tide Wardens\n";
    const size_t at = example.find(line);
    ASSERT_NE(at, std::string::npos) << example;
    example.replace(at, line.size(), "type " + typed + "\nwait frames 2\ndump texts\n");
    RunResult first = Run(Headless({"--script", Script(example).string()}));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.out.find("  " + typed + "\n"), std::string::npos) << "the name field shows it as typed\n" << first.out;
    const fs::path slot2 = Data() / "SavedGames" / "1" / "SavedGameA";
    ASSERT_TRUE(fs::exists(slot2)) << first.out;
    EXPECT_NE(ReadAll(slot2).find("\"PartyName\":\"" + typed + "\""), std::string::npos) << ReadAll(slot2).substr(0, 600);

    const std::string load = "wait seconds 3\n"
                             "tap-object UI Root/PanelTitlescreen/StartUpMenu/MenuButtons/GridButtons/ButtonLoad\n"
                             "wait seconds 3\n"
                             "dump texts\n"
                             "quit\n";
    RunResult second = Run(Headless({"--script", Script(load).string()}));
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.out.find("  " + typed + "\n"), std::string::npos) << "its slot shows it as typed\n" << second.out;
}

TEST_F(AppExecutableTest, QuietShowsOnlyErrorsAndTheLogFileRotates) {
    RunResult quiet = Run(Headless({"--frames", "60", "--quiet"}));
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_TRUE(quiet.out.empty()) << quiet.out;
    EXPECT_TRUE(quiet.err.empty()) << quiet.err;
    const fs::path log = Data() / "Logs" / "kx_app.log";
    EXPECT_NE(ReadAll(log).find("kx_app 1."), std::string::npos);

    RunResult verbose = Run(Headless({"--frames", "60", "--verbose"}));
    EXPECT_EQ(verbose.exitCode, 0);
    EXPECT_NE(verbose.err.find("[info] kx_app 1."), std::string::npos) << verbose.err;
    // Each run starts its own file and keeps the earlier ones.
    EXPECT_TRUE(fs::exists(Data() / "Logs" / "kx_app.1.log"));
    EXPECT_NE(ReadAll(log).find("kx_app 1."), std::string::npos);
}

TEST_F(AppExecutableTest, TerminationStopsAHeadlessRunCleanlyWithTheReport) {
    // The script's dump shows the start-up is over; the signal then comes during the long wait.
    const fs::path script = Script("wait seconds 1\ndump texts\nwait frames 100000000\n");
    RunResult r = Run(Headless({"--script", script.string()}), "Visible texts:");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Start-up finished"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Loaded scenes:"), std::string::npos) << r.out;
}

TEST_F(AppExecutableTest, ACopiedAssetsFolderBringsItsOwnTextTables) {
    const fs::path assets = CopyAssets();
    const fs::path table = assets / "Packages" / "localization" / "Localization_en.csv";
    const fs::path script = Script("wait seconds 0.5\ndump texts\nquit\n");
    std::string text = ReadAll(table);
    const size_t at = text.find("UI_PLAY,Play");
    ASSERT_NE(at, std::string::npos);
    for (const std::string shown : {"Begin", "Set Out"}) {
        text.replace(at, text.find('\n', at) - at, "UI_PLAY," + shown);
        WriteAll(table, text);
        // A source newer than the copy is packed again.
        fs::last_write_time(table, fs::file_time_type::clock::now() + std::chrono::seconds(shown == "Begin" ? 1 : 2));
        RunResult r = Run(Headless({"--assets", assets.string(), "--script", script.string()}));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("Visible texts:\n  " + shown + "\n"), std::string::npos) << r.out;
    }
    EXPECT_TRUE(fs::is_directory(Data() / "Cache" / "Installed"));

    // Package sources that cannot be packed end the run naming their manifest.
    const fs::path manifest = assets / "Packages" / "packages.json";
    WriteAll(manifest, "{ \"packages\": ");
    RunResult broken = Run(Headless({"--assets", assets.string(), "--frames", "60"}));
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.err.find("kx_app: " + manifest.string() + ": "), std::string::npos) << broken.err;
}

TEST_F(AppExecutableTest, ARunEndsWithASummaryAndTheObjectTreeOnlyWhenAskedFor) {
    RunResult normal = Run(Headless({"--frames", "60"}));
    EXPECT_EQ(normal.exitCode, 0) << normal.err;
    EXPECT_NE(normal.out.find("Ran 60 frames"), std::string::npos) << normal.out;
    EXPECT_NE(normal.out.find("Loaded scenes: Titlescreen UI\n"), std::string::npos) << normal.out;
    EXPECT_EQ(normal.out.find("Objects:"), std::string::npos) << normal.out;

    RunResult verbose = Run(Headless({"--frames", "60", "--verbose"}));
    EXPECT_NE(verbose.out.find("Objects:\n"), std::string::npos) << verbose.out;
    RunResult dumped = Run(Headless({"--script", Script("wait seconds 0.5\ndump hierarchy\nquit\n").string()}));
    EXPECT_EQ(dumped.exitCode, 0) << dumped.err;
    ASSERT_NE(dumped.out.find("Objects:\n"), std::string::npos) << dumped.out;
    EXPECT_EQ(dumped.out.find("Objects:\n"), dumped.out.rfind("Objects:\n")) << "the tree once, for the dump";
}

TEST_F(AppExecutableTest, ASecondInstanceOnTheSameDataFolderSaysSoAndExits) {
    fs::create_directories(Data());
    const fs::path lock = Data() / "kx_app.lock";
    {
        // Held the way a running app holds it.
        Platform::FileHandle held(::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
        ASSERT_TRUE(held);
        ASSERT_EQ(::flock(held.Get(), LOCK_EX | LOCK_NB), 0);
        const std::string pid = std::to_string(::getpid()) + "\n";
        ASSERT_EQ(::pwrite(held.Get(), pid.data(), pid.size(), 0), static_cast<ssize_t>(pid.size()));
        for (const std::vector<std::string>& args : {Headless({"--frames", "60"}), std::vector<std::string>{"--check-content", "--data-dir", Data().string()}}) {
            RunResult second = Run(args);
            EXPECT_EQ(second.exitCode, 1);
            EXPECT_NE(second.err.find("kx_app: another kx_app (process " + std::to_string(::getpid()) + ") is running on the data folder " + Data().string()),
                      std::string::npos)
                << second.err;
            EXPECT_TRUE(second.out.empty()) << second.out;
        }
        // Nothing of the data folder was touched: no log was started.
        EXPECT_FALSE(fs::exists(Data() / "Logs" / "kx_app.log"));
    }
    // Its holder gone, the file left behind does not count; a finished run gives the lock back.
    ASSERT_TRUE(fs::exists(lock));
    for (int run = 0; run < 2; ++run) {
        RunResult r = Run(Headless({"--frames", "60"}));
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
    EXPECT_EQ(ReadAll(lock), "");
}

// The device module takes what it calls from the app, which exports just those: it opens, draws
// and plays in the app, built and installed alike (on SDL's offscreen and dummy drivers).
TEST_F(AppExecutableTest, TheWindowModuleOpensInTheApp) {
    _env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    RunResult r = Run({"--window", "--data-dir", Data().string(), "--frames", "30", "--screenshot", (_dir.Path() / "shot.png").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(_dir.Path() / "shot.png"));
}

// The installed app (cmake --install) finds its assets under the prefix, with no source tree.
TEST_F(AppExecutableTest, TheInstalledAppRunsOnTheAssetsInstalledWithIt) {
    const fs::path prefix = _dir.Path() / "prefix";
    const std::string command = std::string("'") + KX_CMAKE_COMMAND + "' --install '" + KX_BUILD_DIR + "' --prefix '" + prefix.string() + "' > '" +
                                (_dir.Path() / "install.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadAll(_dir.Path() / "install.txt");
    const fs::path app = prefix / "bin" / "kx_app";
    ASSERT_TRUE(fs::exists(app));
    EXPECT_TRUE(fs::is_directory(prefix / "share" / "kx-companion" / "Resources"));
    EXPECT_TRUE(fs::exists(prefix / "lib" / "kx-companion" / "libkx_devices.so"));
    _executable = app.string();
    RunResult r = Run(Headless({"--frames", "60"}));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Assets: " + (prefix / "share" / "kx-companion").string() + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Start-up finished"), std::string::npos) << r.out;
    // Its window comes from the module installed beside it.
    _env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    RunResult window = Run({"--window", "--data-dir", Data().string(), "--frames", "30"});
    EXPECT_EQ(window.exitCode, 0) << window.err;
}

} // namespace

TEST_F(AppExecutableTest, CheckContentWarnsOnMissingAndUnnamedPicturesAndSounds) {
    // The bundled content names every picture and sound it has, and has every one it names.
    RunResult good = Run({"--check-content", "--data-dir", Data().string()});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_NE(good.out.find("Content problems: 0 errors, 0 warnings"), std::string::npos) << good.out;

    const fs::path assets = CopyAssets();
    const fs::path resources = assets / "Resources";
    fs::remove(resources / "Textures" / "Heroes" / "KAEL_Portrait.png");
    fs::copy_file(resources / "Textures" / "Map" / "LocationGlow.png", resources / "Textures" / "Stray.png");
    fs::remove(resources / "Music" / "Galaxy.wav");
    const fs::path mission = resources / "Missions" / "M3001.json";
    std::string text = ReadAll(mission);
    const size_t crate = text.find("\"spriteName\": \"Crate_");
    ASSERT_NE(crate, std::string::npos);
    text.replace(crate, 21, "\"spriteName\": \"Barrel_");
    WriteAll(mission, text);
    const fs::path cutscenes = resources / "Database" / "Cutscenes.json";
    text = ReadAll(cutscenes);
    const size_t clip = text.find("\"AudioClipName\": \"Cutscene_Victory\"");
    ASSERT_NE(clip, std::string::npos);
    text.replace(clip, 35, "\"AudioClipName\": \"Cutscene_Unknown\"");
    WriteAll(cutscenes, text);

    RunResult warned = Run({"--check-content", "--data-dir", Data().string(), "--assets", assets.string()});
    EXPECT_EQ(warned.exitCode, 0) << warned.out;
    for (const char* line : {"warning: Database/Heroes.json: Textures/Heroes/KAEL_Portrait is missing",
                             "warning: picture Textures/Stray: nothing names it",
                             "warning: Sounds/SoundBank.json: Music/Galaxy is missing",
                             "warning: Missions/M3001.json: sprite Barrel_",
                             "warning: Database/Cutscenes.json: music Cutscene_Unknown is no song of Sounds/SoundBank"})
        EXPECT_NE(warned.out.find(line), std::string::npos) << line << "\n" << warned.out;
    EXPECT_NE(warned.out.find("0 errors, 5 warnings"), std::string::npos) << warned.out;
}

// A record's template is read only when the record is played; the check finds a missing one of
// any kind of record at once.
TEST_F(AppExecutableTest, CheckContentWarnsOnARecordsMissingTemplate) {
    const fs::path assets = CopyAssets();
    const fs::path resources = assets / "Resources";
    for (const char* removed : {"Missions/M3103.json", "Tasks/T4002.json", "MiniQuests/Q8001.json"}) ASSERT_TRUE(fs::remove(resources / removed)) << removed;
    RunResult warned = Run({"--check-content", "--data-dir", Data().string(), "--assets", assets.string()});
    for (const char* line : {"warning: Database/Missions.json: ObjectTemplate Missions/M3103 is missing",
                             "warning: Database/Tasks.json: ObjectTemplate Tasks/T4002 is missing",
                             "warning: Database/MiniQuests.json: ObjectTemplate MiniQuests/Q8001 is missing"})
        EXPECT_NE(warned.out.find(line), std::string::npos) << line << "\n" << warned.out;
    EXPECT_NE(warned.out.find("0 errors, 3 warnings"), std::string::npos) << warned.out;
}
