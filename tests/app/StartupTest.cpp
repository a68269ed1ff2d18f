// The start-up sequence end to end on the bundled content, headless, on the test clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/AppSetup.h"
#include "content/KX_Database.h"
#include "content/KX_GameData.h"
#include "content/KX_ProductModel.h"
#include "content/KX_UserCollectionManager.h"
#include "framework/AssetPackageManager.h"
#include "framework/PersistentSceneObject.h"
#include "platform/assets/packages/PackageTestServer.h"
#include "platform/fsm/FsmGlobals.h"
#include "platform/object/Layers.h"
#include "platform/world/Scene.h"
#include "platform/system/Application.h"
#include "platform/system/FileSystem.h"
#include "platform/system/JsonRecord.h"
#include "platform/system/Paths.h"
#include "platform/system/PlayerPrefs.h"
#include "platform/widgets/Localization.h"
#include "support/TestRuntime.h"
#include "ui/KX_AssetLoader.h"

using QRN::Common::AssetPackageManager;
using QRN::Common::PersistentSceneObject;
using QRN::KX::KX_AssetLoader;

namespace {

// Boots the app inside the test process and checks what the start-up sequence leaves behind:
// merged text tables, loaded scenes, the catalogue and the boot object. A test normally calls
// Boot, which loads the Boot scene, and then RunStartup, which steps frames until the title screen
// and the UI are in. Anything the sequence reads, such as preferences, the install path or a
// package server, has to be set before Boot. Much of the state involved is static and outlives a
// runtime, so SetUp and TearDown both reset it around the base fixture.
class StartupTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        // Set again for each test, because InstallWithTextPackages points it to a temporary
        // directory.
        Platform::Paths::SetInstallPath(App::DefaultInstallDir());
        KX_AssetLoader::ResetState();
        AssetPackageManager::ResetState();
        Platform::Localization::Clear();
        // The catalogue keeps the models of the database it was built from; each run has its own.
        QRN::KX::KX_UserCollectionManager::Clear();
        RuntimeTest::SetUp();
    }
    void TearDown() override {
        // The services were built on the runtime, so they are released before the base class tears
        // it down.
        _services.reset();
        QRN::KX::KX_UserCollectionManager::Clear();
        RuntimeTest::TearDown();
        Platform::FsmGlobals::Clear();
        Platform::Layers::Reset();
        KX_AssetLoader::ResetState();
        AssetPackageManager::ResetState();
        Platform::Localization::Clear();
    }

    // The same address goes to the services and to the asset loader. Call it before Boot to choose
    // a server; with the default, empty address the tests run on the installed packages.
    void MakeServices(const std::string& server = {}) {
        _services = std::make_unique<App::AppServices>(Rt(), false, server);
        KX_AssetLoader::SetAssetPackagesURL(server);
    }
    PersistentSceneObject* Boot(Platform::LoadSceneMode mode = Platform::LoadSceneMode::Single) {
        // Services made earlier by the test are kept, so its server address is not replaced by the
        // default one.
        if (!_services) MakeServices();
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns
        // void.
        EXPECT_NE(Rt().Scenes().LoadSceneNow("Boot", mode), nullptr);
        return PersistentSceneObject::Instance();
    }
    // Runs frames until the sequence ended and the first scenes are in.
    bool RunStartup(int maxFrames = 3000) {
        // Returns false when maxFrames pass first. The finished flag alone is not enough, as the
        // tests go on to use the two scenes.
        return Rt().StepUntil(
            [] {
                // Before a boot object exists the condition is simply false, and stepping goes on.
                auto* boot = PersistentSceneObject::IsInitialized() ? PersistentSceneObject::Instance() : nullptr;
                return boot && boot->StartupFinished() && Platform::Runtime::Get().Scenes().IsLoaded("Titlescreen") &&
                       Platform::Runtime::Get().Scenes().IsLoaded("UI");
            },
            maxFrames);
    }
    // Counts lines, not occurrences, and just those still in the log: a test that clears the log
    // starts again from zero.
    int CountLog(const std::string& fragment) const {
        int n = 0;
        for (auto& l : _log.Lines())
            if (l.message.find(fragment) != std::string::npos) ++n;
        return n;
    }

    // The bundled packages installed afresh with extra text packages (package, table name), each
    // holding the same small table, and without the bundled tables named in `leftOut` (by file).
    void InstallWithTextPackages(const std::vector<std::pair<std::string, std::string>>& extra, const std::vector<std::string>& leftOut = {}) {
        // Works on a copy, so the source tree is not changed. Call this at most once a test: a
        // second copy into the same directory would throw on the files already there.
        std::filesystem::copy(TestSupport::SourceDir() / "assets/Packages", _sources.Path(), std::filesystem::copy_options::recursive);
        auto packages = Platform::ParseJson(*Platform::FileSystem::ReadText(_sources.Path() / "packages.json"));
        // A fatal assertion leaves this helper but not the test that called it, which is why
        // callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(packages);
        for (auto& package : (*packages)["packages"]) {
            auto& assets = package["assets"];
            // erase returns the element after the removed one, so the iterator is advanced by hand
            // only when an asset is kept. A package that loses its last asset stays in the list.
            for (auto it = assets.begin(); it != assets.end();)
                it = std::find(leftOut.begin(), leftOut.end(), (*it)["file"].get<std::string>()) != leftOut.end() ? assets.erase(it) : it + 1;
        }
        for (const auto& [package, table] : extra)
            (*packages)["packages"].push_back({{"name", package}, {"assets", {{{"file", "T.csv"}, {"name", table}}}}});
        // The edited list has to be written before packing, and the install path switched before
        // Boot, or the start-up would run on the bundled packages.
        TestSupport::WritePackageSources(_sources.Path(), packages->dump());
        ASSERT_TRUE(TestSupport::PackInto(_sources.Path(), _install.Path()));
        Platform::Paths::SetInstallPath(_install.Path());
    }

    // Null until MakeServices runs; Boot uses that to see whether it has to make them.
    std::unique_ptr<App::AppServices> _services;
    // These outlive TearDown and are removed with the fixture, so the packages stay on disk while
    // the runtime is taken down.
    TestSupport::TempDir _sources, _install;
};

