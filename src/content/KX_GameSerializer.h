#pragma once
// Turns the running game into the saved-game record and back: every model the party uses becomes
// its id when the record is filled (Compress) and every id becomes the model again, with fresh
// party objects, when a record is read (Decompress).

#include <memory>
#include <string>

#include "content/KX_CampaignSerializer.h"
#include "content/KX_MissionSerializer.h"
#include "content/SerializedGame.h"
#include "engine/KX_LevelLoader.h"
#include "framework/GlobalVariablesSerializer.h"

namespace QRN::KX {

class KX_GameSerializer {
public:
    static inline int MAX_ALLY = 2;
    static inline int MAX_SURVIVOR = 9;
    static constexpr size_t kSkillSlots = 8;

    KX_GameSerializer();

    std::unique_ptr<KX_CampaignSerializer> Campaign;
    std::unique_ptr<KX_MissionSerializer> Mission;
    std::unique_ptr<Common::GlobalVariablesSerializer> Globals;
    // The current game; null until one is started or loaded.
    std::shared_ptr<KX::SerializedGame> SerializedGame;

    // Fills the current record for the scene and returns it (null without one).
    std::shared_ptr<KX::SerializedGame> Save(Scene currentScene, bool midGameSave);
    // Decodes a read record, makes it current and restores the scene's part. False when it
    // cannot be decoded (nothing changes then).
    bool Load(const std::shared_ptr<KX::SerializedGame>& serializedGame, Scene sceneToLoad);

    // The registry of board objects of the scene being played: the world map's or the mission's;
    // null elsewhere.
    Common::SceneSerializer* GetCurrentSceneSerializer() const;

    static void Compress(KX::SerializedGame& record);
    // Rebuilds the runtime fields from the ids. False for a record that cannot be decoded: an
    // unknown hero or campaign, a parallel array shorter than the one it runs beside, an enum
    // value out of range (each logged).
    static bool Decompress(KX::SerializedGame& record);

    // Appends the record as one JSON text without indentation to the writer's buffer; false (logged)
    // without a writer or a record, or when no text could be made.
    static bool WriteJSONToDisk(std::string* writer, const KX::SerializedGame* game);

    // Makes every JSON text fail, to test what a failed save leaves behind.
    static inline bool s_failJsonForTests = false;
};

} // namespace QRN::KX
