#pragma once
// Tells the asset-package manager where the packages come from and fetches packages into the
// local cache in the background, one at a time, so the localization packages and those of the
// chosen language are at hand when needed.
//
// AssetPackagesURL is a static setting: the package server's base address (packages live below
// it at "/AssetBundles/<version>/<platform>/<name>"). Its default is the folder of the copy
// installed with the app, so the app starts without any server; the app's --package-server
// option replaces it through SetAssetPackagesURL.

#include <optional>
#include <string>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "platform/routine/Routine.h"

namespace QRN::KX {

class KX_AssetLoader : public QRN::Common::SingletonBehaviour<KX_AssetLoader> {
    PLATFORM_TYPE_NAME("QRN.KX.KX_AssetLoader")
public:
    using Names = std::optional<std::vector<std::string>>;

    static constexpr const char* AssetPackagesOutputPath = "/AssetBundles/";

    // The package server's base address; the installed copy's folder unless set.
    static std::string AssetPackagesURL();
    // An empty address restores the default. A trailing "/" is dropped.
    static void SetAssetPackagesURL(std::string url);

    void Initialize() override {}

    // Points the manager at the server (or, with useLocalManifest, the installed copy) and waits
    // for the manifest load; initialized afterwards whether or not a manifest arrived.
    Platform::Routine CoroutineInitialize(bool useLocalManifest, std::string versionNumber);

    // Hides the base's "instance stored" test: the package source has been set.
    static bool IsInitialized() { return s_isInitialized; }

    // False while not initialized. Otherwise stops a running caching pass and starts one over
    // `names`; true.
    static bool StartBackgroundDownloading(Names names, bool fromInstalledCopy);

    // Package names starting "localization", in manifest order; nullopt before initialization or
    // without names.
    static Names GetAllLocalizationAssetPackageNames();
    // Package names ending "/" + the lower-cased code.
    static Names GetAllLanguageSpecificAssetPackageNames(const std::string& languageCode);
    static Names GetAllAssetPackageNames(const std::string& languageCode);

    // Whether a caching pass is running (diagnostics and tests).
    static bool IsBackgroundDownloading() { return s_backgroundPass.IsRunning(); }
    // Forgets the static state (tests; a new runtime).
    static void ResetState();

private:
    Platform::Routine CoroutineStartBackgroundDownloading(Names names, bool fromInstalledCopy);
    Platform::Routine CoroutineCacheAssetPackage(std::string name, bool fromInstalledCopy);

    static inline bool s_isInitialized = false;
    static inline Platform::RoutineHandle s_backgroundPass;
    static inline std::string s_assetPackagesURL;
};

} // namespace QRN::KX