TEST_F(StartupTest, LanguagesMergeEnglishFirstThenTheChosenOne) {
    struct Case {
        std::string preference; // empty: unset
        std::vector<std::string> tables;
        std::string language;
    };
    const std::vector<Case> cases = {
        {"", {"Localization_en", "Tasks_en"}, "English"},
        {"en", {"Localization_en", "Tasks_en"}, "English"},
        {"de", {"Localization_en", "Tasks_en", "Localization_de", "Tasks_de"}, "German"},
        // A stored code that is no interface language counts as English.
        {"xx", {"Localization_en", "Tasks_en"}, "English"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("PREF_LANGUAGE=" + c.preference);
        // gtest calls SetUp once for the whole test, so each case rebuilds the fixture by hand.
        // The first round takes down what gtest set up, and gtest's own TearDown cleans up after
        // the last.
        TearDown();
        SetUp();
        // Must come after SetUp and before Boot, as the start-up chooses its tables by this value.
        if (!c.preference.empty()) Platform::PlayerPrefs::SetString("PREF_LANGUAGE", c.preference);
        PersistentSceneObject* boot = Boot();
        ASSERT_NE(boot, nullptr);
        ASSERT_TRUE(RunStartup());
        // The vectors are compared in order: for "de" both English tables must come first and the
        // two German ones after them.
        EXPECT_EQ(boot->LoadedLocalizationFiles(), c.tables);
        EXPECT_TRUE(boot->MainLocalizationLoaded());
        EXPECT_EQ(Platform::Localization::Language(), c.language);
        EXPECT_EQ(CountLog("Unable to communicate"), 0);
    }
}

TEST_F(StartupTest, ProjectSettingsDeclareTheGlobalsAndLayersBeforeTheBootScene) {
    // Boot is not called, so whatever is found below was declared by making the services alone.
    MakeServices();
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(_log.Errors().empty()) << _log.Errors().front();
    using Platform::FsmVarKind;
    struct Global {
        const char* name;
        FsmVarKind kind;
    };
    // Every global the app and the scripts share.
    const Global globals[] = {
        {"Peril", FsmVarKind::Int}, {"PartyGold", FsmVarKind::Int}, {"PlayerCount", FsmVarKind::Int},
        {"Campaign/DayCounter", FsmVarKind::Int}, {"Fame", FsmVarKind::Int}, {"MedpackCount", FsmVarKind::Int},
        {"Round", FsmVarKind::Int}, {"ExtraActivationIndex", FsmVarKind::Int}, {"Campaign/MinWeaponValue", FsmVarKind::Int},
        {"Campaign/MaxWeaponValue", FsmVarKind::Int}, {"Campaign/ItemFameThreshold", FsmVarKind::Int},
        {"Campaign/MaxSkillLevel", FsmVarKind::Int}, {"MissionFame", FsmVarKind::Int},
        {"Campaign/ItemCurrencyBalance", FsmVarKind::Int}, {"Raid/ObjectivesBase", FsmVarKind::Int},
        {"Raid/ObjectivesBonus", FsmVarKind::Int}, {"Raid/Enemies", FsmVarKind::Int}, {"Raid/Penalties", FsmVarKind::Int},
        {"IsTutorial", FsmVarKind::Bool}, {"MinorPerilTriggered", FsmVarKind::Bool}, {"MajorPerilTriggered", FsmVarKind::Bool},
        {"DeadlyPerilTriggered", FsmVarKind::Bool}, {"Campaign/HasPendingSkills", FsmVarKind::Bool},
        {"PartyName", FsmVarKind::String}, {"Attrition", FsmVarKind::Float}, {"Campaign/Threat", FsmVarKind::Float},
        {"Threat", FsmVarKind::Float}, {"EnemyCount", FsmVarKind::Int}, {"XPCount", FsmVarKind::Int},
        {"Campaign/CurrentLocation", FsmVarKind::Int}, {"Campaign/CampaignDifficulty", FsmVarKind::Int},
        {"Peril Reduction", FsmVarKind::Int}, {"Act", FsmVarKind::Int},
    };
    ASSERT_TRUE(Platform::FsmGlobals::IsDeclared());
    // The equal count together with the lookups below makes the list exact: a new global needs a
    // row here, and a removed one must lose its row.
    EXPECT_EQ(Platform::FsmGlobals::Variables().Count(), std::size(globals));
    for (const Global& g : globals) {
        const Platform::FsmVariable* v = Platform::FsmGlobals::Variables().Find(g.name);
        ASSERT_NE(v, nullptr) << g.name;
        EXPECT_EQ(v->Kind(), g.kind) << g.name;
        EXPECT_NE(Platform::FsmGlobals::StartValue(g.name), nullptr) << g.name;
    }
    EXPECT_EQ(Platform::Layers::NameToLayer("Nodes"), 8);
    // Compares positions instead of fixed numbers, so layers may be added between the two.
    EXPECT_LT(Platform::SortingLayers::IndexOf("Default"), Platform::SortingLayers::IndexOf("Enemies"));
}

TEST_F(StartupTest, BootsThroughToTheFirstScenesWithTheCatalogue) {
    PersistentSceneObject* boot = Boot();
    ASSERT_TRUE(RunStartup());
    // The boot object survives the single load of the title screen.
    EXPECT_EQ(PersistentSceneObject::Instance(), boot);
    // The single load of the title screen has replaced the Boot scene, while the boot object
    // checked above lives on.
    EXPECT_FALSE(Rt().Scenes().IsLoaded("Boot"));
    auto* gameData = boot->GetComponent<QRN::KX::KX_GameData>();
    ASSERT_NE(gameData, nullptr);
    EXPECT_TRUE(gameData->Enabled());
    ASSERT_NE(boot->Database(), nullptr);
    auto* core = QRN::KX::KX_UserCollectionManager::GetProduct("TRV01", true);
    ASSERT_NE(core, nullptr); // the core set is owned from the first start
    // Texts of the merged tables are in.
    EXPECT_NE(Platform::Localization::Get("UI_PLAY"), "UI_PLAY");
    EXPECT_TRUE(_log.Errors().empty()) << testing::PrintToString(_log.Errors());
}

TEST_F(StartupTest, ProductsOfOneKindAreOrderedByTheirShownNames) {
    Boot();
    ASSERT_TRUE(RunStartup());
    auto* tidewreck = QRN::KX::KX_UserCollectionManager::GetProduct("TRV03", false);
    auto* regent = QRN::KX::KX_UserCollectionManager::GetProduct("TRV05", false);
    ASSERT_TRUE(tidewreck && regent);
    // The keys sort TRV03 first; the shown names "The Hollow Regent" < "Tidewreck Station".
    QRN::KX::KX_ProductModel first = *tidewreck, second = *regent;
    // Changes copies, so the catalogue keeps its real types. With equal types the kind cannot
    // decide the order, which leaves it to the names.
    first.Type = second.Type = QRN::KX::ExpansionType::BigExpansion;
    // Both names begin with T, then "h" sorts before "i", so Tidewreck Station comes second.
    // Asking both ways round shows that the comparison agrees with itself.
    EXPECT_GT(first.CompareTo(&second), 0);
    EXPECT_LT(second.CompareTo(&first), 0);
}

TEST_F(StartupTest, ASecondBootObjectGoesWithItsWholeObject) {
    PersistentSceneObject* boot = Boot();
    ASSERT_TRUE(RunStartup());
    // Taken before the second load, to show afterwards that no table was merged twice.
    const size_t tables = boot->LoadedLocalizationFiles().size();
    // Additive, so the scenes and the boot object of the first start stay while a second boot
    // object arrives.
    ASSERT_NE(Rt().Scenes().LoadSceneNow("Boot", Platform::LoadSceneMode::Additive), nullptr);
    // Gives the second object a few frames to be removed before the scene is searched.
    Step(3);
    EXPECT_EQ(PersistentSceneObject::Instance(), boot);
    EXPECT_EQ(Rt().FindObjectsOfType<PersistentSceneObject>(true).size(), 1u);
    EXPECT_TRUE(Rt().Scenes().SceneByName("Boot")->RootObjects().empty()); // its other components went too
    EXPECT_EQ(boot->LoadedLocalizationFiles().size(), tables); // the sequence did not run again
}

TEST_F(StartupTest, ScenesAlreadyLoadedAreNotLoadedAgain) {
    ASSERT_NE(Rt().Scenes().LoadSceneNow("Titlescreen"), nullptr);
    // The reference becomes empty when its object is destroyed. A reload would create a new title
    // object and leave this one empty, which the check at the end would show.
    Platform::Ref<Platform::SceneObject> title(Rt().Find("Titlescreen"));
    // A single load would remove the title screen that was just loaded.
    Boot(Platform::LoadSceneMode::Additive);
    ASSERT_TRUE(RunStartup());
    EXPECT_TRUE(title) << "the title screen was loaded again";
    EXPECT_TRUE(Rt().Scenes().IsLoaded("UI"));
}

TEST_F(StartupTest, UnreachableServerFallsBackToTheInstalledCopyAfterTenSeconds) {
    TestSupport::TempDir empty;
    TestSupport::PackageTestServer server;
    ASSERT_TRUE(server.Start(empty.Path()));
    // Takes the address of a server that really ran and is then stopped, so that connecting to it
    // fails.
    const std::string url = server.Url();
    server.Stop(); // nothing listens there now
    MakeServices(url);
    PersistentSceneObject* boot = Boot();
    // Stays -1 if the warning does not appear, and then fails the lower bound below.
    double warnedAt = -1;
    int hook = Rt().AddPhaseHook(Platform::FramePhase::FrameEnd, [&] {
        // Only the first frame with the warning in the log sets the time; later frames find
        // warnedAt already set.
        if (warnedAt < 0 && CountLog("Unable to communicate with AssetPackage server, falling back to install manifest...") > 0)
            warnedAt = Platform::Time::RealtimeSinceStartup();
    });
    ASSERT_TRUE(RunStartup());
    // The hook refers to local variables of this test, so it must be gone before they are.
    Rt().RemovePhaseHook(hook);
    EXPECT_EQ(CountLog("Unable to communicate with AssetPackage server, falling back to install manifest..."), 1);
    // Measured on the test clock, so the ten seconds are stepped through in frames and not waited
    // for.
    EXPECT_GT(warnedAt, 10.0);
    EXPECT_LT(warnedAt, 11.0);
    EXPECT_TRUE(AssetPackageManager::IsInitialized());
    EXPECT_EQ(boot->LoadedLocalizationFiles(), (std::vector<std::string>{"Localization_en", "Tasks_en"}));
}

TEST_F(StartupTest, LoadsFromALoopbackPackageServer) {
    TestSupport::PackageTestServer server;
    // Serves the same packages that are installed, so the tables below match those of a start
    // without a server.
    ASSERT_TRUE(server.Start(App::DefaultInstallDir()));
    MakeServices(server.Url());
    // The test clock runs far ahead of the wall clock: while a download is out, give the server
    // real time between frames, so a busy machine does not run into the manifest's time-out.
    Rt().AddPhaseHook(Platform::FramePhase::FrameEnd, [] {
        // Covers both the wait for the manifest and each package download; other frames run at
        // full speed. The hook captures nothing, so it can stay until the runtime goes.
        if (!AssetPackageManager::IsInitialized() || AssetPackageManager::IsLoadingAssetPackage())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    PersistentSceneObject* boot = Boot();
    ASSERT_TRUE(RunStartup());
    EXPECT_EQ(boot->LoadedLocalizationFiles(), (std::vector<std::string>{"Localization_en", "Tasks_en"}));
    // The tables alone would not prove a download, because the installed copy gives the same ones.
    // The request counts show that the server was used.
    EXPECT_GE(server.CountRequests("/AssetBundles/"), 1);
    EXPECT_GE(server.CountRequests("localization/main"), 1);
    EXPECT_EQ(CountLog("Unable to communicate"), 0) << testing::PrintToString(server.Requests()) << testing::PrintToString(_log.Errors());
}

TEST_F(StartupTest, TableAlreadyMergedEndsInTheSameFrame) {
    PersistentSceneObject* boot = Boot();
    ASSERT_TRUE(RunStartup());
    // Localization_en was merged during start-up, so the coroutine has to end within
    // StartCoroutine itself. No frame is stepped before the check.
    auto handle = boot->StartCoroutine(boot->CoroutineLoadMainLocalization("en", "main", "Localization_"));
    EXPECT_FALSE(handle.IsRunning());
    // Still just Localization_en and Tasks_en: the second request adds no duplicate entry.
    EXPECT_EQ(boot->LoadedLocalizationFiles().size(), 2u);
}

TEST_F(StartupTest, ACampaignTableAlreadyMergedSkipsItsNestedTable) {
    // The installed copy plus a tutorial package; the first campaign has no French table.
    ASSERT_NO_FATAL_FAILURE(InstallWithTextPackages({{"localization/camt", "CAM_T_fr"}}, {"localization/CAM_1_fr.csv"}));

    PersistentSceneObject* boot = Boot();
    ASSERT_TRUE(RunStartup());
    // The first call really loads the tutorial's table and needs some frames, with 600 as the
    // limit.
    auto first = boot->StartCoroutine(boot->CoroutineLoadCampaignLocalization("CAM_T", "fr"));
    ASSERT_TRUE(Rt().StepUntil([&] { return !first.IsRunning(); }, 600));
    // Nothing is listed for the first campaign, as its French table was left out of the packages.
    const std::vector<std::string> merged = {"Localization_en", "Tasks_en", "CAM_T_fr"};
    EXPECT_EQ(boot->LoadedLocalizationFiles(), merged);

    auto again = boot->StartCoroutine(boot->CoroutineLoadCampaignLocalization("CAM_T", "fr"));
    EXPECT_FALSE(again.IsRunning());
    // An idle package manager shows that the second call did not ask for the nested table either.
    EXPECT_FALSE(AssetPackageManager::IsBusy());
    EXPECT_EQ(boot->LoadedLocalizationFiles(), merged);
}

TEST_F(StartupTest, OnlyACampaignOfTheCatalogueHasItsTextsLoaded) {
    // The installed copy plus a text package for an id the catalogue does not hold.
    ASSERT_NO_FATAL_FAILURE(InstallWithTextPackages({{"localization/cam9", "CAM_9_en"}}));
    PersistentSceneObject* boot = Boot();
    ASSERT_TRUE(RunStartup());

    struct Case {
        std::string id;
        bool loaded;
    };
    // CAM_9 has a package but no catalogue entry, so the catalogue and not the package decides.
    // The next two ids are a path and an empty string, and CAM_1 shows that a known campaign still
    // loads.
    const Case cases[] = {{"CAM_9", false}, {"../CAM_1", false}, {"", false}, {"CAM_1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Cleared for each case, so that the count below covers one request.
        _log.Clear();
        auto load = boot->StartCoroutine(boot->CoroutineLoadCampaignLocalization(c.id, "en"));
        ASSERT_TRUE(Rt().StepUntil([&] { return !load.IsRunning(); }, 600));
        const auto& merged = boot->LoadedLocalizationFiles();
        // The list grows over the cases, so the check looks for this id's own table: "CAM_9_en"
        // must be absent and "CAM_1_en" present.
        EXPECT_EQ(std::find(merged.begin(), merged.end(), c.id + "_en") != merged.end(), c.loaded);
        // A refused id is reported in exactly one log line, an accepted one in none.
        EXPECT_EQ(CountLog("in the catalogue"), c.loaded ? 0 : 1);
    }
}

TEST_F(StartupTest, InputDelayIsClampedAndCountsDownToZero) {
    PersistentSceneObject* boot = Boot();
    boot->SetInputDelay(5);
    EXPECT_FLOAT_EQ(boot->InputDelay(), 2.0f);
    boot->SetInputDelay(1);
    // 1 + 1.5 makes 2.5, which is cut to the upper limit of 2.
    boot->SetInputDelay(boot->InputDelay() + 1.5f);
    EXPECT_FLOAT_EQ(boot->InputDelay(), 2.0f);
    boot->SetInputDelay(-1);
    EXPECT_FLOAT_EQ(boot->InputDelay(), 0.0f);
    boot->SetInputDelay(0.25f);
    // Ten frames of 0.1 seconds make a full second, well past the 0.25 set. The exact zero shows
    // that the countdown stops there and does not go on to -0.75.
    Step(10, 0.1f);
    EXPECT_EQ(boot->InputDelay(), 0.0f);
}

TEST_F(StartupTest, ScreenSleepFollowsThePreferenceFromTheFirstFrame) {
    // Stored before Boot, so the first frame already finds it.
    Platform::PlayerPrefs::SetInt("PREF_SCREEN_SLEEP", 1);
    PersistentSceneObject* boot = Boot();
    // One frame has to be enough; the start-up sequence is not run to its end here.
    Step();
    EXPECT_TRUE(boot->IsPreventingScreenSleep);
    EXPECT_EQ(Platform::Device::SleepTimeout(), Platform::Device::kNeverSleep);
}

// Needs no fixture, as the name is worked out from the id alone.
TEST(StartupNamesTest, CampaignPackageNames) {
    // The id is put in lower case without its underscore and placed after "localization/", so
    // CAM_1 becomes cam1.
    EXPECT_EQ(PersistentSceneObject::CampaignPackageName("CAM_1"), "localization/cam1");
    EXPECT_EQ(PersistentSceneObject::CampaignPackageName("CAM_T"), "localization/camt");
    EXPECT_EQ(PersistentSceneObject::CampaignPackageName("RAID_1"), "localization/raid1");
}

} // namespace
