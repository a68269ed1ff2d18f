#pragma once
// The campaign and task actions: the world map's scripts spawn tasks from the campaign's pool,
// move task models into or out of the pool, take tasks off the map, enable missions, refresh the
// armory and let a script give the item rewards of a finished mission.

#include <string>
#include <tuple>
#include <vector>

#include "content/ContentCodecs.h"
#include "content/KX_CampaignTaskFilter.h"
#include "content/KX_CampaignTaskModel.h"
#include "content/KX_MissionModel.h"
#include "platform/fsm/FsmFields.h"
#include "platform/fsm/FsmStateAction.h"
#include "platform/object/Reflection.h"

namespace QRN::KX::Actions::Campaign {

using Platform::Field;

// The records of GenerateSideMissions, declared ahead so that its field table can read them.
namespace side {
enum class SideMissionType : int { Random = 0, Player = 1, Set = 2 };
struct SideMissionInfo {
    SideMissionType Type = SideMissionType::Random;
    KX_MissionModel* Mission = nullptr;
};
PLATFORM_JSON_RECORD(SideMissionInfo, Type, Mission)
struct SideMissionChoice {
    SideMissionInfo Players2, Players3, Players4;
    // Null for a count other than 2, 3 or 4.
    const SideMissionInfo* GetInfo(int playerCount) const;
};
PLATFORM_JSON_RECORD(SideMissionChoice, Players2, Players3, Players4)
} // namespace side

// Draws tasks onto the map and waits until every spawn it started is there.
class SpawnTasks : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.Campaign.SpawnTasks")
public:
    Platform::FsmInt MinToSpawn{1};
    Platform::FsmInt MaxToSpawn{3};
    KX_CampaignTaskFilter Filter;
    std::vector<KX_CampaignTaskModel*> ForcedTasks;

    void OnEnter() override;
    std::string Validate() override;
    static auto Fields() {
        return std::make_tuple(Field("MinToSpawn", &SpawnTasks::MinToSpawn), Field("MaxToSpawn", &SpawnTasks::MaxToSpawn),
                               Field("Filter", &SpawnTasks::Filter), Field("ForcedTasks", &SpawnTasks::ForcedTasks));
    }

private:
    Platform::Routine CoroutineWaitForSpawns();
};

class AddTaskToPool : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.Campaign.AddTaskToPool")
public:
    KX_CampaignTaskModel* Task = nullptr;
    // Part of the content's form; priorities have no effect.
    Platform::FsmBool SetPriority;
    Platform::FsmInt Priority;

    void OnReset() override { Task = nullptr; }
    void OnEnter() override;
    std::string Validate() override;
    static auto Fields() {
        return std::make_tuple(Field("Task", &AddTaskToPool::Task), Field("SetPriority", &AddTaskToPool::SetPriority),
                               Field("Priority", &AddTaskToPool::Priority));
    }
};

class RemoveTaskFromPool : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.Campaign.RemoveTaskFromPool")
public:
    KX_CampaignTaskModel* Task = nullptr;

    void OnReset() override { Task = nullptr; }
    void OnEnter() override;
    std::string Validate() override;
    static auto Fields() { return std::make_tuple(Field("Task", &RemoveTaskFromPool::Task)); }
};

class RemoveTask : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.Campaign.RemoveTask")
public:
    KX_CampaignTaskModel* Model = nullptr;
    Platform::FsmBool ReturnToPool;

    void OnReset() override { Model = nullptr; }
    void OnEnter() override;
    static auto Fields() { return std::make_tuple(Field("Model", &RemoveTask::Model), Field("ReturnToPool", &RemoveTask::ReturnToPool)); }
};

class RemoveTasksByTraits : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.Campaign.RemoveTasksByTraits")
public:
    KX_CampaignTaskFilter Filter;
    Platform::FsmBool ReturnToPool;

    void OnReset() override { Filter = {}; }
    void OnEnter() override;
    static auto Fields() {
        return std::make_tuple(Field("Filter", &RemoveTasksByTraits::Filter), Field("ReturnToPool", &RemoveTasksByTraits::ReturnToPool));
    }
};

// The task owning this script leaves the map for good.
class RemoveThisTask : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.Campaign.RemoveThisTask")
public:
    void OnEnter() override;
};

class SetMissionEnabled : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.Campaign.SetMissionEnabled")
public:
    KX_MissionModel* Mission = nullptr;
    Platform::FsmBool Value;

    void OnReset() override { Mission = nullptr; }
    void OnEnter() override;
    std::string Validate() override;
    static auto Fields() { return std::make_tuple(Field("Mission", &SetMissionEnabled::Mission), Field("Value", &SetMissionEnabled::Value)); }
};

// Mission priorities have no effect on the map.
class SetMissionPriority : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.Campaign.SetMissionPriority")
public:
    KX_MissionModel* Mission = nullptr;
    Platform::FsmInt Priority{-1};

    void OnReset() override {
        Mission = nullptr;
        Priority = Platform::FsmInt{-1};
    }
    void OnEnter() override;
    std::string Validate() override;
    static auto Fields() {
        return std::make_tuple(Field("Mission", &SetMissionPriority::Mission), Field("Priority", &SetMissionPriority::Priority));
    }
};

// A fresh armory stock from a clock-derived seed.
class RefreshShop : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.Campaign.RefreshShop")
public:
    void OnEnter() override;
};

class GenerateSideMissions : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.Campaign.GenerateSideMissions")
public:
    using SideMissionType = side::SideMissionType;
    using SideMissionInfo = side::SideMissionInfo;
    using SideMissionChoice = side::SideMissionChoice;

    std::vector<SideMissionChoice> SideMissions;

    void OnEnter() override;
    static auto Fields() { return std::make_tuple(Field("SideMissions", &GenerateSideMissions::SideMissions)); }
};

// Gives the items a finished mission would.
class SimulateMissionFinish : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.Campaign.SimulateMissionFinish")
public:
    void OnEnter() override;
};

} // namespace QRN::KX::Actions::Campaign
