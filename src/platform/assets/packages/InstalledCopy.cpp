/*
 * Turns a folder of package sources into finished archives with a manifest, and puts them on disk.
 * Packing reads and checks the whole description first, then resolves dependencies, then builds
 * the archives, because a manifest entry needs both the package's full dependency list and the
 * hash of its final bytes. Nothing is written while packing, so a fault in the sources leaves the
 * installed folder as it was. Writing compares with what is already there and replaces the folder
 * as a whole.
 */
#include "platform/assets/packages/InstalledCopy.h"

#include <cctype>
#include <functional>
#include <set>

#include "platform/assets/packages/AssetPackage.h"
#include "platform/assets/packages/ContentHash.h"
#include "platform/assets/packages/PackageNames.h"
#include "platform/assets/packages/PackageWriter.h"
#include "platform/system/FileSystem.h"
#include "platform/system/JsonRecord.h"
#include "platform/system/Paths.h"

namespace Platform {

namespace {

// One package between reading and building. Its index in the `described` vector is also its index
// in `full` and the value stored in `byName`.
struct Described {
    std::string name;
    std::vector<std::string> dependencies;
    PackageWriter writer;
};

} // namespace

std::optional<PackedPackages> PackPackageSources(const std::filesystem::path& sources, const std::string& manifestName,
                                                 std::string& error) {
    auto text = FileSystem::ReadText(sources / "packages.json");
    if (!text) {
        error = "cannot read " + (sources / "packages.json").string();
        return std::nullopt;
    }
    auto root = ParseJson(*text, &error);
    if (!root) return std::nullopt;
    if (!root->is_object() || !root->contains("packages") || !(*root)["packages"].is_array()) {
        error = "packages.json has no package list";
        return std::nullopt;
    }
    std::vector<Described> described;
    std::map<std::string, size_t> byName;
    for (const Json& p : (*root)["packages"]) {
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
            error = "a package entry has no name";
            return std::nullopt;
        }
        std::string name = p["name"].get<std::string>();
        if (!IsValidPackageName(name, &error)) return std::nullopt;
        // Names key both the index and the packed result, so a second entry would replace the
        // first.
        if (byName.contains(name)) {
            error = "package '" + name + "' is described twice";
            return std::nullopt;
        }
        Described d{name, {}, PackageWriter(name)};
        if (p.contains("dependencies")) {
            for (const Json& dep : p["dependencies"]) {
                if (!dep.is_string()) {
                    error = "package '" + name + "': a dependency is not a name";
                    return std::nullopt;
                }
                // Only collected here; whether the name exists is checked after the whole list is
                // read, so a package may depend on one listed later.
                d.dependencies.push_back(dep.get<std::string>());
            }
        }
        if (!p.contains("assets") || !p["assets"].is_array()) {
            error = "package '" + name + "' has no asset list";
            return std::nullopt;
        }
        for (const Json& a : p["assets"]) {
            if (!a.is_object() || !a.contains("file") || !a["file"].is_string()) {
                error = "package '" + name + "': an asset has no file";
                return std::nullopt;
            }
            std::string file = a["file"].get<std::string>();
            auto path = SafeJoin(sources, file);
            if (!path) {
                error = "package '" + name + "': the file '" + file + "' is outside the sources";
                return std::nullopt;
            }
            auto content = FileSystem::ReadText(*path);
            if (!content) {
                error = "package '" + name + "': cannot read '" + file + "'";
                return std::nullopt;
            }
            // A missing name, or one that is not a string, falls back to the file stem:
            // "texts/Localization_en.csv" gives "Localization_en". Only the last extension goes,
            // so "a.b.csv" gives "a.b". A missing type becomes "text" in the same way.
            std::string assetName = a.contains("name") && a["name"].is_string() ? a["name"].get<std::string>() : path->stem().string();
            std::string typeText = a.contains("type") && a["type"].is_string() ? a["type"].get<std::string>() : "text";
            auto type = ParsePackageAssetType(typeText);
            // The manifest type does parse, but it is refused for sources because the manifest is
            // generated below.
            if (!type || *type == PackageAssetType::Manifest) {
                error = "package '" + name + "': asset '" + assetName + "' has the unknown type '" + typeText + "'";
                return std::nullopt;
            }
            // Parsed only as a check, so a broken record stops the packing; the original text is
            // what gets packed.
            if (*type == PackageAssetType::LanguageSupport) {
                std::string why;
                auto record = ParseJson(*content, &why);
                if (!record || !record->is_object()) {
                    error = "package '" + name + "': record '" + file + "' is not a JSON object " + why;
                    return std::nullopt;
                }
            }
            if (!d.writer.Add(assetName, *type, std::move(*content), &error)) return std::nullopt;
        }
        // Taken before the push, the size is the index this package is about to get.
        byName[name] = described.size();
        described.push_back(std::move(d));
    }

