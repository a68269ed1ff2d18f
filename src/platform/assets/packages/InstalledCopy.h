#pragma once
// Packs the package sources under assets/Packages into the copy installed with the app.
//
// The sources folder holds "packages.json":
//   {"packages": [{"name": "localization/main", "dependencies": [],
//                  "assets": [{"file": "Localization_en.csv", "type": "text", "name": "Localization_en"}]}]}
// "name" of an asset defaults to the file name without its extension; "type" is one of text,
// languagesupport, data. Dependencies name packages of the same list; the manifest records each
// package's full (transitive) list.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

struct PackedPackages {
    std::string manifestName;
    std::vector<uint8_t> manifest;
    std::map<std::string, std::vector<uint8_t>> packages; // by package name
};

// Builds every package and the manifest (a package named `manifestName`).
std::optional<PackedPackages> PackPackageSources(const std::filesystem::path& sources, const std::string& manifestName,
                                                 std::string& error);

// Writes the manifest to folder/<manifestName> and each package to folder/<package name>. The
// folder is replaced only when the manifest differs from the one already there.
// `changed` tells whether anything was written.
bool WritePackedPackages(const PackedPackages& packed, const std::filesystem::path& folder, bool& changed, std::string& error);

// The version part ("1.0.0") of a version text such as "1.0.0#1"; nullopt when it is not usable as
// a folder name.
std::optional<std::string> VersionFolderName(std::string_view versionText);

} // namespace Platform
