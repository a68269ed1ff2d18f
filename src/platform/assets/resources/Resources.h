#pragma once
// Built-in resources: files under assets/Resources/ loaded by path without extension,
// at once or in the background, cached, released, and swept when nothing uses them.
// A path can never leave the resources folder.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/assets/resources/Asset.h"
#include "platform/routine/AsyncOperation.h"
#include "platform/system/Paths.h"

namespace Platform {

class ResourceRequest : public AsyncOperation {
public:
    std::shared_ptr<Asset> asset;
    template <class T> std::shared_ptr<T> As() const { return std::dynamic_pointer_cast<T>(asset); }
};

class Resources {
public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, std::string& error)>;

    // For loaders: the file's text; nothing, with `error` "cannot read <file>: <why>", when it cannot
    // be read or holds more than maxBytes (refused before it is read).
    static std::optional<std::string> ReadFileText(const std::filesystem::path& file, std::string& error,
                                                   uint64_t maxBytes = UINT64_MAX);
    // For loaders: the file parsed as JSON; nothing, with `error` saying why, when it cannot be read
    // (a file beyond the JSON size cap is not read at all) or parsed, or (given `kind`, e.g.
    // "a template") when it is not a JSON object.
    static std::optional<nlohmann::ordered_json> ReadFileJson(const std::filesystem::path& file, std::string& error,
                                                              const char* kind = nullptr);

    explicit Resources(std::filesystem::path root);
    ~Resources();

    static Resources* Current();

    const std::filesystem::path& Root() const { return _root; }

    // Loaders per asset type, tried in registration order of their extensions.
    void RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);
    template <class T>
    void RegisterLoader(std::vector<std::string> extensions, Loader loader) {
        RegisterLoader(std::type_index(typeid(T)), std::move(extensions), std::move(loader));
    }

    // Null (and an error) when missing or of another type.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(LoadTyped(std::type_index(typeid(T)), path));
    }
    std::shared_ptr<Asset> LoadTyped(std::type_index type, const std::string& path);
    // Null when missing, without an error line (for optional assets).
    template <class T>
    std::shared_ptr<T> TryLoad(const std::string& path) {
        return std::dynamic_pointer_cast<T>(LoadTyped(std::type_index(typeid(T)), path, true));
    }
    std::shared_ptr<Asset> LoadTyped(std::type_index type, const std::string& path, bool quiet);

    // Completes in the operations phase of this frame.
    template <class T>
    std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path) {
        return LoadAsyncTyped(std::type_index(typeid(T)), path);
    }
    std::shared_ptr<ResourceRequest> LoadAsyncTyped(std::type_index type, const std::string& path);

    // A JSON object at a resource path, read without caching (settings read once); nothing, with
    // `error` saying why, when it is missing, malformed or not an object (`kind` names it).
    std::optional<nlohmann::ordered_json> ReadJsonObject(const std::string& path, const char* kind, std::string& error) const;

    // The text of the file at a resource path with `extension` (".json"), opened inside the root in
    // one step and read with at most maxBytes. Nothing when there is no such file (*error left
    // empty) or when it cannot be read (logged, or given in *error when asked for).
    std::optional<std::string> ReadText(const std::string& path, std::string_view extension, uint64_t maxBytes,
                                        std::string* error = nullptr) const;

    bool Exists(const std::string& path) const;
    // Drops the cache entry; holders keep their copy.
    void Unload(const std::string& path);
    void Unload(const std::shared_ptr<Asset>& asset);
    // Drops every cached asset that nothing else holds; finishes in the operations phase.
    AsyncOperationPtr UnloadUnusedAssets();
    size_t CachedCount() const { return _cache.size(); }
    bool IsCached(const std::string& path) const;

    // The file for a resource path with one of the extensions, if it exists inside the root.
    std::optional<std::filesystem::path> Resolve(const std::string& path, const std::vector<std::string>& extensions) const;

private:
    struct LoaderEntry {
        std::vector<std::string> extensions;
        Loader loader;
    };
    std::filesystem::path _root;
    ContainedRoot _contained; // resolved once: every path asked for is joined under it
    std::map<std::type_index, LoaderEntry> _loaders;
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Asset>> _cache;
    Resources* _previous = nullptr;
};

} // namespace Platform
