#pragma once
// Content records of the framework: a cutscene, a map tile's picture, a token.

#include <memory>
#include <string>

#include "framework/ModelBase.h"
#include "framework/RuntimeAssets.h"
#include "platform/assets/resources/AssetCodec.h"
#include "platform/base/TypeName.h"
#include "platform/object/RefCodec.h"

namespace QRN::Common {

class CutsceneModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.Common.CutsceneModel")
public:
    std::string TextKey;       // localization key of the cutscene text
    std::string AudioClipName; // music clip played while it shows
    std::shared_ptr<Platform::AudioClip> NarrationClip;
    RuntimeTexture Texture;

    static auto Fields() {
        return std::make_tuple(ModelBase::IdField(), Platform::Field("TextKey", &CutsceneModel::TextKey),
                               Platform::Field("AudioClipName", &CutsceneModel::AudioClipName),
                               Platform::Field("NarrationClip", &CutsceneModel::NarrationClip),
                               Platform::Field("Texture", &CutsceneModel::Texture));
    }
};
PLATFORM_JSON_RECORD(CutsceneModel, TextKey, AudioClipName, NarrationClip, Texture)

class TileModel : public Platform::Reflectable {
    PLATFORM_TYPE_NAME("QRN.Common.TileModel")
public:
    std::string Id;

    // Lets go of the tile's picture (when its tile is destroyed).
    void ReleaseData() { _image.Unload(); }

    static auto Fields() {
        return std::make_tuple(Platform::Field("Id", &TileModel::Id), Platform::Field("_image", &TileModel::_image));
    }

private:
    RuntimeSprite _image;
};

class TokenModel : public Platform::Reflectable {
    PLATFORM_TYPE_NAME("QRN.Common.TokenModel")
public:
    RuntimeSprite Image;
    int SortingLayer = 0;
    RuntimeFsmTemplate Template;

    static auto Fields() {
        return std::make_tuple(Platform::Field("Image", &TokenModel::Image),
                               Platform::Field("SortingLayer", &TokenModel::SortingLayer),
                               Platform::Field("Template", &TokenModel::Template));
    }
};

} // namespace QRN::Common
