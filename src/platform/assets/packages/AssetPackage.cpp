/*
 * Opens zip archives held in memory, checks their JSON index and decodes the listed entries into
 * text, JSON or manifest assets. LoadFromMemory builds the package and fills its name-to-type
 * table. Both the direct load and the polled request then go through Decode, which consults that
 * table before ReadEntry touches the archive. The archive reads straight from the package's own
 * byte buffer, so the two are released together and in a fixed order by Unload. Failures come back
 * as a null result with an error text, not as exceptions thrown here.
 */
#include "platform/assets/packages/AssetPackage.h"

#include <set>

#include <zip.h>

#include "platform/assets/packages/PackageNames.h"
#include "platform/system/JsonRecord.h"
#include "platform/system/Log.h"
#include "platform/world/Runtime.h"

namespace Platform {

// These spellings are the ones accepted in a package index, because ParsePackageAssetType compares
// against this function's results.
const char* PackageAssetTypeName(PackageAssetType type) {
    switch (type) {
        case PackageAssetType::Text: return "text";
        case PackageAssetType::LanguageSupport: return "languagesupport";
        case PackageAssetType::Data: return "data";
        case PackageAssetType::Manifest: return "manifest";
    }
    // Reached only by a value outside the four enumerators; the cases above return for each of
    // those.
    return "data";
}

std::optional<PackageAssetType> ParsePackageAssetType(std::string_view text) {
    // A new asset type must be added to this list as well as to the switch above, or its name will
    // not parse and LoadFromMemory will reject an index that uses it.
    for (auto t : {PackageAssetType::Text, PackageAssetType::LanguageSupport, PackageAssetType::Data, PackageAssetType::Manifest})
        if (text == PackageAssetTypeName(t)) return t;
    return std::nullopt;
}

// ---- manifest ----

std::shared_ptr<AssetPackageManifest> AssetPackageManifest::Parse(std::string_view json, std::string& error) {
    // Nothing partial escapes: any bad entry gives null with the reason in error, and the manifest
    // is returned only once the whole list has passed.
    auto parsed = ParseJson(json, &error);
    if (!parsed) return nullptr;
    const Json& root = *parsed;
    if (!root.is_object() || !root.contains("packages") || !root["packages"].is_array()) {
        error = "the manifest has no package list";
        return nullptr;
    }
    auto manifest = std::make_shared<AssetPackageManifest>();
    std::set<std::string, std::less<>> names;
    for (const Json& p : root["packages"]) {
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
            error = "a manifest entry has no name";
            return nullptr;
        }
        Entry e;
        e.name = p["name"].get<std::string>();
        std::string why;
        if (!IsValidPackageName(e.name, &why)) {
            error = "manifest: " + why;
            return nullptr;
        }
        // The set refuses a second insert of the same name, which keeps names unique so that Find
        // has one possible answer. It also serves the dependency check below.
        if (!names.insert(e.name).second) {
            error = "manifest: package '" + e.name + "' is listed twice";
            return nullptr;
        }
        if (!p.contains("hash") || !p["hash"].is_string() || !IsValidContentHash(p["hash"].get<std::string>())) {
            error = "manifest: package '" + e.name + "' has no valid SHA-256 hash";
            return nullptr;
        }
        e.hash = p["hash"].get<std::string>();
        // Dependencies are optional; an entry without the key keeps an empty list.
        if (p.contains("dependencies")) {
            if (!p["dependencies"].is_array()) {
                error = "manifest: the dependencies of '" + e.name + "' are not a list";
                return nullptr;
            }
            for (const Json& d : p["dependencies"]) {
                if (!d.is_string() || !IsValidPackageName(d.get<std::string>(), &why)) {
                    error = "manifest: a dependency of '" + e.name + "' is not a valid package name";
                    return nullptr;
                }
                e.dependencies.push_back(d.get<std::string>());
            }
        }
        manifest->_entries.push_back(std::move(e));
    }
    // Needs its own pass after all names are known, since a package may depend on one listed
    // later. With entries A and B in that order, A depending on B passes here, while A depending
    // on A or on an unlisted C is rejected.
    for (const Entry& e : manifest->_entries) {
        for (const std::string& d : e.dependencies) {
            if (d == e.name || !names.contains(d)) {
                error = "manifest: package '" + e.name + "' depends on '" + d + "', which is itself or not listed";
                return nullptr;
            }
        }
    }
    return manifest;
}

