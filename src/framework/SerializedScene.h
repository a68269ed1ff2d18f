#pragma once
// The saved state of one scene's board: its map tiles, state machines, board nodes and audio
// sources, each found again at load time by its hierarchy path.

#include <memory>
#include <string>
#include <vector>

#include "framework/SavedFsm.h"
#include "platform/system/Color.h"

namespace QRN::Common {

class SavedNode {
public:
    std::string SceneObjectPath;
    // (0, 0, 0, 0) for a node without a sprite renderer.
    Platform::Color RendererColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool Visible = false;
    float WorldX = 0.0f;
    float WorldY = 0.0f;
    float WorldZ = 0.0f;
};

class SavedTile {
public:
    std::string SceneObjectPath;
    bool Visible = false;
};

class SavedAudioSource {
public:
    std::string SceneObjectPath;
    bool IsPlaying = false;
    float Volume = 0.0f;
};

class SerializedScene {
public:
    SerializedScene() { TileSaveData.reserve(16); }

    int SceneId = -1;
    // Entries are shared with the component serializers that fill them, so a save rewrites them in
    // place; a missing entry is written as a record of empty values.
    std::vector<std::shared_ptr<SavedTile>> TileSaveData;
    std::vector<std::shared_ptr<SavedFsm>> FSMSaveData;
    std::vector<std::shared_ptr<SavedNode>> NodeSaveData;
    std::vector<std::shared_ptr<SavedAudioSource>> AudioSourceSaveData;
};

PLATFORM_JSON_RECORD(SavedNode, SceneObjectPath, RendererColor, Visible, WorldX, WorldY, WorldZ)
PLATFORM_JSON_RECORD(SavedTile, SceneObjectPath, Visible)
PLATFORM_JSON_RECORD(SavedAudioSource, SceneObjectPath, IsPlaying, Volume)
PLATFORM_JSON_RECORD(SerializedScene, SceneId, TileSaveData, FSMSaveData, NodeSaveData, AudioSourceSaveData)

} // namespace QRN::Common
