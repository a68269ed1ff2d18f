#pragma once
// Base of the actions that work on one map tile. The tile found on the first entry that finds one
// is kept for every later entry; after a member's work the tile sound plays.

#include <tuple>

#include "framework/MapTile.h"
#include "platform/base/Ref.h"
#include "platform/fsm/FsmFields.h"
#include "platform/fsm/FsmStateAction.h"
#include "platform/object/Reflection.h"

namespace QRN::KX::Actions {

class TileActionBase : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.TileActionBase")
public:
    // An object carrying a MapTile.
    Platform::FsmObject Tile;

    void OnEnter() override;

    virtual void PerformAction() = 0;
    // Without a Tile object: finishes (a query overrides it to answer instead).
    virtual void ErrorOut() { Finish(); }

    static auto Fields() { return std::make_tuple(Platform::Field("Tile", &TileActionBase::Tile)); }

protected:
    Platform::Ref<Common::MapTile> _tile;
};

} // namespace QRN::KX::Actions