// Writes the same keys that Parse reads, in entry order.
std::string AssetPackageManifest::ToJson() const {
    Json packages = Json::array();
    for (const Entry& e : _entries) {
        Json p;
        p["name"] = e.name;
        p["hash"] = e.hash;
        p["dependencies"] = e.dependencies;
        packages.push_back(std::move(p));
    }
    Json root;
    root["packages"] = std::move(packages);
    return DumpJson(root, true);
}

// The pointer leads into _entries, so it is usable only while the manifest lives and its entry
// list is unchanged.
const AssetPackageManifest::Entry* AssetPackageManifest::Find(std::string_view name) const {
    for (const Entry& e : _entries)
        if (e.name == name) return &e;
    return nullptr;
}

std::vector<std::string> AssetPackageManifest::GetAllAssetPackages() const {
    std::vector<std::string> out;
    for (const Entry& e : _entries) out.push_back(e.name);
    return out;
}

std::vector<std::string> AssetPackageManifest::GetAllAssetPackagesWithVariant() const {
    std::vector<std::string> out;
    // A dot anywhere in the name marks a variant: "ui.large" is returned, "ui" is not.
    for (const Entry& e : _entries)
        if (e.name.find('.') != std::string::npos) out.push_back(e.name);
    return out;
}

std::string AssetPackageManifest::GetAssetPackageHash(std::string_view name) const {
    const Entry* e = Find(name);
    // An unlisted package gives an empty string, which no listed one has, since Parse demands a
    // valid hash.
    return e ? e->hash : std::string();
}

std::vector<std::string> AssetPackageManifest::GetAllDependencies(std::string_view name) const {
    const Entry* e = Find(name);
    // Only the direct dependencies as listed; a caller that needs the dependencies of those must
    // walk on itself. An unlisted package gives an empty list, the same as one with no
    // dependencies.
    return e ? e->dependencies : std::vector<std::string>();
}

bool AssetPackageManifest::Contains(std::string_view name) const { return Find(name) != nullptr; }

// ---- requests ----

bool AssetPackageRequest::Poll() {
    // A finished request keeps its result, so Unload and the runtime may both poll it without
    // decoding twice.
    if (IsDone()) return true;
    // The request holds the package weakly, so it does not keep it alive; the locked pointer does
    // so just for this decode.
    auto package = _package.lock();
    if (!package || package->IsReleased()) {
        Finish("the package holding '" + _name + "' was released");
        return true;
    }
    std::string error;
    asset = package->Decode(_name, _type, error);
    // A decoding error is logged but not handed to Finish, so the request completes with a null
    // asset. Callers have to check the asset as well as completion.
    if (!error.empty()) Log::Error(error);
    Finish();
    return true;
}

// ---- packages ----

AssetPackage::~AssetPackage() { Unload(); }

