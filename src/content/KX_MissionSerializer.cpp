#include "content/KX_MissionSerializer.h"

#include <algorithm>

#include "content/KX_GameData.h"
#include "engine/KX_EnemySpawnPoint.h"
#include "engine/KX_Hero.h"
#include "engine/KX_Player.h"
#include "framework/QRNDebug.h"
#include "framework/RecordText.h"
#include "platform/system/JsonRecord.h"
#include "platform/world/Runtime.h"

namespace QRN::KX {

namespace {
constexpr size_t kSeats = 4;

template <class T>
std::vector<T*> Live(const std::vector<Platform::Ref<T>>& refs) {
    std::vector<T*> live;
    for (const auto& ref : refs)
        if (T* t = ref.Get()) live.push_back(t);
    return live;
}
} // namespace

KX_MissionSerializer::KX_MissionSerializer()
    : Scene(std::make_unique<Common::SceneSerializer>()), _serializedMission(std::make_shared<SerializedMission>()) {
    _perilSerializers.reserve(4);
}

std::shared_ptr<SerializedMission> KX_MissionSerializer::Save() {
    if (!_serializedMission) _serializedMission = std::make_shared<SerializedMission>();
    if (!Scene) Scene = std::make_unique<Common::SceneSerializer>();
    SerializedMission& record = *_serializedMission;
    record.SceneData = Scene->Save();

    record.ActivatedSpawnPointPaths.clear();
    record.ActivatedSpawnPointIds.clear();
    for (KX_EnemySpawnPoint* point : SpawnPoints()) {
        record.ActivatedSpawnPointPaths.push_back(point->FullObjectPath());
        record.ActivatedSpawnPointIds.push_back(point->RandomSelectedGroupId());
    }

    if (const auto* players = KX_GameData::Players()) {
        record.HeroActivationStates.resize(std::max(record.HeroActivationStates.size(), kSeats));
        record.HeroHealthStates.resize(std::max(record.HeroHealthStates.size(), kSeats));
        for (size_t i = 0; i < players->size() && i < kSeats; ++i) {
            const auto& player = (*players)[i];
            if (!player || !player->Hero) continue;
            record.HeroActivationStates[i] = player->Hero->RemainingActivation();
            record.HeroHealthStates[i] = static_cast<int>(player->Hero->Status());
        }
    }

    record.ActivePerilEffects.clear();
    for (KX_PerilSerializer* peril : PerilSerializers()) {
        auto saved = std::make_shared<SerializedPeril>();
        saved->Id = peril->PerilId;
        if (const auto* machines = peril->Save()) saved->FSMSaveData = *machines;
        record.ActivePerilEffects.push_back(std::move(saved));
    }
    return _serializedMission;
}

void KX_MissionSerializer::Load(std::shared_ptr<SerializedMission> serializedQuest, bool isMidGameSave) {
    if (serializedQuest && isMidGameSave) {
        const SerializedMission& record = *serializedQuest;
        Scene->Load(record.SceneData);

        for (size_t i = 0; i < record.ActivatedSpawnPointPaths.size() && i < record.ActivatedSpawnPointIds.size(); ++i) {
            const std::string& path = record.ActivatedSpawnPointPaths[i];
            if (path.empty()) continue;
            if (auto* point = Scene->FindComponent<KX_EnemySpawnPoint>(path)) point->SetRandomSelectedGroupId(record.ActivatedSpawnPointIds[i]);
        }

        if (const auto* players = KX_GameData::Players()) {
            for (size_t i = 0; i < players->size(); ++i) {
                const auto& player = (*players)[i];
                if (!player || !player->Hero) continue;
                // The decoder refuses records whose arrays are shorter than the seats.
                if (i < record.HeroHealthStates.size())
                    player->Hero->SetStatus(static_cast<KX_Hero::HeroStatus>(record.HeroHealthStates[i]));
                if (i < record.HeroActivationStates.size()) player->Hero->SetRemainingActivation(record.HeroActivationStates[i]);
            }
        }
    }
    _serializedMission = std::move(serializedQuest);
}

void KX_MissionSerializer::Register(KX_EnemySpawnPoint* spawnPoint) {
    if (!spawnPoint) return;
    if (std::any_of(_setSpawnPoints.begin(), _setSpawnPoints.end(), [spawnPoint](const auto& r) { return r.Get() == spawnPoint; })) {
        Common::QRNDebug::LogError(std::string("Trying to register duplicate ") + spawnPoint->TypeName() + " at " + spawnPoint->FullObjectPath());
        return;
    }
    std::erase_if(_setSpawnPoints, [](const Platform::Ref<KX_EnemySpawnPoint>& r) { return !r; });
    _setSpawnPoints.emplace_back(spawnPoint);
}

void KX_MissionSerializer::Unregister(KX_EnemySpawnPoint* spawnPoint) {
    if (!spawnPoint) return;
    std::erase_if(_setSpawnPoints, [spawnPoint](const Platform::Ref<KX_EnemySpawnPoint>& r) { return r.Get() == spawnPoint; });
}

std::vector<KX_EnemySpawnPoint*> KX_MissionSerializer::SpawnPoints() const { return Live(_setSpawnPoints); }

std::optional<std::vector<KX_EnemySpawnPoint*>> KX_MissionSerializer::GetSpawnPointsInScene() {
    Platform::Runtime* runtime = Platform::Runtime::Current();
    if (!runtime) return std::nullopt;
    Platform::SceneObject* parent = runtime->FindWithTag("SpawnPoints");
    if (!parent) parent = runtime->FindByName("SpawnPoints", true);
    if (!parent) return std::nullopt;
    return parent->GetComponentsInChildren<KX_EnemySpawnPoint>(true);
}

void KX_MissionSerializer::Register(KX_PerilSerializer* serializer) {
    if (!serializer) return;
    for (KX_PerilSerializer* registered : PerilSerializers()) {
        if (registered == serializer) return;
        if (registered->PerilId == serializer->PerilId) {
            Common::QRNDebug::LogError("Trying to register duplicate PerilSerializer with id " + std::to_string(serializer->PerilId));
            return;
        }
    }
    // Entries of perils destroyed since are dropped here.
    std::erase_if(_perilSerializers, [](const Platform::Ref<KX_PerilSerializer>& r) { return !r; });
    _perilSerializers.emplace_back(serializer);
}

void KX_MissionSerializer::Unregister(KX_PerilSerializer* serializer) {
    if (!serializer) return;
    std::erase_if(_perilSerializers, [serializer](const Platform::Ref<KX_PerilSerializer>& r) { return r.Get() == serializer; });
}

std::vector<KX_PerilSerializer*> KX_MissionSerializer::PerilSerializers() const { return Live(_perilSerializers); }

bool KX_MissionSerializer::WriteJSONToDisk(std::string* writer, const SerializedMission* mission) {
    return Common::AppendRecordText(writer, mission, "Quest data is null", true);
}

} // namespace QRN::KX
