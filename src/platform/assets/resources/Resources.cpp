/*
 * Turns resource paths into shared assets and keeps them in a cache. Load calls reach LoadTyped,
 * which trims the path, looks in the cache, picks the loader registered for the type, finds a file
 * through Resolve and runs the loader on it. ReadText and ReadJsonObject bypass both cache and
 * loaders. Asynchronous loads and the sweep of unused assets are operations handed to the Runtime;
 * without one they run at once. Operations find the instance through Current, which the
 * constructor sets and the destructor puts back.
 */
#include "platform/assets/resources/Resources.h"

#include "platform/system/FileSystem.h"
#include "platform/system/Json.h"
#include "platform/system/Log.h"
#include "platform/system/Paths.h"
#include "platform/world/Runtime.h"

namespace Platform {
namespace {
// The instance built last. Neither this pointer nor the cache is guarded by a lock.
Resources* s_current = nullptr;

// Gives the spellings of a path one cache key: " ui/icon/ " becomes "ui/icon". Spaces and slashes
// are removed from the end in any mix, but only spaces from the start, so a leading slash remains
// for the join to judge.
std::string Trim(const std::string& path) {
    std::string p = path;
    while (!p.empty() && (p.back() == ' ' || p.back() == '/')) p.pop_back();
    size_t start = 0;
    while (start < p.size() && p[start] == ' ') ++start;
    return p.substr(start);
}

std::string CannotRead(const std::filesystem::path& file, const std::string& why) {
    return "cannot read " + file.string() + ": " + why;
}

// A file's text parsed as JSON; nothing, with `error` saying why, when it is malformed or (given
// `kind`) not an object.
std::optional<nlohmann::ordered_json> ParseFileJson(const std::string& text, const std::filesystem::path& file,
                                                    std::string& error, const char* kind) {
    std::string why;
    auto parsed = ParseJson(text, &why);
    if (!parsed) {
        error = "malformed JSON in " + file.string() + ": " + why;
        return std::nullopt;
    }
    if (kind && !parsed->is_object()) {
        error = std::string(kind) + " must be a JSON object: " + file.string();
        return std::nullopt;
    }
    return parsed;
}
} // namespace

std::optional<std::string> Resources::ReadFileText(const std::filesystem::path& file, std::string& error,
                                                   uint64_t maxBytes) {
    std::string why;
    auto text = FileSystem::ReadText(file, maxBytes, &why);
    if (!text) error = CannotRead(file, why);
    return text;
}

std::optional<nlohmann::ordered_json> Resources::ReadFileJson(const std::filesystem::path& file, std::string& error,
                                                              const char* kind) {
    auto text = ReadFileText(file, error, kJsonMaxBytes);
    if (!text) return std::nullopt;
    return ParseFileJson(*text, file, error, kind);
}

// Instances nest: each remembers the one before it and becomes current. They must be destroyed in
// reverse order, since the destructor restores the previous one only while this one is current.
Resources::Resources(std::filesystem::path root) : _root(std::move(root)), _contained(_root), _previous(s_current) {
    s_current = this;
    // The order decides which file wins: "notes" tries notes.txt, notes.csv, notes.bytes and
    // notes.json before the bare name. The empty extension also lets a caller name the file in
    // full, as in "notes.txt".
    RegisterLoader<TextAsset>({".txt", ".csv", ".bytes", ".json", ""}, [](const std::filesystem::path& f, std::string& error) {
        auto text = ReadFileText(f, error);
        if (!text) return std::shared_ptr<Asset>();
        auto a = std::make_shared<TextAsset>();
        a->text = std::move(*text);
        return std::shared_ptr<Asset>(a);
    });
    RegisterLoader<JsonAsset>({".json"}, [](const std::filesystem::path& f, std::string& error) {
        auto json = ReadFileJson(f, error);
        if (!json) return std::shared_ptr<Asset>();
        auto a = std::make_shared<JsonAsset>();
        a->data = std::move(*json);
        return std::shared_ptr<Asset>(a);
    });
    // Shares ".json" with the two loaders above. The cache key includes the type, so one file
    // loaded as two types gives two separate assets.
    RegisterLoader<TemplateAsset>({".json"}, [](const std::filesystem::path& f, std::string& error) {
        auto json = ReadFileJson(f, error, "a template");
        if (!json) return std::shared_ptr<Asset>();
        auto a = std::make_shared<TemplateAsset>();
        a->tree = std::move(*json);
        return std::shared_ptr<Asset>(a);
    });
}

Resources::~Resources() {
    if (s_current == this) s_current = _previous;
}

Resources* Resources::Current() { return s_current; }

void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader) {
    // Registering a type again replaces its extensions and loader; assets already cached stay as
    // they are.
    _loaders[type] = LoaderEntry{std::move(extensions), std::move(loader)};
}

