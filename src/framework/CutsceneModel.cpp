#include "framework/CutsceneModel.h"

#include "platform/assets/resources/AssetCodec.h"

namespace QRN::Common {

void CutsceneModel::Register() {
    Platform::RegisterType<CutsceneModel>(ModelBase::IdField(), Platform::Field("TextKey", &CutsceneModel::TextKey),
                                          Platform::Field("AudioClipName", &CutsceneModel::AudioClipName),
                                          Platform::Field("NarrationClip", &CutsceneModel::NarrationClip),
                                          Platform::Field("Texture", &CutsceneModel::Texture));
}

void TileModel::Register() {
    Platform::RegisterType<TileModel>(Platform::Field("Id", &TileModel::Id), Platform::Field("_image", &TileModel::_image));
}

void TokenModel::Register() {
    Platform::RegisterType<TokenModel>(Platform::Field("Image", &TokenModel::Image),
                                       Platform::Field("SortingLayer", &TokenModel::SortingLayer),
                                       Platform::Field("Template", &TokenModel::Template));
}

} // namespace QRN::Common
