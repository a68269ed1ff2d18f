#pragma once
// One requested enemy activation: the group, whether it counts as the group's activation for the
// round, the step it is in and the content of its card.

#include <string>

#include "platform/base/Ref.h"
#include "platform/system/EnumNames.h"

namespace QRN::KX {

class KX_EnemyGroup;
class KX_EnemyBonusModel;
class KX_EnemyActionModel;

// The values are read by the scripts.
enum class ActivationState : int {
    Inactive = 0,
    PreActivationEvent = 4,
    DuringActivationEvent = 8,
    WaitingForFinish = 12,
    PostActivationEvent = 16,
};
PLATFORM_ENUM_NAMES(ActivationState, {ActivationState::Inactive, "Inactive"},
                    {ActivationState::PreActivationEvent, "PreActivationEvent"},
                    {ActivationState::DuringActivationEvent, "DuringActivationEvent"},
                    {ActivationState::WaitingForFinish, "WaitingForFinish"},
                    {ActivationState::PostActivationEvent, "PostActivationEvent"})

class KX_EnemyActivation {
public:
    KX_EnemyActivation(KX_EnemyGroup* group, bool exhaustWhenDone);

    // Whether it was requested for that group, even when the group has been destroyed since (a
    // defeated group's object may go before its activation is cancelled). The address is only
    // compared, never followed.
    bool IsFor(const KX_EnemyGroup* group) const { return group && group == _requestedGroup; }
    // Requested for a group that no longer exists.
    bool HasLostGroup() const { return _requestedGroup && !Group; }

    ActivationState State = ActivationState::Inactive;
    Platform::Ref<KX_EnemyGroup> Group;
    bool ExhaustWhenDone = false;
    // A target model's text key, or the display name of a hero or ally.
    std::string TargetKey;
    const KX_EnemyBonusModel* Bonus = nullptr;
    const KX_EnemyActionModel* Action = nullptr;

private:
    const KX_EnemyGroup* _requestedGroup = nullptr;
};

} // namespace QRN::KX
