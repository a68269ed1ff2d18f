#pragma once
// Reticles on board locations from the location-highlight pool.

#include <vector>

#include "platform/base/Ref.h"
#include "platform/fsm/FsmStateAction.h"

namespace QRN::Common {
class GameViewHighlight;
}

namespace QRN::Common::Actions {

// A white reticle on each listed object, as far as the pool has free ones. With ClearOnExit the
// reticles are kept, sound their loop and go back to the pool when the state is left; without it
// they stay, silent, until ClearLocationHighlights returns them.
class HighlightLocations : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.HighlightLocations")
public:
    std::vector<Platform::FsmObject> Positions;
    Platform::FsmBool ClearOnExit = true;

    ~HighlightLocations() override;
    void OnEnter() override;
    void OnExit() override;

    // Every kept reticle went back to the pool: the references are dropped, so none is returned
    // twice or taken back from its next user.
    static void ForgetAllKept();

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("Positions", &HighlightLocations::Positions), Field("ClearOnExit", &HighlightLocations::ClearOnExit));
    }

private:
    bool KeepsReticles() const { return !ClearOnExit.IsNone() && ClearOnExit.Value(); }
    void Forget();

    std::vector<Platform::Ref<GameViewHighlight>> _highlights;
};

class ClearLocationHighlights : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.ClearLocationHighlights")
public:
    void OnEnter() override;
};

} // namespace QRN::Common::Actions
