#pragma once
// The game-state singleton on the boot object. Its state and operations come with the game state.

#include "framework/SingletonBehaviour.h"

namespace QRN::KX {

class KX_GameData : public Common::SingletonBehaviour<KX_GameData> {
    PLATFORM_TYPE_NAME("QRN.KX.KX_GameData")
public:
};

} // namespace QRN::KX
