#pragma once
// Base of the actions that work on either a fixed enemy group or the group drawn for a spawn
// point. The group is resolved again on every entry.

#include <string>
#include <tuple>

#include "engine/KX_EnemyGroup.h"
#include "platform/base/Ref.h"
#include "platform/fsm/FsmFields.h"
#include "platform/fsm/FsmStateAction.h"
#include "platform/object/Reflection.h"

namespace QRN::KX::Actions {

class EnemyFixedOrOpenGroupBase : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.EnemyFixedOrOpenGroupBase")
public:
    static constexpr const char* kGroupRequired = "Fixed/Open Enemy Group required.";
    static constexpr const char* kBothLinked = "Cannot have both an enemy group and a spawn point linked.";

    // An object carrying a KX_EnemyGroup.
    Platform::FsmObject EnemyGroup;
    // An object carrying a KX_EnemySpawnPoint; its drawn group is used.
    Platform::FsmObject OpenGroup;

    void OnReset() override;
    void OnEnter() override;
    std::string Validate() override;

    // The work on _group (called only with a group).
    virtual void PerformAction() = 0;
    virtual bool CanFinish() { return true; }

    static auto Fields() {
        using Platform::Field;
        using B = EnemyFixedOrOpenGroupBase;
        return std::make_tuple(Field("EnemyGroup", &B::EnemyGroup), Field("OpenGroup", &B::OpenGroup));
    }

protected:
    Platform::Ref<KX_EnemyGroup> _group;
};

} // namespace QRN::KX::Actions