std::shared_ptr<AssetPackage> AssetPackage::LoadFromMemory(std::vector<uint8_t> bytes, std::string& error) {
    std::shared_ptr<AssetPackage> package(new AssetPackage());
    package->_bytes = std::move(bytes);
    // The bytes already sit in the package at this point, because the zip source refers to that
    // buffer without copying it.
    zip_error_t zerr;
    zip_error_init(&zerr);
    // The 0 tells libzip not to free the buffer; it stays owned by _bytes and must outlive the
    // archive.
    zip_source_t* source = zip_source_buffer_create(package->_bytes.data(), package->_bytes.size(), 0, &zerr);
    if (!source) {
        error = std::string("cannot read the package: ") + zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return nullptr;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    if (!archive) {
        // The archive takes over the source only when opening succeeds, so on failure it must be
        // freed here.
        zip_source_free(source);
        error = std::string("not a package archive: ") + zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return nullptr;
    }
    zip_error_fini(&zerr);
    package->_archive = archive;

    // From here an early return needs no zip cleanup: dropping the last pointer to the package
    // runs Unload, which discards the archive.
    std::vector<uint8_t> indexBytes;
    if (!package->ReadEntry(kPackageIndexEntry, indexBytes, error)) {
        error = "the package has no index: " + error;
        return nullptr;
    }
    auto index = ParseJson(std::string_view(reinterpret_cast<const char*>(indexBytes.data()), indexBytes.size()), &error);
    if (!index) {
        error = "the package index is malformed: " + error;
        return nullptr;
    }
    const Json& j = *index;
    if (!j.is_object() || !j.contains("format") || !j["format"].is_string()) {
        error = "the package index has no format mark";
        return nullptr;
    }
    const std::string format = j["format"].get<std::string>();
    if (format != kPackageFormatMark && format != kManifestFormatMark) {
        error = "unknown package format '" + format + "'";
        return nullptr;
    }
    package->_isManifest = format == kManifestFormatMark;
    // The name is optional and only labels things: it prefixes asset paths and error texts.
    if (j.contains("name") && j["name"].is_string()) package->_name = j["name"].get<std::string>();
    if (!j.contains("assets") || !j["assets"].is_array() || j["assets"].size() > kMaxPackageAssets) {
        error = "the package index has no usable asset list";
        return nullptr;
    }
    // Entries are checked for name, type and duplicates, but the archive is not searched for them;
    // a listed asset without data fails later, in Decode. The type table serves lookups, while
    // _order keeps the listing order for GetAllAssetNames.
    for (const Json& a : j["assets"]) {
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string() || !a.contains("type") || !a["type"].is_string()) {
            error = "an asset entry of the package index lacks its name or type";
            return nullptr;
        }
        std::string name = a["name"].get<std::string>();
        std::string why;
        if (!IsValidAssetName(name, &why)) {
            error = "package index: " + why;
            return nullptr;
        }
        auto type = ParsePackageAssetType(a["type"].get<std::string>());
        if (!type) {
            error = "package index: asset '" + name + "' has the unknown type '" + a["type"].get<std::string>() + "'";
            return nullptr;
        }
        if (!package->_assets.emplace(name, *type).second) {
            error = "package index: asset '" + name + "' is listed twice";
            return nullptr;
        }
        package->_order.push_back(name);
    }
    return package;
}

void AssetPackage::Unload() {
    // The list is moved out first, so the loop runs over a local copy that a new LoadAssetAsync
    // call cannot change. Requests are polled while the archive is still open, giving them a last
    // chance to load. When the destructor calls this, their weak pointers have already expired and
    // they finish as released.
    std::vector<std::weak_ptr<AssetPackageRequest>> pending = std::move(_pending);
    for (auto& weak : pending)
        if (auto request = weak.lock()) request->Poll();
    if (_archive) {
        // The archive must go before _bytes, which it reads from. Clearing the pointer makes a
        // second Unload harmless and lets ReadEntry report the release. The asset table stays, so
        // Contains and AssetType still answer afterwards.
        zip_discard(_archive);
        _archive = nullptr;
    }
    _bytes.clear();
    _bytes.shrink_to_fit();
}

std::vector<std::string> AssetPackage::GetAllAssetNames() const { return _order; }

bool AssetPackage::Contains(std::string_view assetName) const { return _assets.find(assetName) != _assets.end(); }

std::optional<PackageAssetType> AssetPackage::AssetType(std::string_view assetName) const {
    auto it = _assets.find(assetName);
    if (it == _assets.end()) return std::nullopt;
    return it->second;
}

