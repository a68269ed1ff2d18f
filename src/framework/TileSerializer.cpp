/*
 * Keeps one SavedTile record in step with the MapTile on the same object. Save copies from tile to
 * record and Load from record to tile. Both reach the tile through Tile(), which runs the one-time
 * setup, so either may come before the first frame.
 */
#include "framework/TileSerializer.h"

#include "framework/MapTile.h"
#include "platform/object/Reflection.h"

namespace QRN::Common {

void TileSerializer::Initialize() {
    if (_initialized || !ObjectPtr()) return;
    // Set before the lookup, so an object without a tile is searched once only, while a call made
    // without an object leaves the setup to a later one.
    _initialized = true;
    // Taken afresh: the object has its final name and place by its first frame.
    const std::string& path = RefreshFullObjectName();
    MapTile* tile = GetComponent<MapTile>();
    _tile.Reset(tile);
    if (!tile) return;
    _serializedTile = std::make_shared<SavedTile>();
    _serializedTile->SceneObjectPath = path;
    _serializedTile->Visible = tile->IsVisible();
}

MapTile* TileSerializer::Tile() {
    Initialize();
    return _tile.Get();
}

std::shared_ptr<SavedTile> TileSerializer::Save() {
    MapTile* tile = Tile();
    if (!tile) {
        PrintSaveError("Unable to save null tile");
        return nullptr;
    }
    if (!_serializedTile) {
        PrintSaveError("No tile save data");
        return nullptr;
    }
    _serializedTile->SceneObjectPath = FullObjectName();
    _serializedTile->Visible = tile->IsVisible();
    return _serializedTile;
}

void TileSerializer::Load(const SavedTile* saved) {
    if (!saved) {
        PrintLoadError("Trying to load null SavedTile");
        return;
    }
    MapTile* tile = Tile();
    if (!tile) {
        PrintLoadError("Cannot load data into a null tile");
        return;
    }
    if (!_serializedTile) _serializedTile = std::make_shared<SavedTile>();
    // Save returns this same record, so a caller may hand it back; it then needs no copy onto
    // itself.
    if (_serializedTile.get() != saved) *_serializedTile = *saved;
    if (_serializedTile->Visible)
        tile->Reveal(false);
    else
        tile->Hide(false);
}

} // namespace QRN::Common
