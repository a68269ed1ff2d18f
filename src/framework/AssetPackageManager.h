#pragma once
// The asset-package manager: loads the manifest from a base address (the package server or the
// copy installed with the app), keeps a copy of the last downloaded manifest, downloads packages
// through the platform's hash-keyed cache, counts references to loaded packages and their
// dependencies, and loads single assets through operations that timed sequences wait on.
// All state is static: there is one manager per app. Each Initialize adds one scene object
// "AssetPackageManager" whose component runs the per-frame step over that state.
//
// Asset types: Platform::TextAsset for text tables and other data, Platform::JsonAsset for
// language-support records, Platform::AssetPackageManifest for the manifest.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/assets/packages/AssetPackage.h"
#include "platform/assets/packages/Downloads.h"
#include "platform/object/Component.h"
#include "platform/routine/Routine.h"

namespace QRN::Common {

enum class LogMode { All = 0, JustErrors = 1 };
enum class LogType { Info = 0, Warning = 1, Error = 2 };

class LoadedAssetPackage {
public:
    explicit LoadedAssetPackage(std::shared_ptr<Platform::AssetPackage> package) : m_AssetPackage(std::move(package)) {}
    std::shared_ptr<Platform::AssetPackage> m_AssetPackage;
    int m_ReferencedCount = 1;
};

// A load that a timed sequence waits on: it resumes once IsDone is true.
class AssetPackageLoadOperation : public Platform::AsyncOperation {
public:
    // Advanced by the manager every frame; false once it needs no further updates.
    virtual bool Update() = 0;
    bool IsDone() const override = 0;
};

class AssetPackageLoadAssetOperation : public AssetPackageLoadOperation {
public:
    virtual std::shared_ptr<Platform::Asset> GetAssetObject() const = 0;
    template <class T> std::shared_ptr<T> GetAsset() const { return std::dynamic_pointer_cast<T>(GetAssetObject()); }
};

class AssetPackageLoadAssetOperationFull : public AssetPackageLoadAssetOperation {
public:
    AssetPackageLoadAssetOperationFull(std::string packageName, std::string assetName, std::type_index type);

    const std::string& GetAssetName() const { return m_AssetName; }
    const std::string& GetAssetPackageName() const { return m_AssetPackageName; }
    bool Update() override;
    bool IsDone() const override;
    // The asset once the request has finished; null when missing or of another type.
    std::shared_ptr<Platform::Asset> GetAssetObject() const override;

protected:
    std::string m_AssetPackageName;
    std::string m_AssetName;
    std::string m_DownloadingError;
    std::type_index m_Type;
    std::shared_ptr<Platform::AssetPackageRequest> m_Request;
};

// Installs the manifest when its asset arrives.
class AssetPackageLoadManifestOperation : public AssetPackageLoadAssetOperationFull {
public:
    using AssetPackageLoadAssetOperationFull::AssetPackageLoadAssetOperationFull;
    bool Update() override;
};

// Holds one given asset; done at once.
class AssetPackageLoadAssetOperationSimulation : public AssetPackageLoadAssetOperation {
public:
    explicit AssetPackageLoadAssetOperationSimulation(std::shared_ptr<Platform::Asset> asset) : m_SimulatedObject(std::move(asset)) {}
    bool Update() override { return false; }
    bool IsDone() const override { return true; }
    std::shared_ptr<Platform::Asset> GetAssetObject() const override { return m_SimulatedObject; }

private:
    std::shared_ptr<Platform::Asset> m_SimulatedObject;
};

class AssetPackageManager : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.AssetPackageManager")
public:
    static inline const char* kSceneObjectName = "AssetPackageManager";

    static LogMode logMode() { return s_state.logMode; }
    static void SetLogMode(LogMode mode) { s_state.logMode = mode; }
    static const std::string& BaseDownloadingURL() { return s_state.baseDownloadingURL; }
    static void SetBaseDownloadingURL(std::string url) { s_state.baseDownloadingURL = std::move(url); }
    static const std::vector<std::string>& ActiveVariants() { return s_state.activeVariants; }
    static void SetActiveVariants(std::vector<std::string> variants) { s_state.activeVariants = std::move(variants); }

    // The folder of the data installed with the app; "file://" + path when asked for.
    static std::string GetBuiltInAssetsPath(bool includeFileProtocol);
    static void SetSourceAssetPackageDirectory(const std::string& relativePath);
    // Base := absolutePath + platform folder + "/".
    static void SetSourceAssetPackageURL(const std::string& absolutePath);
    // Base from the resource "AssetPackageServerURL" (trimmed).
    static void SetDevelopmentAssetPackageServer();

