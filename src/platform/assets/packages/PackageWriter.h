#pragma once
// Builds package archives in memory. The output is deterministic (fixed entry times, sorted
// index), so a package whose assets did not change keeps its content hash.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/packages/AssetPackage.h"

namespace Platform {

class PackageWriter {
public:
    // `name` is the package name the index records; a manifest writer marks its index as one.
    explicit PackageWriter(std::string name, bool manifest = false) : _name(std::move(name)), _manifest(manifest) {}

    // False (and `error`) for an invalid or repeated asset name.
    bool Add(const std::string& assetName, PackageAssetType type, std::string content, std::string* error = nullptr);

    // The archive's bytes; nullopt with `error` when libzip fails.
    std::optional<std::vector<uint8_t>> Build(std::string* error = nullptr) const;

    // A manifest package holding `manifest` as its one asset.
    static std::optional<std::vector<uint8_t>> BuildManifest(const std::string& name, const AssetPackageManifest& manifest,
                                                              std::string* error = nullptr);

private:
    struct Item {
        std::string name;
        PackageAssetType type;
        std::string content;
    };
    std::string _name;
    bool _manifest;
    std::vector<Item> _items;
};

} // namespace Platform
