/*
 * Loads asset packages step by step over one static state. A load call only starts a download; the
 * per-frame Update later turns it into a loaded record or a stored error, then advances the
 * operations waiting for it. Initialize has to come first, because packages need the manifest for
 * their hash and dependencies, and the manifest arrives through the same download path. Reference
 * counts decide when a package is freed, and its dependencies are given back with it. If the
 * default manifest cannot be downloaded, a routine installs the saved copy while Update pauses.
 */
#include "framework/AssetPackageManager.h"

#include <algorithm>
#include <climits>

#include "framework/AssetPackageUtility.h"
#include "framework/QRNDebug.h"
#include "platform/assets/packages/PackageNames.h"
#include "platform/assets/resources/Resources.h"
#include "platform/object/SceneObject.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Paths.h"

namespace QRN::Common {

using Platform::AssetPackage;
using Platform::AssetPackageManifest;
using Platform::DownloadRequest;
using Platform::Downloads;

AssetPackageManager::State AssetPackageManager::s_state;

// ---- operations ----

AssetPackageLoadAssetOperationFull::AssetPackageLoadAssetOperationFull(std::string packageName, std::string assetName, std::type_index type)
    : m_AssetPackageName(std::move(packageName)), m_AssetName(std::move(assetName)), m_Type(type) {}

// Polls by name until the package and its dependencies are ready, then issues the asset request
// once. False takes the operation off the manager's list: with a request, IsDone follows that
// request from then on; with an error, nothing more will come. True means the package is still on
// its way.
bool AssetPackageLoadAssetOperationFull::Update() {
    if (m_Request) return false;
    LoadedAssetPackage* record = AssetPackageManager::GetLoadedAssetPackage(m_AssetPackageName, m_DownloadingError);
    if (record) {
        m_Request = record->m_AssetPackage->LoadAssetAsync(m_AssetName, m_Type);
        return false;
    }
    if (!m_DownloadingError.empty()) _error = m_DownloadingError;
    return m_DownloadingError.empty();
}

// A download error also counts as done, so a waiting sequence resumes instead of hanging; it must
// then expect a null asset. The error is logged at each call that finds it, not just the first.
bool AssetPackageLoadAssetOperationFull::IsDone() const {
    if (m_Request) return m_Request->IsDone();
    if (!m_DownloadingError.empty()) {
        QRNDebug::LogError(m_DownloadingError);
        return true;
    }
    return false;
}

std::shared_ptr<Platform::Asset> AssetPackageLoadAssetOperationFull::GetAssetObject() const {
    if (m_Request && m_Request->IsDone()) return m_Request->asset;
    return nullptr;
}

// The base result is ignored on purpose: it turns false as soon as the asset request exists, but
// this operation must stay listed until the request finishes, or nothing would store the manifest.
// After a failed download it keeps returning true, so UnregisterManifestOperation has to remove
// it.
bool AssetPackageLoadManifestOperation::Update() {
    AssetPackageLoadAssetOperationFull::Update();
    if (m_Request && m_Request->IsDone()) {
        // A missing asset or one of another type gives null here, which leaves the manager
        // uninitialized.
        AssetPackageManager::s_state.manifest = GetAsset<AssetPackageManifest>();
        return false;
    }
    return true;
}

// ---- manager ----

void AssetPackageManager::Log(LogType type, const std::string& text) {
    // Only errors are written, whatever the log mode says.
    if (type == LogType::Error) QRNDebug::LogError("[AssetPackageManager] " + text);
}

std::string AssetPackageManager::GetBuiltInAssetsPath(bool includeFileProtocol) {
    return includeFileProtocol ? Platform::Paths::InstallPathUrl() : Platform::Paths::InstallPath().string();
}

// Nothing is inserted between the parts, and package names are later appended directly to the
// base, so relativePath must bring its own separators, the trailing one included.
void AssetPackageManager::SetSourceAssetPackageDirectory(const std::string& relativePath) {
    s_state.baseDownloadingURL = GetBuiltInAssetsPath(true) + relativePath;
}

// absolutePath must end in a slash: "base/" with platform folder P gives "base/P/", while "base"
// would give "baseP/".
void AssetPackageManager::SetSourceAssetPackageURL(const std::string& absolutePath) {
    s_state.baseDownloadingURL = absolutePath + Utility::GetPlatformName() + "/";
}

void AssetPackageManager::SetDevelopmentAssetPackageServer() {
    std::string url;
    if (Platform::Resources* resources = Platform::Resources::Current()) {
        if (auto text = resources->TryLoad<Platform::TextAsset>("AssetPackageServerURL")) url = text->text;
    }
    // The parameter is unsigned char because std::isspace is undefined for negative char values.
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    url.erase(url.begin(), std::find_if(url.begin(), url.end(), notSpace));
    // base() of the reverse iterator points just past the last non-space character, so only the
    // tail is erased. Text of spaces alone is already empty after the line above, and this erases
    // nothing.
    url.erase(std::find_if(url.rbegin(), url.rend(), notSpace).base(), url.end());
    if (url.empty()) {
        Log(LogType::Error, "Development Server URL could not be found.");
        return;
    }
    SetSourceAssetPackageURL(url);
}

std::shared_ptr<AssetPackageLoadOperation> AssetPackageManager::Initialize() { return Initialize(Utility::GetPlatformName()); }

// Can be called again: downloads, operations and stored errors start afresh, which is what lets a
// failed package be fetched again. Loaded packages, their dependency lists and the current
// manifest are kept.
std::shared_ptr<AssetPackageLoadOperation> AssetPackageManager::Initialize(const std::string& manifestAssetPackageName) {
    Platform::SceneObject* go = Platform::SceneObject::Create(kSceneObjectName);
    go->AddComponent<AssetPackageManager>();
    Platform::DontDestroyOnLoad(go);

    for (auto& [name, request] : s_state.downloadingRequests) request->Dispose();
    s_state.inProgressOperations.clear();
    s_state.downloadingRequests.clear();
    s_state.downloadingErrors.clear();
    s_state.pendingDependencyReferences.clear();
    s_state.keysToRemove.clear();

    // The manifest flag lets this load pass without a manifest and skips the dependency step. The
    // operation below finds the package by the same name.
    LoadAssetPackage(manifestAssetPackageName, false, true);
    auto operation = std::make_shared<AssetPackageLoadManifestOperation>(manifestAssetPackageName, Platform::kManifestAssetName,
                                                                         std::type_index(typeid(AssetPackageManifest)));
    s_state.inProgressOperations.push_back(operation);
    return operation;
}

std::optional<std::vector<std::string>> AssetPackageManager::GetAllAssetPackageNames() {
    if (!s_state.manifest) return std::nullopt;
    return s_state.manifest->GetAllAssetPackages();
}

LoadedAssetPackage* AssetPackageManager::GetLoadedAssetPackage(const std::string& name) {
    std::string ignored;
    return GetLoadedAssetPackage(name, ignored);
}

// The error map is checked first, so a failed package reports its error. `error` is written only
// on failure and never cleared here. The pointer refers into the loaded map and is valid only
// until the package is released.
LoadedAssetPackage* AssetPackageManager::GetLoadedAssetPackage(const std::string& name, std::string& error) {
    if (auto e = s_state.downloadingErrors.find(name); e != s_state.downloadingErrors.end()) {
        error = e->second;
        return nullptr;
    }
    auto it = s_state.loadedAssetPackages.find(name);
    if (it == s_state.loadedAssetPackages.end()) return nullptr;
    auto deps = s_state.dependencies.find(name);
    // LoadDependencies stores no entry for a package without dependencies, so a missing entry
    // means there is nothing to wait for.
    if (deps == s_state.dependencies.end()) return &it->second;
    for (const std::string& dep : deps->second) {
        if (auto e = s_state.downloadingErrors.find(dep); e != s_state.downloadingErrors.end()) {
            error = e->second;
            // A failed dependency does not hold the package back: the record is returned together
            // with the error, and the asset operation goes ahead whenever it gets a record.
            return &it->second;
        }
        if (!s_state.loadedAssetPackages.contains(dep)) return nullptr;
    }
    return &it->second;
}

// True means only that the request was accepted; a download that fails later shows up in
// DownloadingErrors. The name is used as given, without variant remapping.
bool AssetPackageManager::LoadAssetPackage(const std::string& name, bool fromInstalledCopy, std::string& error) {
    error.clear();
    if (!s_state.manifest) {
        error = "AssetPackageManager has not been initialized";
        return false;
    }
    std::string why;
    if (!Platform::IsValidPackageName(name, &why)) {
        error = "Refused to load asset package: " + why;
        return false;
    }
    LoadAssetPackage(name, fromInstalledCopy, false);
    return true;
}

void AssetPackageManager::LoadAssetPackage(const std::string& name, bool /*fromInstalledCopy*/, bool isManifest) {
    if (!isManifest && !s_state.manifest) {
        Log(LogType::Error, "Please initialize AssetPackageManifest by calling AssetPackageManager.Initialize()");
        return;
    }
    // Dependencies are taken only when a new download starts. Further loads count on the package
    // alone, which matches unloading: dependencies are given back once, when the package itself
    // goes.
    bool alreadyProcessed = LoadAssetPackageInternal(name, isManifest);
    if (!alreadyProcessed && !isManifest) LoadDependencies(name);
}

// Returns false only when it starts a new download; true tells the caller not to load dependencies
// again. A loaded package gains a reference here, but a download in flight does not, which is why
// LoadDependencies keeps its own tally.
bool AssetPackageManager::LoadAssetPackageInternal(const std::string& name, bool isManifest) {
    if (auto it = s_state.loadedAssetPackages.find(name); it != s_state.loadedAssetPackages.end()) {
        it->second.m_ReferencedCount += 1;
        return true;
    }
    if (s_state.downloadingRequests.contains(name)) return true;
    // A failed package keeps its error until the next Initialize; it is not fetched again before.
    if (s_state.downloadingErrors.contains(name)) return true;

    // Names become addresses and cache keys: refuse anything that could leave the package folder.
    std::string why;
    // An empty manifest name is accepted and makes the base address itself the manifest's address.
    bool valid = isManifest ? (name.empty() || Platform::IsValidAssetName(name, &why)) : Platform::IsValidPackageName(name, &why);
    if (!valid) {
        std::string text = "Refused to load asset package: " + why;
        // Stored as a download error so that an operation waiting for this name ends with it
        // instead of polling for ever.
        s_state.downloadingErrors[name] = text;
        Log(LogType::Error, text);
        return true;
    }

    std::string url = s_state.baseDownloadingURL + name;
    std::shared_ptr<DownloadRequest> request;
    if (isManifest) {
        // A manifest from outside the install folder gets a changing query, so a cache on the way
        // cannot answer with an old one. Packages need none, as their hash tells versions apart.
        if (url.find(GetBuiltInAssetsPath(true)) == std::string::npos) {
            int32_t stamp = Platform::Clock::TicksHash(Platform::Clock::Current()->NowTicks());
            url = url + "?nocache=" + std::to_string(stamp);
        }
        request = Downloads::Get(url);
    } else {
        // Callers have checked the manifest before getting here with isManifest false.
        request = Downloads::GetPackage(url, s_state.manifest->GetAssetPackageHash(name));
    }
    s_state.downloadingRequests[name] = std::move(request);
    return false;
}

void AssetPackageManager::LoadDependencies(const std::string& name) {
    if (!s_state.manifest) {
        Log(LogType::Error, "Please initialize AssetPackageManifest by calling AssetPackageManager.Initialize()");
        return;
    }
    std::vector<std::string> deps = s_state.manifest->GetAllDependencies(name);
    if (deps.empty()) return;
    for (std::string& dep : deps) dep = RemapVariantName(dep);
    // The remapped names are stored, because readiness checks and unloading must look up the same
    // names that are downloaded below.
    s_state.dependencies[name] = deps;
    // A true result also covers loaded and failed dependencies, and a download started just now is
    // in the request map too. Only both tests together mean that it was in flight before this
    // call.
    for (const std::string& dep : deps) {
        // A download already in flight adds no reference, yet this package holds the dependency
        // too: owe it one, so the first holder's release cannot free it under this one.
        if (LoadAssetPackageInternal(dep, false) && s_state.downloadingRequests.contains(dep))
            s_state.pendingDependencyReferences[dep] += 1;
    }
}

// Picks the listed package with the same base name whose variant stands earliest in the active
// list; the variant in the requested name plays no part. With active variants {hd, sd}, a
// candidate sd scores 1 and hd scores 0, so hd wins whatever the manifest order. INT_MAX - 1 marks
// a candidate with no active variant, and INT_MAX means no candidate at all.
std::string AssetPackageManager::RemapVariantName(const std::string& name) {
    if (!s_state.manifest) return name;
    auto [base, variant] = Platform::SplitVariant(name);
    int bestFit = INT_MAX;
    std::string best;
    for (const std::string& candidate : s_state.manifest->GetAllAssetPackagesWithVariant()) {
        auto [candidateBase, candidateVariant] = Platform::SplitVariant(candidate);
        if (candidateBase != base) continue;
        auto& active = s_state.activeVariants;
        auto pos = std::find(active.begin(), active.end(), candidateVariant);
        int found = pos == active.end() ? INT_MAX - 1 : static_cast<int>(pos - active.begin());
        if (found < bestFit) {
            bestFit = found;
            best = candidate;
        }
    }
    // With no active variant matching, the first listed variant wins (the warning is dropped).
    if (bestFit == INT_MAX - 1) Log(LogType::Warning, "Ambiguous asset package variant chosen because there was no matching active variant: " + best);
    // Without a candidate of the same base the name is returned unchanged, so packages without
    // variants pass through.
    return best.empty() ? name : best;
}

// Returns null without a manifest. Each call on a loaded package takes another reference, to be
// given back with UnloadAssetPackage under the remapped name, since that method does no remapping.
std::shared_ptr<AssetPackageLoadAssetOperation> AssetPackageManager::LoadAssetAsync(const std::string& packageName, const std::string& assetName,
                                                                                    std::type_index type) {
    if (!s_state.manifest) {
        Log(LogType::Error, "AssetPackageManager is not initialized");
        return nullptr;
    }
    std::string name = RemapVariantName(packageName);
    LoadAssetPackage(name, false, false);
    auto operation = std::make_shared<AssetPackageLoadAssetOperationFull>(name, assetName, type);
    s_state.inProgressOperations.push_back(operation);
    return operation;
}

void AssetPackageManager::UnloadAssetPackage(const std::string& name) {
    UnloadAssetPackageInternal(name);
    // Dependencies are given back once the package no longer holds them: when it is released, or
    // when it never arrived (its download failed or was dropped). A package still loaded keeps
    // them, so a dependency lives as long as any package that holds it.
    if (!s_state.loadedAssetPackages.contains(name) && !s_state.downloadingRequests.contains(name)) UnloadDependencies(name);
}

// Unknown names are ignored. Only the last reference unloads: a count of 2 drops to 1 and returns,
// the next call reaches 0 and frees the package.
void AssetPackageManager::UnloadAssetPackageInternal(const std::string& name) {
    auto it = s_state.loadedAssetPackages.find(name);
    if (it == s_state.loadedAssetPackages.end()) return;
    if (--it->second.m_ReferencedCount > 0) return;
    it->second.m_AssetPackage->Unload();
    s_state.loadedAssetPackages.erase(it);
}

void AssetPackageManager::UnloadDependencies(const std::string& name) {
    auto it = s_state.dependencies.find(name);
    if (it == s_state.dependencies.end()) return;
    // The list is moved out and its entry erased before the loop, because UnloadAssetPackage can
    // come back here and change the map. Should dependencies form a circle, the second visit finds
    // no entry and stops.
    std::vector<std::string> deps = std::move(it->second);
    s_state.dependencies.erase(it);
    for (const std::string& dep : deps) {
        if (s_state.downloadingRequests.contains(dep)) {
            // Still in flight: give back the reference owed, if this holder was owed one.
            auto owed = s_state.pendingDependencyReferences.find(dep);
            if (owed != s_state.pendingDependencyReferences.end() && --owed->second <= 0) s_state.pendingDependencyReferences.erase(owed);
            continue;
        }
        UnloadAssetPackage(dep);
    }
}

// Averages only the downloads still in flight, so the value can fall: 0.9 and 0.1 give 0.5, and
// once the first has landed the result is 0.1. With nothing in flight it is 0, not 1, which also
// avoids dividing by zero.
float AssetPackageManager::DownloadProgress() {
    if (s_state.downloadingRequests.empty()) return 0.0f;
    float total = 0;
    for (auto& [name, request] : s_state.downloadingRequests) total += request->Progress();
    return total / static_cast<float>(s_state.downloadingRequests.size());
}

// Uses the same address and hash as a normal load, so it finds what such a load cached. The
// request is handed to the caller and not entered in the manager's state: Update does not process
// it and no reference is counted.
std::shared_ptr<DownloadRequest> AssetPackageManager::GetAssetPackageFromCache(const std::string& name) {
    if (!s_state.manifest || !Platform::IsValidPackageName(name)) return nullptr;
    std::string url = s_state.baseDownloadingURL + name;
    std::string hash = s_state.manifest->GetAssetPackageHash(name);
    if (!Downloads::IsCached(url, hash)) return nullptr;
    return Downloads::GetPackage(url, hash);
}

std::string AssetPackageManager::SavedManifestPath() {
    return (Platform::Paths::PersistentDataPath() / (Utility::GetPlatformName() + ".bytes")).string();
}

int AssetPackageManager::ReferenceCount(const std::string& name) {
    auto it = s_state.loadedAssetPackages.find(name);
    return it == s_state.loadedAssetPackages.end() ? 0 : it->second.m_ReferencedCount;
}

void AssetPackageManager::ResetState() {
    for (auto& [name, request] : s_state.downloadingRequests) request->Dispose();
    // A fresh State also puts the log mode, base address and active variants back to their
    // defaults, so they must be set again.
    s_state = State();
}

void AssetPackageManager::SaveManifest(const DownloadRequest& request) {
    // Most starts fetch the manifest they saved last time: leave that file alone rather than
    // rewrite and flush it at every start.
    const std::string path = SavedManifestPath();
    if (Platform::FileSystem::Exists(path)) {
        auto saved = Platform::FileSystem::ReadBytes(path);
        // A failed read or any difference in the bytes falls through to the write.
        if (saved && *saved == request.Bytes()) return;
    }
    // Atomic, so a crash mid-write never leaves a half manifest to be loaded offline next time.
    if (!Platform::FileSystem::WriteAtomic(path, std::span<const uint8_t>(request.Bytes())))
        Log(LogType::Error, "Could not save the manifest copy to " + SavedManifestPath());
}

// The order matters: downloads are settled first and operations advanced last, so an operation can
// use a package that landed in the same frame.
void AssetPackageManager::Update() {
    s_state.keysToRemove.clear();
    // While the saved manifest is being read, downloads and operations stand still.
    if (s_state.isLoadingOfflineManifest) return;

    if (!s_state.downloadingRequests.empty()) {
        // Walks a copy, so changes to the live map cannot upset the loop; finished names are
        // collected and erased afterwards.
        auto requests = s_state.downloadingRequests;
        for (auto& [name, request] : requests) {
            if (request->HasError()) {
                std::string text = QRNDebug::Format("Failed downloading bundle {0} from {1}: {2}", name, request->Url(), request->Error());
                s_state.downloadingErrors[name] = text;
                // No record will come to take the owed references, so they go with the failed
                // download.
                s_state.pendingDependencyReferences.erase(name);
                Log(LogType::Error, text);
                s_state.keysToRemove.push_back(name);
                // Only the default manifest name, the one Initialize() uses, starts the fallback
                // to the saved copy.
                if (name == Utility::GetPlatformName()) StartCoroutine(LoadManifestOffline());
            } else if (request->IsDone()) {
                std::shared_ptr<AssetPackage> package = request->GetAssetPackage();
                if (!package) {
                    std::string text = QRNDebug::Format("{0} is not a valid asset package.", name);
                    s_state.downloadingErrors[name] = text;
                    s_state.pendingDependencyReferences.erase(name);
                    Log(LogType::Error, text);
                    s_state.keysToRemove.push_back(name);
                } else {
                    LoadedAssetPackage record(package);
                    if (auto owed = s_state.pendingDependencyReferences.find(name); owed != s_state.pendingDependencyReferences.end()) {
                        // A record starts with one reference, for the request that began the
                        // download. If packages A and B both need C and B asked while C was in
                        // flight, one is owed and C lands with 1 + 1 = 2, so releasing A leaves it
                        // loaded for B.
                        record.m_ReferencedCount += owed->second;
                        s_state.pendingDependencyReferences.erase(owed);
                    }
                    s_state.loadedAssetPackages.insert_or_assign(name, std::move(record));
                    s_state.keysToRemove.push_back(name);
                    // Has to happen before the Dispose below, because it reads the request's
                    // bytes.
                    if (package->IsManifest()) SaveManifest(*request);
                }
            }
        }
    }

    if (!s_state.keysToRemove.empty()) {
        for (const std::string& key : s_state.keysToRemove) {
            auto it = s_state.downloadingRequests.find(key);
            if (it == s_state.downloadingRequests.end()) continue;
            it->second->Dispose();
            s_state.downloadingRequests.erase(it);
        }
    }

    size_t i = 0;
    while (i < s_state.inProgressOperations.size()) {
        auto operation = s_state.inProgressOperations[i];
        // The index moves on only if the operation stays. With [a, b, c] and b finished, c slides
        // into slot 1 and is still updated in this frame.
        if (operation->Update())
            ++i;
        else
            s_state.inProgressOperations.erase(s_state.inProgressOperations.begin() + static_cast<long>(i));
    }
}

void AssetPackageManager::UnregisterManifestOperation() {
    auto& ops = s_state.inProgressOperations;
    for (auto it = ops.begin(); it != ops.end(); ++it) {
        auto* full = dynamic_cast<AssetPackageLoadAssetOperationFull*>(it->get());
        // Recognised by the asset name it loads, not by its class. Only the first match is
        // removed, and the return is needed because erase invalidates the iterator.
        if (full && full->GetAssetName() == Platform::kManifestAssetName) {
            ops.erase(it);
            return;
        }
    }
}

void AssetPackageManager::AbandonOfflineManifest(const std::string& reason) {
    // An unreadable copy would pause the manager for ever; drop it so start-up can fall back.
    Log(LogType::Error, "The saved manifest copy " + SavedManifestPath() + " cannot be used (" + reason + "); it is deleted");
    Platform::FileSystem::Delete(SavedManifestPath());
    s_state.isLoadingOfflineManifest = false;
    UnregisterManifestOperation();
}

// Not inlined: clang 14 otherwise puts the frame of a sequence that ends at once on the caller's
// stack and then frees it.
__attribute__((noinline)) Platform::Routine AssetPackageManager::LoadManifestOffline() {
    const std::string path = SavedManifestPath();
    // Without a saved copy the routine ends before pausing the manager, and the download error
    // stands.
    if (!Platform::FileSystem::Exists(path)) co_return;
    // From here on every way out must lower this flag again, or Update would never resume; the
    // failure paths do so through AbandonOfflineManifest.
    s_state.isLoadingOfflineManifest = true;
    std::shared_ptr<AssetPackage> package;
    std::string error;
    if (auto bytes = Platform::FileSystem::ReadBytes(path)) package = AssetPackage::LoadFromMemory(std::move(*bytes), error);
    if (!package || !package->IsManifest()) {
        AbandonOfflineManifest(package ? "it is no manifest" : error);
        co_return;
    }
    co_await Platform::WaitNextFrame{};
    std::shared_ptr<AssetPackageManifest> manifest = package->LoadAsset<AssetPackageManifest>(Platform::kManifestAssetName);
    if (!manifest) {
        AbandonOfflineManifest("its manifest cannot be read");
        co_return;
    }
    co_await Platform::WaitNextFrame{};
    // The manifest is in place before the flag drops, so Update resumes with the manager
    // initialized. The failed download stays listed in DownloadingErrors until the next Initialize
    // or reset.
    s_state.manifest = manifest;
    UnregisterManifestOperation();
    s_state.isLoadingOfflineManifest = false;
}

} // namespace QRN::Common
