#pragma once
// The mission part of the saved game: the mission's registered board objects, the heroes' states
// and the live perils, filled into the mission record and restored from a mid-mission one. It also
// keeps the registry of the mission's peril machines.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/KX_EnemyTargetModel.h"
#include "content/KX_PerilSerializer.h"
#include "content/SerializedMission.h"
#include "framework/SceneSerializer.h"
#include "platform/base/Ref.h"

namespace QRN::KX {

class KX_EnemyGroup;
class KX_EnemyGroupModel;
class KX_EnemySpawnPoint;

class KX_MissionSerializer {
public:
    KX_MissionSerializer();

    // The mission scene's registry of board objects.
    std::unique_ptr<Common::SceneSerializer> Scene;

    // Refills the mission record and returns it.
    std::shared_ptr<SerializedMission> Save();
    // Restores a mid-mission state; any other record only replaces the kept one, leaving the
    // mission to its set-up.
    void Load(std::shared_ptr<SerializedMission> serializedQuest, bool isMidGameSave);

    // Every spawn point of the mission, each once: their drawn groups are saved.
    void Register(KX_EnemySpawnPoint* spawnPoint);
    void Unregister(KX_EnemySpawnPoint* spawnPoint);
    // The live registered spawn points, in registration order.
    std::vector<KX_EnemySpawnPoint*> SpawnPoints() const;
    // The spawn points below the object tagged "SpawnPoints" (else the one named so), inactive ones
    // included; none when there is no such object.
    static std::optional<std::vector<KX_EnemySpawnPoint*>> GetSpawnPointsInScene();

    // A spawned peril's serializer; one per peril id.
    void Register(KX_PerilSerializer* serializer);
    void Unregister(KX_PerilSerializer* serializer);
    // The live registered peril serializers, in registration order.
    std::vector<KX_PerilSerializer*> PerilSerializers() const;

    const std::shared_ptr<SerializedMission>& State() const { return _serializedMission; }

    // The bonus id a saved group is restored with: a saved 0 reads as -1 (none), except for the
    // group models 1, 2 and 3, whose saves mean the bonus 0.
    static int ReadBonusOverrideId(int savedId, int groupModelId);

    // Appends a mission record as indented JSON to the writer; false (logged) when nothing was written.
    static bool WriteJSONToDisk(std::string* writer, const SerializedMission* mission);

private:
    // The steps of a mid-mission load, in their order.
    void LoadMission(const SerializedMission& record);
    void LoadSpawnPoints(const SerializedMission& record);
    void LoadHeroes(const SerializedMission& record);
    void LoadGroups(const SerializedMission& record);
    void LoadPerils(const SerializedMission& record);
    // An open group spawned anew at its saved spawn point; a placed group found at its saved path.
    KX_EnemyGroup* OpenGroup(const SerializedEnemyGroup& saved, KX_EnemyGroupModel* model);
    KX_EnemyGroup* StaticGroup(const SerializedEnemyGroup& saved);

    std::vector<Platform::Ref<KX_EnemySpawnPoint>> _setSpawnPoints;
    std::vector<Platform::Ref<KX_PerilSerializer>> _perilSerializers;
    std::shared_ptr<SerializedMission> _serializedMission;
    // Target overrides made by loads; the mission refers to them by plain pointer, as to content.
    std::vector<std::unique_ptr<KX_EnemyTargetModel>> _targetOverrides;
};

} // namespace QRN::KX
