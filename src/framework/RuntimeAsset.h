#pragma once
// A reference to a built-in resource by its authoring path ("Assets/Resources/UI/Icon.png"),
// loaded on first use, at once or in the background, and cached until Unload.

#include <memory>
#include <string>
#include <string_view>

#include "framework/QRNDebug.h"
#include "platform/assets/resources/Asset.h"
#include "platform/assets/resources/Resources.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"

namespace QRN::Common {

class RuntimeAssetBase {
public:
    // Drops a leading "Assets/", then a leading "Resources/", then everything from the last ".".
    static std::string GetTrimmedPath(std::string_view path);
};

template <class T>
class RuntimeAsset : public RuntimeAssetBase {
public:
    RuntimeAsset() = default;
    explicit RuntimeAsset(std::string path) : Path(std::move(path)) {}
    virtual ~RuntimeAsset() = default; // forgets the cache without releasing it
    RuntimeAsset(const RuntimeAsset&) = default;
    RuntimeAsset& operator=(const RuntimeAsset&) = default;

    std::string Path;

    // Null for an empty path; a missing resource is logged on every attempt and not remembered.
    std::shared_ptr<T> Asset() {
        if (!HasPath()) return nullptr;
        if (_cachedAsset) return _cachedAsset;
        std::string trimmed = GetTrimmedPath(Path);
        Platform::Resources* resources = Platform::Resources::Current();
        std::shared_ptr<T> loaded = resources ? resources->TryLoad<T>(trimmed) : nullptr;
        if (!loaded) {
            QRNDebug::LogError("Unable to load resource at path: " + trimmed);
            return nullptr;
        }
        _cachedAsset = loaded;
        return _cachedAsset;
    }
    std::shared_ptr<T> Load() { return Asset(); }

    // Background load; silent on failure. The reference must outlive the sequence.
    Platform::Routine LoadAsync() {
        if (_cachedAsset || !HasPath()) co_return;
        Platform::Resources* resources = Platform::Resources::Current();
        if (!resources) co_return;
        std::shared_ptr<Platform::ResourceRequest> request = resources->LoadAsync<T>(GetTrimmedPath(Path));
        co_await request;
        if (auto asset = request->template As<T>()) _cachedAsset = asset;
    }

    bool IsLoaded() const { return _cachedAsset != nullptr; }
    bool HasPath() const { return !Path.empty(); }

    // Releases the cached asset through the resource system.
    virtual void Unload() {
        if (!_cachedAsset) return;
        if (Platform::Resources* resources = Platform::Resources::Current()) resources->Unload(_cachedAsset);
        _cachedAsset.reset();
    }
    void Dispose() { Unload(); }

protected:
    std::shared_ptr<T> _cachedAsset;
};

// Object templates are only forgotten: copies made from them may still be placed.
class RuntimeSceneObject : public RuntimeAsset<Platform::TemplateAsset> {
public:
    using RuntimeAsset::RuntimeAsset;
    void Unload() override { _cachedAsset.reset(); }
};

using RuntimeDataAsset = RuntimeAsset<Platform::JsonAsset>;

} // namespace QRN::Common

namespace Platform {

// Content writes a reference as {"Path": "..."} (a plain path text is read as well).
template <class R>
struct FieldCodec<R, std::enable_if_t<std::is_base_of_v<QRN::Common::RuntimeAssetBase, R>>> {
    static std::string Kind() { return "runtimeasset"; }
    static bool Read(const Json& j, R& v, FieldContext& ctx) {
        if (j.is_null()) {
            v.Path.clear();
            return true;
        }
        if (j.is_string()) {
            v.Path = j.get<std::string>();
            return true;
        }
        if (j.is_object()) {
            if (!j.contains("Path") || j["Path"].is_null()) {
                v.Path.clear();
                return true;
            }
            if (j["Path"].is_string()) {
                v.Path = j["Path"].template get<std::string>();
                return true;
            }
        }
        ctx.Error("expected an asset reference {\"Path\": \"...\"}");
        return false;
    }
    static Json Write(const R& v, FieldContext&) { return Json{{"Path", v.Path}}; }
};

} // namespace Platform
