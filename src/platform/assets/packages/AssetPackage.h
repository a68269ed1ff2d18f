#pragma once
// An asset package: a zip archive holding an index ("kx-package.json") of named assets with their
// types, and the assets themselves under "assets/<name>". Packages are opened from bytes in memory;
// assets are decoded by requests that finish in the frame's operations phase, so a caller never
// decodes inside its own step. Releasing a package frees the archive; assets already taken from
// it are shared and stay usable.
//
// Index: {"format": "kx-asset-package" | "kx-asset-manifest", "version": 1, "name": "...",
//         "assets": [{"name": "Localization_en", "type": "text"}, ...]}
// The manifest is a package whose index carries the manifest mark; its one asset
// "AssetPackageManifest" lists every package (see AssetPackageManifest).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/assets/resources/Asset.h"
#include "platform/routine/AsyncOperation.h"

struct zip;

namespace Platform {

// What an asset inside a package is; each gives one asset class:
// Text -> TextAsset (text tables), LanguageSupport -> JsonAsset (a record), Data -> TextAsset (raw
// bytes), Manifest -> AssetPackageManifest.
enum class PackageAssetType { Text, LanguageSupport, Data, Manifest };

const char* PackageAssetTypeName(PackageAssetType type);
std::optional<PackageAssetType> ParsePackageAssetType(std::string_view text);

inline constexpr const char* kPackageIndexEntry = "kx-package.json";
inline constexpr const char* kPackageFormatMark = "kx-asset-package";
inline constexpr const char* kManifestFormatMark = "kx-asset-manifest";
inline constexpr const char* kManifestAssetName = "AssetPackageManifest";
// Limits on what a package may make us allocate.
inline constexpr uint64_t kMaxPackageAssetBytes = 64ull * 1024 * 1024;
inline constexpr size_t kMaxPackageAssets = 10000;

// The manifest: every package in order with its content hash and full dependency list.
class AssetPackageManifest : public Asset {
public:
    struct Entry {
        std::string name;               // with its variant, e.g. "textures.hd"
        std::string hash;               // SHA-256 of the package's bytes
        std::vector<std::string> dependencies; // every package it needs, directly or not
    };

    const char* Kind() const override { return "manifest"; }

    // Checks every name, hash and dependency; nullptr and `error` on any fault.
    static std::shared_ptr<AssetPackageManifest> Parse(std::string_view json, std::string& error);
    std::string ToJson() const;

    std::vector<std::string> GetAllAssetPackages() const;
    // The names that carry a variant ("base.variant"), in manifest order.
    std::vector<std::string> GetAllAssetPackagesWithVariant() const;
    // Empty when the package is not listed.
    std::string GetAssetPackageHash(std::string_view name) const;
    std::vector<std::string> GetAllDependencies(std::string_view name) const;
    bool Contains(std::string_view name) const;
    const std::vector<Entry>& Entries() const { return _entries; }

    void Add(Entry entry) { _entries.push_back(std::move(entry)); }

private:
    const Entry* Find(std::string_view name) const;
    std::vector<Entry> _entries;
};

class AssetPackage;

// The background read of one asset; `asset` is null when the asset is missing or of another type
// than the one asked for (that is not an error).
class AssetPackageRequest : public AsyncOperation {
public:
    std::shared_ptr<Asset> asset;
    template <class T> std::shared_ptr<T> As() const { return std::dynamic_pointer_cast<T>(asset); }
    bool Poll() override;

private:
    friend class AssetPackage;
    std::weak_ptr<AssetPackage> _package;
    std::string _name;
    std::type_index _type = typeid(Asset);
};

class AssetPackage : public std::enable_shared_from_this<AssetPackage> {
public:
    ~AssetPackage();
    AssetPackage(const AssetPackage&) = delete;
    AssetPackage& operator=(const AssetPackage&) = delete;

    // nullptr with `error` when the bytes are no package (or a broken one).
    static std::shared_ptr<AssetPackage> LoadFromMemory(std::vector<uint8_t> bytes, std::string& error);

    const std::string& Name() const { return _name; }
    // True when the index carries the manifest mark.
    bool IsManifest() const { return _isManifest; }
    bool IsReleased() const { return _archive == nullptr; }

    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(std::string_view assetName) const;
    std::optional<PackageAssetType> AssetType(std::string_view assetName) const;

    // Reads the asset in the operations phase of this frame (at once when no runtime runs).
    // `type` is the asset class wanted (TextAsset, JsonAsset, AssetPackageManifest or Asset for any).
    std::shared_ptr<AssetPackageRequest> LoadAssetAsync(const std::string& assetName, std::type_index type);
    template <class T> std::shared_ptr<AssetPackageRequest> LoadAssetAsync(const std::string& assetName) {
        return LoadAssetAsync(assetName, std::type_index(typeid(T)));
    }
    // The same read, now. Null when missing, of another type, or broken (broken is logged).
    std::shared_ptr<Asset> LoadAsset(const std::string& assetName, std::type_index type);
    template <class T> std::shared_ptr<T> LoadAsset(const std::string& assetName) {
        return std::dynamic_pointer_cast<T>(LoadAsset(assetName, std::type_index(typeid(T))));
    }

    // Frees the archive. Requests still pending are served first, so a release never loses an
    // asset already asked for; assets taken before stay usable.
    void Unload();

private:
    AssetPackage() = default;
    bool ReadEntry(const std::string& entry, std::vector<uint8_t>& out, std::string& error) const;
    std::shared_ptr<Asset> Decode(const std::string& assetName, std::type_index type, std::string& error) const;
    friend class AssetPackageRequest;

    std::vector<uint8_t> _bytes;
    zip* _archive = nullptr;
    std::string _name;
    bool _isManifest = false;
    std::map<std::string, PackageAssetType, std::less<>> _assets;
    std::vector<std::string> _order;
    std::vector<std::weak_ptr<AssetPackageRequest>> _pending;
};

} // namespace Platform
