#pragma once
// The tiles that are revealed now and the rectangle of the board plane they cover, grown by a
// border. The board camera keeps its focus inside it.

#include <vector>

#include <glm/glm.hpp>

#include "framework/SingletonBehaviour.h"
#include "platform/base/Ref.h"
#include "platform/object/RefCodec.h"
#include "platform/physics/Geometry.h"

namespace QRN::Common {

class MapTile;

class MapTileManager : public SingletonBehaviour<MapTileManager> {
    PLATFORM_TYPE_NAME("QRN.Common.MapTileManager")
public:
    float Border = 0.3f;

    void AddTile(MapTile* tile, bool isCurrent);
    void RemoveTile(MapTile* tile);
    void UpdateBounds();
    int GetVisibleTileCount(bool currentOnly) const;
    MapTile* GetClosestTile(const glm::vec3& worldPos) const;
    bool Contains(const glm::vec3& worldPosition) const;
    glm::vec3 ClampToBounds(const glm::vec3& worldPosition) const;
    void SetBounds(float minX, float minY, float maxX, float maxY, float minZ, float maxZ);
    MapTile* GetRandomTile(bool currentOnly) const;
    void ResetTiles(bool currentOnly);
    const Platform::Bounds& Bounds() const { return _bounds; }

    void Initialize() override;
    static auto Fields() {
        return std::make_tuple(Platform::Field("Border", &MapTileManager::Border));
    }

private:
    std::vector<Platform::Ref<MapTile>> _tilesRevealedThisRound;
    std::vector<Platform::Ref<MapTile>> _revealedTiles;
    // Min and max kept apart: an empty rectangle (min above max) covers no point.
    glm::vec3 _min{0.0f};
    glm::vec3 _max{0.0f};
    Platform::Bounds _bounds;

    void SetMinMax(const glm::vec3& min, const glm::vec3& max);
};

} // namespace QRN::Common
