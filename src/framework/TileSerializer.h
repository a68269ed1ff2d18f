#pragma once
// Saves and restores whether one map tile is shown.

#include <memory>

#include "framework/SerializedScene.h"
#include "framework/SerializerBase.h"
#include "platform/base/Ref.h"

namespace QRN::Common {

class MapTile;

class TileSerializer : public SerializerBase {
    PLATFORM_TYPE_NAME("QRN.Common.TileSerializer")
public:

    // The tile on this object, taken on the first frame (or on first need before it).
    MapTile* Tile();

    // The record, refreshed (the same object every time); null without a tile.
    virtual std::shared_ptr<SavedTile> Save();
    // Shows or hides the tile as saved, without its fade.
    virtual void Load(const SavedTile* saved);

protected:
    void Start() override { Initialize(); }

private:
    void Initialize();

    Platform::Ref<MapTile> _tile;
    std::shared_ptr<SavedTile> _serializedTile;
    bool _initialized = false;
};

} // namespace QRN::Common
