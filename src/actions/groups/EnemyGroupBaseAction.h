#pragma once
// Base of the actions that work on one enemy group, resolved again on every entry. The base never
// finishes by itself: PerformAction (or a member's own enter hook) does.

#include <tuple>

#include "engine/KX_EnemyGroup.h"
#include "platform/base/Ref.h"
#include "platform/fsm/FsmFields.h"
#include "platform/fsm/FsmStateAction.h"
#include "platform/object/Reflection.h"

namespace QRN::KX::Actions {

class EnemyGroupBaseAction : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.EnemyGroupBaseAction")
public:
    // An object carrying a KX_EnemyGroup.
    Platform::FsmObject Group;

    void OnReset() override;
    // With no object in Group nothing is performed and the action finishes, so the script moves on.
    void OnEnter() override;

    // Skips its work without a group.
    virtual void PerformAction() = 0;

    static auto Fields() { return std::make_tuple(Platform::Field("Group", &EnemyGroupBaseAction::Group)); }

protected:
    // _group := the KX_EnemyGroup of Group's object (none without one).
    void ResolveGroup();

    Platform::Ref<KX_EnemyGroup> _group;
};

} // namespace QRN::KX::Actions
