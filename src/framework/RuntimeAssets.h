#pragma once
// The closed forms of RuntimeAsset used as field types of content models.

#include "framework/RuntimeAsset.h"
#include "platform/audio/AudioClip.h"
#include "platform/fsm/FsmTemplate.h"
#include "platform/render/Texture.h"

namespace QRN::Common {

using RuntimeTexture = RuntimeAsset<Platform::Texture>;
using RuntimeSprite = RuntimeAsset<Platform::Sprite>;
using RuntimeFsmTemplate = RuntimeAsset<Platform::FsmTemplate>;
using RuntimeAudioClip = RuntimeAsset<Platform::AudioClip>;

} // namespace QRN::Common
