#pragma once
// What every content model stands on: the model base with its id, lazily loaded asset references,
// text-key packets and the localization hook used to order products by their shown names.

#include <functional>
#include <string>

namespace QRN::KX {

namespace detail {
class ContentLoad;
}

// Base of the models that carry an integer id (saves and lookups use it).
class ModelBase {
public:
    virtual ~ModelBase() = default;
    int Id() const { return _id; }

private:
    friend class detail::ContentLoad;
    int _id = 0;
};

// A reference to an asset by its authoring path ("Assets/Resources/Textures/Map.png"); loaded on use.
struct RuntimeAssetRef {
    std::string Path;
    bool HasPath() const { return !Path.empty(); }
    bool IsLoaded() const { return false; }
    void Unload() {}
};
using RuntimeTexture = RuntimeAssetRef;
using RuntimeSprite = RuntimeAssetRef;
using RuntimeSceneObject = RuntimeAssetRef;
using RuntimeFsmTemplate = RuntimeAssetRef;
using RuntimeAudioClip = RuntimeAssetRef;

// One text key.
struct LocalizationPacket {
    std::string Key;
};

// A cutscene record.
class CutsceneModel : public ModelBase {
public:
    std::string TextKey;
    std::string AudioClipName;
    RuntimeAudioClip NarrationClip;
    RuntimeTexture Texture;
};

// Text of a key in the current language; the interface layer installs the real table.
class ContentText {
public:
    using Localizer = std::function<std::string(const std::string& key)>;
    static std::string Get(const std::string& key) { return s_localizer ? s_localizer(key) : key; }
    static void SetLocalizer(Localizer localizer) { s_localizer = std::move(localizer); }

private:
    inline static Localizer s_localizer;
};

} // namespace QRN::KX