    static std::shared_ptr<AssetPackageLoadOperation> Initialize();
    static std::shared_ptr<AssetPackageLoadOperation> Initialize(const std::string& manifestAssetPackageName);

    static bool IsInitialized() { return s_state.manifest != nullptr; }
    static bool IsBusy() { return IsLoadingAssetPackage() || IsLoadingAsset(); }
    static bool IsLoadingAssetPackage() { return !s_state.downloadingRequests.empty(); }
    static bool IsLoadingAssetPackage(const std::string& name) { return s_state.downloadingRequests.contains(name); }
    static bool IsLoadingAsset() { return !s_state.inProgressOperations.empty(); }
    static bool IsLoadingOfflineAssetPackageManifest() { return s_state.isLoadingOfflineManifest; }

    static const std::shared_ptr<Platform::AssetPackageManifest>& AssetPackageManifestObject() { return s_state.manifest; }
    // Every package of the manifest in its order; nullopt without a manifest.
    static std::optional<std::vector<std::string>> GetAllAssetPackageNames();

    // The record of a loaded package (null when absent, failed or waiting for a dependency).
    static LoadedAssetPackage* GetLoadedAssetPackage(const std::string& name, std::string& error);
    static LoadedAssetPackage* GetLoadedAssetPackage(const std::string& name);
    // Starts loading the package and its dependencies. False with `error` without a manifest or
    // for a name that is no valid package name. fromInstalledCopy does not change the source.
    static bool LoadAssetPackage(const std::string& name, bool fromInstalledCopy, std::string& error);
    static std::shared_ptr<AssetPackageLoadAssetOperation> LoadAssetAsync(const std::string& packageName, const std::string& assetName,
                                                                          std::type_index type);
    template <class T>
    static std::shared_ptr<AssetPackageLoadAssetOperation> LoadAssetAsync(const std::string& packageName, const std::string& assetName) {
        return LoadAssetAsync(packageName, assetName, std::type_index(typeid(T)));
    }
    static void UnloadAssetPackage(const std::string& name);

    static float DownloadProgress();
    static std::shared_ptr<Platform::DownloadRequest> GetAssetPackageFromCache(const std::string& name);

    static std::string RemapVariantName(const std::string& name);
    // PersistentDataPath()/<platform folder>.bytes
    static std::string SavedManifestPath();
    // Reference count of a loaded package, 0 when it is not loaded (diagnostics and tests).
    static int ReferenceCount(const std::string& name);
    static const std::map<std::string, std::string>& DownloadingErrors() { return s_state.downloadingErrors; }
    // Forgets the whole state, loaded packages and manifest included (tests; a new runtime).
    static void ResetState();

protected:
    void Update() override;

private:
    friend class AssetPackageLoadManifestOperation;
    struct State {
        LogMode logMode = LogMode::All;
        std::string baseDownloadingURL;
        std::vector<std::string> activeVariants;
        std::shared_ptr<Platform::AssetPackageManifest> manifest;
        std::map<std::string, LoadedAssetPackage> loadedAssetPackages;
        std::map<std::string, std::shared_ptr<Platform::DownloadRequest>> downloadingRequests;
        std::map<std::string, std::string> downloadingErrors;
        std::vector<std::shared_ptr<AssetPackageLoadOperation>> inProgressOperations;
        std::map<std::string, std::vector<std::string>> dependencies;
        // References owed to dependencies that another package asked for while their download
        // was already in flight; added when the download lands.
        std::map<std::string, int> pendingDependencyReferences;
        std::vector<std::string> keysToRemove;
        bool isLoadingOfflineManifest = false;
    };
    static State s_state;

    static void Log(LogType type, const std::string& text);
    static void LoadAssetPackage(const std::string& name, bool fromInstalledCopy, bool isManifest);
    static bool LoadAssetPackageInternal(const std::string& name, bool isManifest);
    static void LoadDependencies(const std::string& name);
    static void UnloadAssetPackageInternal(const std::string& name);
    static void UnloadDependencies(const std::string& name);
    static void SaveManifest(const Platform::DownloadRequest& request);
    static void AbandonOfflineManifest(const std::string& reason);
    static void UnregisterManifestOperation();

    Platform::Routine LoadManifestOffline();
};

} // namespace QRN::Common
