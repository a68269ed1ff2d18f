#pragma once
// The app's entry into its own logic: lives on the boot object for the whole run, fixes the
// random seed, runs the start-up sequence (language, packages, tables, language support,
// catalogue, first scenes) and holds the content database and the global input delay.

#include <memory>
#include <string>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "platform/object/RefCodec.h"
#include "platform/routine/Routine.h"

namespace QRN::KX {
class KX_Database;
}

namespace QRN::Common {

class PersistentSceneObject : public SingletonBehaviour<PersistentSceneObject> {
    PLATFORM_TYPE_NAME("QRN.Common.PersistentSceneObject")
public:
    static constexpr float MAX_INPUT_DELAY_SECONDS = 2.0f;
    static constexpr double kManifestTimeoutSeconds = 10.0;
    static constexpr double kLocalizationTimeoutSeconds = 10.0;
    static constexpr double kLanguageSupportTimeoutSeconds = 5.0;
    // The tutorial campaign's text table, which also brings the first campaign's.
    static constexpr const char* kTutorialTextTable = "CAM_T";

    // Configured on the boot object.
    std::shared_ptr<KX::KX_Database> _database;
    bool UseRandomSeed = true;
    int _currentSeed = 0;
    bool IsPreventingScreenSleep = false;
    // A template, so that the database's field codec is needed only where the type is registered
    // (the app, which sees the content layer).
    template <class Self = PersistentSceneObject>
    static auto Fields() {
        return std::make_tuple(Platform::Field("_database", &Self::_database), Platform::Field("UseRandomSeed", &Self::UseRandomSeed),
                               Platform::Field("_currentSeed", &Self::_currentSeed));
    }

    const KX::KX_Database* Database() const { return _database.get(); }
    float InputDelay() const { return _curInputDelay; }
    void SetInputDelay(float seconds);
    bool MainLocalizationLoaded() const { return _mainLocalizationLoaded; }
    void SetMainLocalizationLoaded(bool loaded) { _mainLocalizationLoaded = loaded; }
    static bool IsDebugGame() { return false; }
    const std::vector<std::string>& LoadedLocalizationFiles() const { return _loadedLocalizationFiles; }
    // Whether the start-up sequence has run to its end.
    bool StartupFinished() const { return _startupFinished; }

    void Initialize() override;
    void Shutdown() override;

    Platform::Routine CoroutineLoadMainLocalization(std::string languageCode, std::string bName, std::string aName);
    Platform::Routine CoroutineLoadCampaignLocalization(std::string fileName, std::string languageCode);

    Platform::Routine CoroutineStart();
    Platform::Routine CoroutineConfirmAssetPackageInitialization();
    Platform::Routine CoroutineLoadLocalization();
    Platform::Routine CoroutineLoadLanguageSupport();
    void LoadDependencies();

    // The package of a campaign's table: "localization/" + the id without "_", lower-cased.
    static std::string CampaignPackageName(const std::string& campaignId);

protected:
    void Start() override;
    void Update() override;

private:
    bool IsTableMerged(const std::string& table) const;
    Platform::Routine CoroutineLoadTable(std::string package, std::string table);

    std::vector<std::string> _loadedLocalizationFiles;
    bool _mainLocalizationLoaded = false;
    float _curInputDelay = 0.0f;
    bool _startupFinished = false;
};

} // namespace QRN::Common