    // Full dependency lists, depth first in the order given; a cycle is an error.
    std::vector<std::vector<std::string>> full(described.size());
    // Each package gets its own walk with fresh sets. With A needing B and C, and B needing C, the
    // walk from A adds B, then C through B, and skips C the second time: the list is B, C. `seen`
    // holds what is already listed, `path` the chain from the start package to the current one.
    for (size_t i = 0; i < described.size(); ++i) {
        std::vector<std::string>& out = full[i];
        std::set<std::string> seen;
        std::set<std::string> path{described[i].name};
        // A std::function because the lambda calls itself. A false result has already set `error`
        // and ends the whole walk.
        std::function<bool(size_t)> visit = [&](size_t k) {
            for (const std::string& dep : described[k].dependencies) {
                auto it = byName.find(dep);
                if (it == byName.end()) {
                    error = "package '" + described[k].name + "' depends on the unknown package '" + dep + "'";
                    return false;
                }
                // Must come before the `seen` test: a name on the current chain is usually in
                // `seen` too, and skipping it would hide the cycle. The start package is on the
                // chain from the outset, so A to B to A is caught as well.
                if (path.contains(dep)) {
                    error = "the dependencies of package '" + described[i].name + "' form a cycle through '" + dep + "'";
                    return false;
                }
                if (!seen.insert(dep).second) continue;
                out.push_back(dep);
                path.insert(dep);
                bool ok = visit(it->second);
                // Taken off once its branch is done, so a package reached by two separate branches
                // counts as shared and not as a cycle.
                path.erase(dep);
                if (!ok) return false;
            }
            return true;
        };
        if (!visit(i)) return std::nullopt;
    }

    PackedPackages packed;
    packed.manifestName = manifestName;
    AssetPackageManifest manifest;
    for (size_t i = 0; i < described.size(); ++i) {
        auto bytes = described[i].writer.Build(&error);
        if (!bytes) return std::nullopt;
        // The hash is taken from the finished archive and must be computed before the next line
        // moves those bytes away.
        manifest.Add({described[i].name, Sha256Hex(*bytes), full[i]});
        packed.packages[described[i].name] = std::move(*bytes);
    }
    auto manifestBytes = PackageWriter::BuildManifest(manifestName, manifest, &error);
    if (!manifestBytes) return std::nullopt;
    packed.manifest = std::move(*manifestBytes);
    return packed;
}

bool WritePackedPackages(const PackedPackages& packed, const std::filesystem::path& folder, bool& changed, std::string& error) {
    changed = false;
    std::filesystem::path manifestFile = folder / packed.manifestName;
    if (auto existing = FileSystem::Exists(manifestFile) ? FileSystem::ReadBytes(manifestFile) : std::nullopt;
        existing && *existing == packed.manifest) {
        // The manifest holds every package's hash: same manifest, same packages (unless damaged).
        bool intact = true;
        // An equal manifest says nothing about the package files themselves, so each is compared
        // byte for byte; one missing or altered file causes the whole folder to be rewritten.
        for (const auto& [name, bytes] : packed.packages) {
            auto onDisk = FileSystem::Exists(folder / name) ? FileSystem::ReadBytes(folder / name) : std::nullopt;
            if (!onDisk || *onDisk != bytes) intact = false;
        }
        if (intact) return true;
    }
    // Clearing the folder also removes packages that are no longer in the list, and the old
    // manifest with them.
    if (!FileSystem::DeleteDirectory(folder) || !FileSystem::CreateDirectory(folder)) {
        error = "cannot prepare " + folder.string();
        return false;
    }
    for (const auto& [name, bytes] : packed.packages) {
        auto file = SafeJoin(folder, name);
        // Package names may contain slashes, as in "localization/main", so the parent folder is
        // created for each file.
        if (!file || !FileSystem::CreateDirectory(file->parent_path()) || !FileSystem::WriteAtomic(*file, std::span<const uint8_t>(bytes))) {
            error = "cannot write package '" + name + "'";
            return false;
        }
    }
    // Written last: if writing stops earlier, the folder has no manifest, and the next run finds
    // no match and starts over.
    if (!FileSystem::WriteAtomic(manifestFile, std::span<const uint8_t>(packed.manifest))) {
        error = "cannot write the manifest";
        return false;
    }
    changed = true;
    return true;
}

std::optional<std::string> VersionFolderName(std::string_view versionText) {
    // Without a '#' the search gives npos and the whole text is kept. "1.0.0 #1" is cut to "1.0.0
    // " and then trimmed to "1.0.0", while "#1" leaves nothing and is refused.
    std::string_view v = versionText.substr(0, versionText.find('#'));
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
    // Both dot names would pass the character test below, yet as folders they mean the current and
    // the parent one.
    if (v.empty() || v == "." || v == "..") return std::nullopt;
    // Separators are not in the accepted set, so the result is always a single path component:
    // "1.0/2" gives nullopt.
    for (char c : v)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) return std::nullopt;
    return std::string(v);
}

} // namespace Platform
