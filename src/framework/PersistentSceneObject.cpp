/*
 * Runs the start-up sequence as a chain of coroutines and counts down the shared input delay each
 * frame. Start launches the chain on the registered instance: language, asset packages, text
 * tables, language support, then catalogue and scenes. The waits on the package manager have time
 * limits, so a slow download delays the start but does not block it for good. Text tables pass
 * through one loader, which records the merged names so that a table is not read in twice.
 */
#include "framework/PersistentSceneObject.h"

#include <algorithm>
#include <cctype>

#include "content/KX_CampaignModel.h"
#include "content/KX_Database.h"
#include "content/KX_GameData.h"
#include "content/KX_UserCollectionManager.h"
#include "framework/AssetPackageManager.h"
#include "framework/LevelLoader.h"
#include "framework/QRNDebug.h"
#include "framework/QRNPlayerPrefs.h"
#include "framework/Version.h"
#include "ingame/KX_OptionsPage.h"
#include "platform/assets/resources/Resources.h"
#include "platform/system/Application.h"
#include "platform/system/Random.h"
#include "platform/widgets/Localization.h"
#include "platform/world/Scene.h"
#include "ui/KX_AssetLoader.h"

namespace QRN::Common {
namespace {

const char* const kPrefLanguage = "PREF_LANGUAGE";
const char* const kPrefScreenSleep = "PREF_SCREEN_SLEEP";
const char* const kLanguageSupportPackage = "localization/languagesupport";

std::string LanguagePreference() {
    // An unknown stored code counts as English wherever it would build a name.
    return KX::KX_OptionsPage::NormalizedLanguageCode(QRNPlayerPrefs::GetString(kPrefLanguage, "en"));
}

} // namespace

// Sums made by callers are cut here: 1.8 + 0.5 becomes 2.0, and a negative value becomes 0.
void PersistentSceneObject::SetInputDelay(float seconds) { _curInputDelay = std::clamp(seconds, 0.0f, MAX_INPUT_DELAY_SECONDS); }

void PersistentSceneObject::Initialize() {
    Platform::DontDestroyOnLoad(&Object());
    // A random run records the generator's seed; a fixed one restarts the generator from
    // _currentSeed, so the same numbers come back. A negative seed wraps, -1 giving 4294967295.
    if (UseRandomSeed) {
        _currentSeed = static_cast<int>(Platform::Random::Seed());
    } else {
        Platform::Random::InitState(static_cast<uint32_t>(_currentSeed));
    }
    _loadedLocalizationFiles.clear();
    _loadedLocalizationFiles.reserve(32);
}

void PersistentSceneObject::Shutdown() {
    // A duplicate boot object (the first scene loaded again) goes with its whole object.
    Platform::Destroy(&Object());
    SingletonBehaviour::Shutdown();
}

std::string PersistentSceneObject::CampaignPackageName(const std::string& campaignId) {
    std::string name;
    // "CAM_1" ends up as "localization/cam1". The cast to unsigned char is needed because tolower
    // is undefined for negative char values.
    for (char c : campaignId)
        if (c != '_') name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return "localization/" + name;
}

void PersistentSceneObject::Start() {
    // Only the registered instance runs the sequence; a duplicate would start the downloads and
    // loads again.
    if (Instance() != this) return;
    IsPreventingScreenSleep = QRNPlayerPrefs::GetBool(kPrefScreenSleep, false);
    Platform::Device::SetSleepTimeout(IsPreventingScreenSleep ? Platform::Device::kNeverSleep : Platform::Device::kSystemSetting);
    (void)StartCoroutine(CoroutineStart());
}

void PersistentSceneObject::Update() {
    if (_curInputDelay > 0.0f) _curInputDelay = std::max(_curInputDelay - Platform::Time::DeltaTime(), 0.0f);
}

Platform::Routine PersistentSceneObject::CoroutineStart() {
    const std::string languageCode = LanguagePreference();
    auto languageName = KX::KX_OptionsPage::GetOrvelLanguageForCode(languageCode);
    Platform::Localization::SetLanguage(languageName ? *languageName : std::string());
    co_await Platform::WaitNextFrame{};

    // Without the loader component the package steps are skipped, and the sequence goes straight
    // on to the catalogue and scenes.
    if (auto* loader = GetComponent<KX::KX_AssetLoader>()) {
        co_await loader->CoroutineInitialize(false, Version::RawVersion());
        co_await CoroutineConfirmAssetPackageInitialization();
        co_await CoroutineLoadLocalization();
        // Looked up again because the component may have been removed during the waits above.
        if (GetComponent<KX::KX_AssetLoader>()) co_await CoroutineLoadLanguageSupport();
        KX::KX_AssetLoader::StartBackgroundDownloading(KX::KX_AssetLoader::GetAllLanguageSpecificAssetPackageNames(languageCode),
                                                       languageCode == "en");
    }
    co_await Platform::WaitNextFrame{};

    if (auto* gameData = GetComponent<KX::KX_GameData>()) gameData->SetEnabled(true);
    LoadDependencies();
    // Tells that the scenes were requested, not that they are loaded: LoadDependencies does not
    // wait for them.
    _startupFinished = true;
}

Platform::Routine PersistentSceneObject::CoroutineConfirmAssetPackageInitialization() {
    const double started = Platform::Time::RealtimeSinceStartup();
    while (!AssetPackageManager::IsInitialized()) {
        // After ten seconds of polling, the loader is initialized again with true in place of
        // false, and the step ends without checking IsInitialized once more.
        if (Platform::Time::RealtimeSinceStartup() - started > kManifestTimeoutSeconds) {
            QRNDebug::LogWarning("Unable to communicate with AssetPackage server, falling back to install manifest...");
            if (auto* loader = GetComponent<KX::KX_AssetLoader>()) co_await loader->CoroutineInitialize(true, Version::RawVersion());
            co_return;
        }
        co_await Platform::WaitNextFrame{};
    }
}

Platform::Routine PersistentSceneObject::CoroutineLoadLocalization() {
    KX::KX_AssetLoader::StartBackgroundDownloading(KX::KX_AssetLoader::GetAllLocalizationAssetPackageNames(), false);
    const double started = Platform::Time::RealtimeSinceStartup();
    // Ends when the manager is idle or after ten seconds; the tables are then tried with whatever
    // packages have arrived.
    while (AssetPackageManager::IsBusy() && Platform::Time::RealtimeSinceStartup() - started <= kLocalizationTimeoutSeconds)
        co_await Platform::WaitNextFrame{};

    const std::string languageCode = LanguagePreference();
    co_await CoroutineLoadMainLocalization("en", "main", "Localization_");
    co_await CoroutineLoadMainLocalization("en", "tasks", "Tasks_");
    // For "de" the order is Localization_en, Tasks_en, Localization_de, Tasks_de. For "en" the
    // first two are enough.
    if (languageCode != "en") {
        co_await CoroutineLoadMainLocalization(languageCode, "main", "Localization_");
        co_await CoroutineLoadMainLocalization(languageCode, "tasks", "Tasks_");
    }
    // Set even if a table failed to load: it tells that the pass has run, not that the texts are
    // present.
    _mainLocalizationLoaded = true;
}

Platform::Routine PersistentSceneObject::CoroutineLoadMainLocalization(std::string languageCode, std::string bName, std::string aName) {
    co_await CoroutineLoadTable("localization/" + bName, aName + languageCode);
}

Platform::Routine PersistentSceneObject::CoroutineLoadCampaignLocalization(std::string fileName, std::string languageCode) {
    // A table already merged ends the step at once, its nested step included.
    if (IsTableMerged(fileName + "_" + languageCode)) co_return;
    // The name becomes a package path: only the catalogue's campaigns (and the tutorial's own
    // table) have one, so a stray id from a record can never point elsewhere.
    if (fileName != kTutorialTextTable && !KX::KX_UserCollectionManager::GetCampaign(fileName, false)) {
        QRNDebug::LogError("No campaign " + fileName + " in the catalogue: its texts are not loaded");
        co_return;
    }
    // "CAM_T" with "en" reads CAM_T_en from localization/camt, then the nested call reads CAM_1_en
    // from localization/cam1. The nested id is not the tutorial's, so the recursion stops there.
    co_await CoroutineLoadTable(CampaignPackageName(fileName), fileName + "_" + languageCode);
    // The tutorial campaign's texts lean on the first campaign's.
    if (fileName == kTutorialTextTable) co_await CoroutineLoadCampaignLocalization("CAM_1", languageCode);
}

bool PersistentSceneObject::IsTableMerged(const std::string& table) const {
    return std::find(_loadedLocalizationFiles.begin(), _loadedLocalizationFiles.end(), table) != _loadedLocalizationFiles.end();
}

// The names are taken by value because the coroutine can outlive the caller's strings; a reference
// could dangle after the first wait.
Platform::Routine PersistentSceneObject::CoroutineLoadTable(std::string package, std::string table) {
    if (IsTableMerged(table)) co_return;
    auto op = AssetPackageManager::LoadAssetAsync<Platform::TextAsset>(package, table);
    if (op) {
        co_await op;
    } else {
        co_await Platform::WaitNextFrame{};
    }
    auto asset = op ? op->GetAsset<Platform::TextAsset>() : nullptr;
    if (asset) {
        std::string error;
        if (Platform::Localization::LoadCSV(asset->text, &error)) {
            // Asked again because another coroutine may have merged the same table during the
            // wait. Only a table that was read is recorded, so a failed one can be tried again by
            // a later call.
            if (!IsTableMerged(table)) _loadedLocalizationFiles.push_back(table);
        } else {
            QRNDebug::LogError("Unable to read the text table " + table + ": " + error);
        }
    }
    // Reached after success and failure alike, once the text has been parsed.
    AssetPackageManager::UnloadAssetPackage(package);
    co_await Platform::WaitNextFrame{};
    // Garbage collection is the platform's own business here; the frame is kept for the timing.
    co_await Platform::WaitNextFrame{};
}

Platform::Routine PersistentSceneObject::CoroutineLoadLanguageSupport() {
    KX::KX_AssetLoader::StartBackgroundDownloading(std::vector<std::string>{kLanguageSupportPackage}, false);
    const double started = Platform::Time::RealtimeSinceStartup();
    while (AssetPackageManager::IsBusy()) {
        // Giving up here leaves the SupportedLanguage of the campaigns as it was.
        if (Platform::Time::RealtimeSinceStartup() - started > kLanguageSupportTimeoutSeconds) co_return;
        co_await Platform::WaitNextFrame{};
    }
    if (!_database) co_return;
    // A copy, because the loop suspends at each load, and a change to the database's list in the
    // meantime would invalidate its iterators.
    const std::vector<KX::KX_CampaignModel*> campaigns = _database->Campaigns;
    for (KX::KX_CampaignModel* campaign : campaigns) {
        if (!campaign) continue;
        auto op = AssetPackageManager::LoadAssetAsync<Platform::JsonAsset>(kLanguageSupportPackage,
                                                                           KX::KX_CampaignLanguageSupport::RecordName(campaign->Id()));
        // A campaign without a readable record is passed over and keeps its earlier value; the
        // others still get theirs.
        if (!op) continue;
        co_await op;
        auto record = op->GetAsset<Platform::JsonAsset>();
        if (!record) continue;
        KX::KX_CampaignLanguageSupport support;
        std::string error;
        if (support.FromJson(record->data, error)) {
            campaign->SupportedLanguage = support.TextLanguagesSupported;
        } else {
            QRNDebug::LogError("Unable to read the language support of " + campaign->Id() + ": " + error);
        }
    }
}

void PersistentSceneObject::LoadDependencies() {
    // The catalogue is set up before the scenes are requested, so their code can rely on that
    // order.
    KX::KX_UserCollectionManager::Initialize(_database.get());
    auto& scenes = Platform::Runtime::Get().Scenes();
    // Titlescreen is requested first, as the single scene, and UI is then added to it. A scene
    // already loaded is not requested again.
    if (!LevelLoader::IsSceneLoaded("Titlescreen")) (void)scenes.LoadSceneAsync("Titlescreen", Platform::LoadSceneMode::Single);
    if (!LevelLoader::IsSceneLoaded("UI")) (void)scenes.LoadSceneAsync("UI", Platform::LoadSceneMode::Additive);
}

} // namespace QRN::Common