bool AssetPackage::ReadEntry(const std::string& entry, std::vector<uint8_t>& out, std::string& error) const {
    if (!_archive) {
        error = "the package was released";
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(_archive, entry.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        error = "no entry '" + entry + "'";
        return false;
    }
    // Checked against the declared size before the buffer is allocated, so an oversized entry
    // costs no memory.
    if (st.size > kMaxPackageAssetBytes) {
        error = "entry '" + entry + "' is larger than the limit";
        return false;
    }
    zip_file_t* file = zip_fopen(_archive, entry.c_str(), 0);
    if (!file) {
        error = "cannot open entry '" + entry + "'";
        return false;
    }
    out.assign(static_cast<size_t>(st.size), 0);
    // An empty entry skips the read and counts as success, since 0 bytes were wanted and 0 read.
    zip_int64_t read = out.empty() ? 0 : zip_fread(file, out.data(), out.size());
    bool ok = read == static_cast<zip_int64_t>(out.size());
    // The message belongs to the open file, so it is copied before zip_fclose.
    if (!ok) error = std::string("entry '") + entry + "' is damaged: " + zip_file_strerror(file);
    zip_fclose(file);
    return ok;
}

// Null has two meanings: with error left empty, the asset is not listed or is of another type than
// asked for; with error set, its data could not be read or parsed.
std::shared_ptr<Asset> AssetPackage::Decode(const std::string& assetName, std::type_index type, std::string& error) const {
    auto it = _assets.find(assetName);
    if (it == _assets.end()) return nullptr;
    const PackageAssetType kind = it->second;
    // Asking for the base Asset accepts every kind; any other type must match exactly. A
    // "languagesupport" record asked for as TextAsset returns null before the archive is read.
    const bool any = type == std::type_index(typeid(Asset));
    auto wants = [&](const std::type_info& t) { return any || type == std::type_index(t); };
    const bool textual = kind == PackageAssetType::Text || kind == PackageAssetType::Data;
    if ((textual && !wants(typeid(TextAsset))) || (kind == PackageAssetType::LanguageSupport && !wants(typeid(JsonAsset))) ||
        (kind == PackageAssetType::Manifest && !wants(typeid(AssetPackageManifest))))
        return nullptr;

    std::vector<uint8_t> bytes;
    if (!ReadEntry("assets/" + assetName, bytes, error)) {
        error = "package '" + _name + "': " + error;
        return nullptr;
    }
    // Only a view of bytes, so each case below copies or parses what it keeps before this function
    // returns.
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::shared_ptr<Asset> asset;
    switch (kind) {
        case PackageAssetType::Text:
        case PackageAssetType::Data: {
            auto t = std::make_shared<TextAsset>();
            t->text.assign(text);
            asset = t;
            break;
        }
        case PackageAssetType::LanguageSupport: {
            auto parsed = ParseJson(text, &error);
            // Valid JSON that is not an object, such as a list, is refused too; error may then be
            // empty, hence the optional suffix.
            if (!parsed || !parsed->is_object()) {
                error = "package '" + _name + "': record '" + assetName + "' is malformed" + (error.empty() ? "" : ": " + error);
                return nullptr;
            }
            auto j = std::make_shared<JsonAsset>();
            j->data = std::move(*parsed);
            asset = j;
            break;
        }
        case PackageAssetType::Manifest: {
            auto m = AssetPackageManifest::Parse(text, error);
            if (!m) {
                error = "package '" + _name + "': " + error;
                return nullptr;
            }
            asset = m;
            break;
        }
    }
    asset->SetPath(_name + "/" + assetName);
    return asset;
}

std::shared_ptr<AssetPackageRequest> AssetPackage::LoadAssetAsync(const std::string& assetName, std::type_index type) {
    auto request = std::make_shared<AssetPackageRequest>();
    // Requires the package to be owned by a shared_ptr, as the one from LoadFromMemory is.
    request->_package = weak_from_this();
    request->_name = assetName;
    request->_type = type;
    if (Runtime* runtime = Runtime::Current()) {
        // Drops finished and abandoned requests on each call, so _pending does not grow with every
        // load.
        std::erase_if(_pending, [](const std::weak_ptr<AssetPackageRequest>& w) {
            auto r = w.lock();
            return !r || r->IsDone();
        });
        _pending.push_back(request);
        runtime->AddOperation(request);
    } else {
        // Without a runtime there is nothing to poll later, so the request is completed before it
        // is returned.
        request->Poll();
    }
    return request;
}

std::shared_ptr<Asset> AssetPackage::LoadAsset(const std::string& assetName, std::type_index type) {
    std::string error;
    auto asset = Decode(assetName, type, error);
    // Just real failures are logged; an unlisted name or a type mismatch returns null silently.
    if (!error.empty()) Log::Error(error);
    return asset;
}

} // namespace Platform