std::optional<std::filesystem::path> Resources::Resolve(const std::string& path, const std::vector<std::string>& extensions) const {
    std::string trimmed = Trim(path);
    if (trimmed.empty()) return std::nullopt;
    for (const auto& ext : extensions) {
        std::filesystem::file_type type = std::filesystem::file_type::none;
        auto joined = _contained.Join(trimmed + ext, &type);
        if (!joined) return std::nullopt; // a path that tries to leave the folder
        if (type == std::filesystem::file_type::regular) return joined;
        // The join may already have found out what is at the path, which saves a second look at
        // the disk. Only when it left the type at none is the file system asked, through the
        // overload that reports errors instead of throwing.
        if (type != std::filesystem::file_type::none) continue; // seen by the join: missing or no file
        std::error_code ec;
        if (std::filesystem::is_regular_file(*joined, ec)) return joined;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::ReadText(const std::string& path, std::string_view extension, uint64_t maxBytes,
                                               std::string* error) const {
    // Cleared first so that an empty text afterwards can mean that no such file exists.
    // ReadJsonObject relies on this to tell a missing file from an unreadable one.
    if (error) error->clear();
    const std::string trimmed = Trim(path);
    if (trimmed.empty()) return std::nullopt; // never the bare extension at the root
    const std::string name = trimmed + std::string(extension);
    uint64_t size = 0;
    // The read below uses this handle and not the path, so the file that was checked is the file
    // that is read, even if the path is changed in between.
    FileHandle file = _contained.Open(name, error, &size);
    if (!file) return std::nullopt;
    return FileSystem::ReadText(file, _root / name, maxBytes, error, size);
}

std::optional<nlohmann::ordered_json> Resources::ReadJsonObject(const std::string& path, const char* kind,
                                                                std::string& error) const {
    std::string why;
    auto text = ReadText(path, ".json", kJsonMaxBytes, &why);
    const std::filesystem::path file = _root / (Trim(path) + ".json");
    if (!text) {
        // An empty reason gives "<kind> is missing" with the path as the caller wrote it; any
        // other reason names the full file.
        error = why.empty() ? std::string(kind) + " is missing: " + path : CannotRead(file, why);
        return std::nullopt;
    }
    return ParseFileJson(*text, file, error, kind);
}

bool Resources::Exists(const std::string& path) const {
    // Gathers the extensions of all types, so true means that some loader has a matching file, not
    // that a load as one particular type will succeed.
    std::vector<std::string> all;
    for (auto& [type, entry] : _loaders) all.insert(all.end(), entry.extensions.begin(), entry.extensions.end());
    return Resolve(path, all).has_value();
}

std::shared_ptr<Asset> Resources::LoadTyped(std::type_index type, const std::string& path) { return LoadTyped(type, path, false); }

// Failures are not cached, so a later call looks at the disk again. The quiet flag silences only
// the "not found" line; a missing loader, a refused path and a file that does not load are logged
// either way.
std::shared_ptr<Asset> Resources::LoadTyped(std::type_index type, const std::string& path, bool quiet) {
    std::string key = Trim(path);
    auto cached = _cache.find({key, type});
    if (cached != _cache.end()) return cached->second;

    auto loader = _loaders.find(type);
    if (loader == _loaders.end()) {
        Log::Error("No loader for the asset type asked for " + key);
        return nullptr;
    }
    auto file = Resolve(key, loader->second.extensions);
    if (!file) {
        // Only a path that is not found is joined again, to tell a refused one from a missing one.
        if (!_contained.Join(key.empty() ? std::string("x") : key)) {
            Log::Error("Resource path refused (it leaves the resources folder): " + key);
        } else if (!quiet) {
            Log::Error("Resource not found: " + key);
        }
        return nullptr;
    }
    std::string error;
    auto asset = loader->second.loader(*file, error);
    if (!asset) {
        Log::Error("Resource could not be loaded: " + key + (error.empty() ? "" : " (" + error + ")"));
        return nullptr;
    }
    // The asset carries the trimmed path without an added extension. This is the text the field
    // codec writes, and it can be passed to Load again.
    asset->SetPath(key);
    _cache[{key, type}] = asset;
    return asset;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsyncTyped(std::type_index type, const std::string& path) {
    auto request = std::make_shared<ResourceRequest>();
    Runtime* rt = Runtime::Current();
    if (!rt) {
        // With no Runtime to poll an operation, the load happens inside this call and the returned
        // request is already finished.
        request->asset = LoadTyped(type, path);
        request->Finish(request->asset ? "" : "not found");
        return request;
    }
    // Loaded in the operations phase, so the caller sees it no earlier than a later frame.
    struct Load : AsyncOperation {
        // Weak, so the queued operation does not keep the request alive. If the caller drops it
        // before the poll, the lock gives null and the file is not loaded.
        std::weak_ptr<ResourceRequest> request;
        // type_index has no default constructor, so it needs some value here; the real type is set
        // before the operation is queued.
        std::type_index type{typeid(void)};
        std::string path;
        bool Poll() override {
            auto r = request.lock();
            Resources* res = Resources::Current();
            if (r && res) {
                r->asset = res->LoadTyped(type, path);
                r->Finish(r->asset ? "" : "not found: " + path);
            }
            Finish();
            return true;
        }
    };
    auto op = std::make_shared<Load>();
    op->request = request;
    op->type = type;
    op->path = path;
    rt->AddOperation(op);
    return request;
}

// Removes the path under every type it was loaded as. A later load reads the file again and gives
// a new object, while holders keep the old one.
void Resources::Unload(const std::string& path) {
    std::string key = Trim(path);
    for (auto it = _cache.begin(); it != _cache.end();) {
        if (it->first.first == key) {
            // erase invalidates the iterator it is given, so the loop goes on from the one it
            // returns and advances only when nothing was removed.
            it = _cache.erase(it);
        } else {
            ++it;
        }
    }
}

void Resources::Unload(const std::shared_ptr<Asset>& asset) {
    if (!asset) return;
    for (auto it = _cache.begin(); it != _cache.end();) {
        // Compares object identity, not path: an older copy whose entry was already replaced by a
        // new load removes nothing.
        if (it->second == asset) {
            it = _cache.erase(it);
        } else {
            ++it;
        }
    }
}

bool Resources::IsCached(const std::string& path) const {
    std::string key = Trim(path);
    for (auto& [k, v] : _cache)
        if (k.first == key) return true;
    return false;
}

AsyncOperationPtr Resources::UnloadUnusedAssets() {
    struct Sweep : AsyncOperation {
        bool Poll() override {
            if (Resources* r = Resources::Current()) {
                for (auto it = r->_cache.begin(); it != r->_cache.end();) {
                    // A count of 1 is the cache's own reference. This is a single pass in key
                    // order, so an asset held only by a later entry still counts 2 when visited
                    // and stays until the next sweep.
                    if (it->second.use_count() == 1) {
                        it = r->_cache.erase(it);
                    } else {
                        ++it;
                    }
                }
            }
            Finish();
            return true;
        }
    };
    auto op = std::make_shared<Sweep>();
    if (Runtime* rt = Runtime::Current()) {
        rt->AddOperation(op);
    } else {
        // Polled directly when there is no Runtime, so the sweep is done and the operation
        // finished before it is returned.
        op->Poll();
    }
    return op;
}

} // namespace Platform
