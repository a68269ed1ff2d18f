#pragma once
// The actions on one map tile: hide or reveal it (the camera moving over a revealed one), and ask
// whether it has been explored.

#include "actions/board/TileActionBase.h"

namespace QRN::KX::Actions {

class HideTile : public TileActionBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.HideTile")
public:
    void PerformAction() override;
};

// The camera starts its 1.5 s move over the tile's centre; the action does not wait for it.
class RevealTile : public TileActionBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.RevealTile")
public:
    Platform::FsmBool FocusCamera = true;
    void PerformAction() override;
    static auto Fields() {
        return std::tuple_cat(TileActionBase::Fields(), std::make_tuple(Platform::Field("FocusCamera", &RevealTile::FocusCamera)));
    }
};

// Sends TrueEvent for a revealed tile, else FalseEvent. Without a Tile object it sends FalseEvent
// and keeps its state (or, with no FalseEvent either, logs that it hangs): scripts wait on it.
class IsTileExplored : public TileActionBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.IsTileExplored")
public:
    static constexpr const char* kHanging = "No FalseEvent to default to. Hanging...";
    Platform::FsmEvent* TrueEvent = nullptr;
    Platform::FsmEvent* FalseEvent = nullptr;
    void PerformAction() override;
    void ErrorOut() override;
    static auto Fields() {
        using Platform::Field;
        return std::tuple_cat(TileActionBase::Fields(),
                              std::make_tuple(Field("TrueEvent", &IsTileExplored::TrueEvent), Field("FalseEvent", &IsTileExplored::FalseEvent)));
    }
};

} // namespace QRN::KX::Actions
