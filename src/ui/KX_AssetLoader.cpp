/*
 * Sets where asset packages come from, lists them by name and downloads chosen ones into the cache
 * one after another. CoroutineInitialize has to finish first: it sets s_isInitialized, and until
 * then the name lists come back as nullopt and StartBackgroundDownloading returns false. The lists
 * can be handed straight to StartBackgroundDownloading, which keeps a single pass in the static
 * handle s_backgroundPass.
 */
#include "ui/KX_AssetLoader.h"

#include "framework/AssetPackageManager.h"
#include "framework/QRNDebug.h"
#include "platform/assets/resources/Resources.h"
#include "platform/object/SceneObject.h"

namespace QRN::KX {

using QRN::Common::AssetPackageManager;

namespace {

// Changes ASCII letters only, whatever the locale; other bytes pass unchanged.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    // The length is tested first, as the subtraction would otherwise wrap.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

std::string KX_AssetLoader::AssetPackagesURL() {
    return s_assetPackagesURL.empty() ? AssetPackageManager::GetBuiltInAssetsPath(true) : s_assetPackagesURL;
}

// Strips all trailing slashes because AssetPackagesOutputPath begins with one; an address made
// only of slashes ends up empty and so restores the default.
void KX_AssetLoader::SetAssetPackagesURL(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    s_assetPackagesURL = std::move(url);
}

// The sequences are kept out of line: clang 14 may otherwise put the frame of a sequence that ends
// at once on the caller's stack and then free it.
__attribute__((noinline)) Platform::Routine KX_AssetLoader::CoroutineInitialize(bool useLocalManifest, std::string versionNumber) {
    Platform::DontDestroyOnLoad(&Object());
    const std::string root = useLocalManifest ? AssetPackageManager::GetBuiltInAssetsPath(true) : AssetPackagesURL();
    // A root of "/data" and version "7" give "/data/AssetBundles/7/".
    AssetPackageManager::SetSourceAssetPackageURL(root + AssetPackagesOutputPath + versionNumber + "/");
    auto operation = AssetPackageManager::Initialize();
    if (operation) co_await operation;
    s_isInitialized = true;
}

bool KX_AssetLoader::StartBackgroundDownloading(Names names, bool fromInstalledCopy) {
    if (!s_isInitialized) return false;
    KX_AssetLoader* instance = Instance();
    KX_AssetLoader* loader = instance ? instance->Object().GetComponent<KX_AssetLoader>() : nullptr;
    // Without a loader component no pass starts, yet the result is true: it tells that
    // initialization was done, not that a download runs.
    if (!loader) return true;
    if (s_backgroundPass.IsRunning()) loader->StopCoroutine(s_backgroundPass);
    s_backgroundPass = {};
    Platform::RoutineHandle handle = loader->StartCoroutine(loader->CoroutineStartBackgroundDownloading(std::move(names), fromInstalledCopy));
    // A pass with nothing to do has ended already and forgotten itself.
    if (handle.IsRunning()) s_backgroundPass = handle;
    return true;
}

__attribute__((noinline)) Platform::Routine KX_AssetLoader::CoroutineStartBackgroundDownloading(Names names, bool fromInstalledCopy) {
    if (!names) {
        s_backgroundPass = {};
        co_return;
    }
    // Each package is awaited before the next, and one that fails to load only logs its error, so
    // the rest still get their turn.
    for (const std::string& name : *names) co_await CoroutineCacheAssetPackage(name, fromInstalledCopy);
    if (Platform::Resources* resources = Platform::Resources::Current()) co_await resources->UnloadUnusedAssets();
    s_backgroundPass = {};
}

__attribute__((noinline)) Platform::Routine KX_AssetLoader::CoroutineCacheAssetPackage(std::string name, bool fromInstalledCopy) {
    if (name.empty() || AssetPackageManager::GetLoadedAssetPackage(name)) co_return;
    // Joining a download that someone else started takes no reference, so there is none to give
    // back: releasing anyway would take the package from under its first holder.
    const bool joined = AssetPackageManager::IsLoadingAssetPackage(name);
    std::string error;
    if (!AssetPackageManager::LoadAssetPackage(name, fromInstalledCopy, error)) {
        QRN::Common::QRNDebug::LogError(error);
        co_return;
    }
    co_await Platform::WaitWhile{[name] { return AssetPackageManager::IsLoadingAssetPackage(name); }};
    // The download has filled the package cache; the package itself is not needed now.
    if (!joined) AssetPackageManager::UnloadAssetPackage(name);
}

KX_AssetLoader::Names KX_AssetLoader::GetAllLocalizationAssetPackageNames() {
    if (!s_isInitialized) return std::nullopt;
    auto all = AssetPackageManager::GetAllAssetPackageNames();
    if (!all) return std::nullopt;
    // From here on a search without a match gives an empty list, which differs from nullopt.
    std::vector<std::string> out;
    for (const std::string& name : *all)
        if (name.rfind("localization", 0) == 0) out.push_back(name);
    return out;
}

KX_AssetLoader::Names KX_AssetLoader::GetAllLanguageSpecificAssetPackageNames(const std::string& languageCode) {
    if (!s_isInitialized) return std::nullopt;
    auto all = AssetPackageManager::GetAllAssetPackageNames();
    if (!all) return std::nullopt;
    // The slash makes the code match a whole last path part: "EN" becomes "/en", which fits
    // "voice/en" but not "voice/children".
    const std::string suffix = "/" + Lower(languageCode);
    std::vector<std::string> out;
    for (const std::string& name : *all)
        if (EndsWith(name, suffix)) out.push_back(name);
    return out;
}

KX_AssetLoader::Names KX_AssetLoader::GetAllAssetPackageNames(const std::string& languageCode) {
    // Gives the same language-filtered list, not every package in the manifest.
    return GetAllLanguageSpecificAssetPackageNames(languageCode);
}

void KX_AssetLoader::ResetState() {
    s_isInitialized = false;
    s_backgroundPass = {};
    // With the address cleared, AssetPackagesURL returns the installed copy's folder again.
    s_assetPackagesURL.clear();
}

} // namespace QRN::KX
