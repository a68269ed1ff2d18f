/*
 * Keeps one list of the tiles revealed this round and one of all revealed tiles, and derives a
 * bordered rectangle from the second. Adding, removing or resetting tiles changes only the lists,
 * so UpdateBounds must follow; until then Contains, ClampToBounds and Bounds answer from the old
 * rectangle. One set through SetBounds lasts until the next UpdateBounds.
 */
#include "framework/MapTileManager.h"

#include <algorithm>
#include <limits>

#include "framework/MapTile.h"
#include "framework/QRNTools.h"
#include "platform/object/Reflection.h"

namespace QRN::Common {

namespace {
using TileList = std::vector<Platform::Ref<MapTile>>;

bool Holds(const TileList& list, const MapTile* tile) {
    return std::any_of(list.begin(), list.end(), [tile](const Platform::Ref<MapTile>& r) { return r.Get() == tile; });
}

// A null tile matches every reference whose Get() returns null.
void Remove(TileList& list, const MapTile* tile) {
    list.erase(std::remove_if(list.begin(), list.end(), [tile](const Platform::Ref<MapTile>& r) { return r.Get() == tile; }), list.end());
}
} // namespace

void MapTileManager::Initialize() {
    _tilesRevealedThisRound.clear();
    _tilesRevealedThisRound.reserve(8);
    _revealedTiles.clear();
    _revealedTiles.reserve(16);
    // Grows the present extents: from zero, a border of 0.3 gives -0.3 to 0.3 on x and y.
    SetMinMax(glm::vec3(_min.x - Border, _min.y - Border, 0.0f), glm::vec3(_max.x + Border, _max.y + Border, 0.0f));
}

void MapTileManager::SetMinMax(const glm::vec3& min, const glm::vec3& max) {
    _min = min;
    _max = max;
    _bounds = Platform::Bounds::FromMinMax(min, max);
}

void MapTileManager::AddTile(MapTile* tile, bool isCurrent) {
    if (!tile) return;
    // A current tile enters both lists, and at most once in each, so repeated reveals do not raise
    // its odds in GetRandomTile.
    if (isCurrent && !Holds(_tilesRevealedThisRound, tile)) _tilesRevealedThisRound.emplace_back(tile);
    if (!Holds(_revealedTiles, tile)) _revealedTiles.emplace_back(tile);
}

void MapTileManager::RemoveTile(MapTile* tile) {
    Remove(_tilesRevealedThisRound, tile);
    Remove(_revealedTiles, tile);
}

void MapTileManager::UpdateBounds() {
    constexpr float kMax = std::numeric_limits<float>::max();
    // Starts inverted so that the first visible tile sets both corners. Tiles covering x 0 to 2
    // and 2 to 5 give 0 to 5, and with a border of 0.3, -0.3 to 5.3. With no visible tile min
    // stays above max, and Contains is false everywhere.
    glm::vec2 min(kMax), max(-kMax);
    for (const auto& ref : _revealedTiles) {
        MapTile* tile = ref.Get();
        if (!tile || !tile->IsVisible()) continue;
        Platform::Bounds b = tile->TileBounds();
        min = glm::min(min, glm::vec2(b.Min()));
        max = glm::max(max, glm::vec2(b.Max()));
    }
    SetMinMax(glm::vec3(min.x - Border, min.y - Border, 0.0f), glm::vec3(max.x + Border, max.y + Border, 0.0f));
}

int MapTileManager::GetVisibleTileCount(bool currentOnly) const {
    // Counts list entries without the IsVisible test that GetClosestTile makes.
    return static_cast<int>(currentOnly ? _tilesRevealedThisRound.size() : _revealedTiles.size());
}

MapTile* MapTileManager::GetClosestTile(const glm::vec3& worldPos) const {
    MapTile* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& ref : _revealedTiles) {
        MapTile* tile = ref.Get();
        if (!tile || !tile->IsVisible()) continue;
        float d = glm::distance(tile->GetTransform().Position(), worldPos);
        // The first visible tile is taken whatever its distance; on a tie the earlier one stays.
        if (!best || d < bestDistance) {
            best = tile;
            bestDistance = d;
        }
    }
    return best;
}

bool MapTileManager::Contains(const glm::vec3& p) const {
    // The edges count as inside, and z is ignored.
    return p.x >= _min.x && p.x <= _max.x && p.y >= _min.y && p.y <= _max.y;
}

// Clamps z as well: after UpdateBounds both z limits are 0, so the result lies on the board plane.
glm::vec3 MapTileManager::ClampToBounds(const glm::vec3& p) const { return glm::clamp(p, _min, _max); }

void MapTileManager::SetBounds(float minX, float minY, float maxX, float maxY, float minZ, float maxZ) {
    // The border widens x and y only; the z limits are used as given.
    SetMinMax(glm::vec3(minX - Border, minY - Border, minZ), glm::vec3(maxX + Border, maxY + Border, maxZ));
}

MapTile* MapTileManager::GetRandomTile(bool currentOnly) const {
    const TileList& list = currentOnly ? _tilesRevealedThisRound : _revealedTiles;
    if (list.empty()) return nullptr;
    // The result can still be null if the chosen reference no longer yields a tile.
    return QRNTools::GetRandomElement(list).Get();
}

void MapTileManager::ResetTiles(bool currentOnly) {
    _tilesRevealedThisRound.clear();
    if (!currentOnly) _revealedTiles.clear();
}

} // namespace QRN::Common
