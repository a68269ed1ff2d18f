#include "content/KX_MissionSerializer.h"

#include <algorithm>

#include "content/KX_GameData.h"
#include "engine/KX_Hero.h"
#include "engine/KX_Player.h"
#include "framework/QRNDebug.h"
#include "framework/RecordText.h"
#include "platform/system/JsonRecord.h"

namespace QRN::KX {

namespace {
constexpr size_t kSeats = 4;
}

KX_MissionSerializer::KX_MissionSerializer()
    : Scene(std::make_unique<Common::SceneSerializer>()), _serializedMission(std::make_shared<SerializedMission>()) {
    _perilSerializers.reserve(4);
}

std::shared_ptr<SerializedMission> KX_MissionSerializer::Save() {
    if (!_serializedMission) _serializedMission = std::make_shared<SerializedMission>();
    if (!Scene) Scene = std::make_unique<Common::SceneSerializer>();
    SerializedMission& record = *_serializedMission;
    record.SceneData = Scene->Save();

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

std::vector<KX_PerilSerializer*> KX_MissionSerializer::PerilSerializers() const {
    std::vector<KX_PerilSerializer*> live;
    for (const auto& ref : _perilSerializers)
        if (KX_PerilSerializer* s = ref.Get()) live.push_back(s);
    return live;
}

bool KX_MissionSerializer::WriteJSONToDisk(std::string* writer, const SerializedMission* mission) {
    return Common::AppendRecordText(writer, mission, "Quest data is null", true);
}

} // namespace QRN::KX
