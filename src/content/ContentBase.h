#pragma once
// What every content model stands on: the model base with its id, lazily loaded asset references,
// text-key packets and the shown texts that order products by their names.

#include <string>

#include "framework/CutsceneModel.h"
#include "framework/ModelBase.h"
#include "framework/RuntimeAssets.h"
#include "ui/LocalizationPacket.h"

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

using LocalizationPacket = Common::LocalizationPacket;

// Shown texts of content records, read from the localization table.
class ContentText {
public:
    // The text of a key in the current language; the key itself when the table has none.
    static std::string Get(const std::string& key);
};

} // namespace QRN::KX
