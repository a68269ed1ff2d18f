#pragma once
// The hub's roulette flag for the length of a reveal sequence: set when it is made, cleared
// however the sequence ends (its last step, a stop, its host switched off or destroyed).

#include "ingame/KX_UI_Game.h"
#include "platform/base/Ref.h"

namespace QRN::KX::Actions {

class RouletteFlag {
public:
    explicit RouletteFlag(KX_UI_Game* hub) : _hub(hub) {
        if (hub) hub->IsSpawnRandomAnimating = true;
    }
    RouletteFlag(const RouletteFlag&) = delete;
    RouletteFlag& operator=(const RouletteFlag&) = delete;
    ~RouletteFlag() { Clear(); }
    void Clear() {
        if (KX_UI_Game* hub = _hub.Get()) hub->IsSpawnRandomAnimating = false;
        _hub.Reset();
    }

private:
    Platform::Ref<KX_UI_Game> _hub;
};

} // namespace QRN::KX::Actions
