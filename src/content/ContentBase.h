#pragma once
// What every content model stands on: the model base with its id, lazily loaded asset references,
// text-key packets and the localization hook used to order products by their shown names.

#include <functional>
#include <string>

#include "framework/CutsceneModel.h"
#include "framework/ModelBase.h"
#include "framework/RuntimeAssets.h"

namespace QRN::KX {

namespace detail {
class ContentLoad;
}

using ModelBase = Common::ModelBase;
using CutsceneModel = Common::CutsceneModel;
using RuntimeTexture = Common::RuntimeTexture;
using RuntimeSprite = Common::RuntimeSprite;
using RuntimeSceneObject = Common::RuntimeSceneObject;
using RuntimeFsmTemplate = Common::RuntimeFsmTemplate;
using RuntimeAudioClip = Common::RuntimeAudioClip;

// One text key.
struct LocalizationPacket {
    std::string Key;
};

// Text of a key in the current language; the interface layer installs the real table.
class ContentText {
public:
    using Localizer = std::function<std::string(const std::string& key)>;
    static std::string Get(const std::string& key) { return s_localizer ? s_localizer(key) : key; }
    static void SetLocalizer(Localizer localizer) { s_localizer = std::move(localizer); }
    // Orders shown texts as a reader would: letters before case and accents ("apple" < "Banana" <
    // "Éclair" < "zebra"); negative, 0 or positive. UTF-8 in, byte order as the last tie-break.
    static int Compare(const std::string& a, const std::string& b);

private:
    inline static Localizer s_localizer;
};

} // namespace QRN::KX
