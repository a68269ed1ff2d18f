/*
 * Declares actions that differ in how they get a group and in who ends them. The first family
 * takes a fixed group or a spawn point's draw and ends through CanFinish; the second takes one
 * group object and must call Finish itself; the rest derive straight from FsmStateAction and do
 * their work in OnEnter. Fields() lists the inputs of a class, and a derived class joins its own
 * to those of its base with tuple_cat, so a new input has to be added there as well as declared.
 * Validate reports a setup error as text, and an empty string means none was found.
 */
#pragma once
// The enemy-group actions: activate a group and wait for it, mark groups activated or fresh, hide,
// defeat or remove them, change their threat, colour, surge priority and overrides, steer the
// activation engine, and ask about the groups in play.

#include <cstdint>
#include <string>
#include <tuple>

#include "actions/groups/EnemyFixedOrOpenGroupBase.h"
#include "actions/groups/EnemyGroupBaseAction.h"
#include "content/KX_EnemyActionModel.h"
#include "content/KX_EnemyBonusModel.h"
#include "content/KX_EnemyTargetModel.h"
#include "content/KX_EnemyTypeModel.h"
#include "platform/fsm/FsmEvent.h"
#include "platform/object/RefCodec.h"
#include "platform/routine/Routine.h"
#include "platform/system/EnumNames.h"
#include "ui/LocalizationPacket.h"

namespace QRN::KX::Actions {

// ---- on a fixed group or a spawn point's drawn group ----

// Asks for the group's activation and waits until the activation engine has none running.
class EnemyGroupActivate : public EnemyFixedOrOpenGroupBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.EnemyGroupActivate")
public:
    // Handed to the engine with the group. OnReset puts it back to true unless it is none; a none
    // field is left so and reads as false.
    Platform::FsmBool ExhaustWhenFinished{true};

    void OnReset() override;
    void PerformAction() override;
    // False while the coroutine waits, which keeps the base OnEnter from finishing the action
    // early.
    bool CanFinish() override { return !_isRunning; }

    static auto Fields() {
        return std::tuple_cat(EnemyFixedOrOpenGroupBase::Fields(),
                              std::make_tuple(Platform::Field("ExhaustWhenFinished", &EnemyGroupActivate::ExhaustWhenFinished)));
    }

private:
    Platform::Routine CoroutineActivate(Platform::Ref<KX_EnemyGroup> group, uint64_t entry);
    // True from PerformAction until the routine of the latest entry has seen the engine stop.
    bool _isRunning = false;
};

// Marks the group as activated without asking the engine to run anything. It finishes on entry,
// since CanFinish is not overridden.
class EnemyGroupExhaust : public EnemyFixedOrOpenGroupBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.EnemyGroupExhaust")
public:
    void PerformAction() override;
};

// Calls Refresh on the group and finishes within the same entry.
class EnemyGroupRefresh : public EnemyFixedOrOpenGroupBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.EnemyGroupRefresh")
public:
    void PerformAction() override;
};

// Hides the group and finishes within the same entry. The list of groups in play is not changed by
// this action itself.
class HideEnemyGroup : public EnemyFixedOrOpenGroupBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.HideEnemyGroup")
public:
    void PerformAction() override;
};

// ---- on one group ----

class EnemyGroupAddExtraThreat : public EnemyGroupBaseAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.EnemyGroupAddExtraThreat")
public:
    static constexpr const char* kGroupRequired = "A valid EnemyGroup is required.";
    static constexpr const char* kNegative = "Extra Threat must be positive.";
    // Added to the group's present extra threat, so entering the state twice with 2 adds 4 in
    // total. None counts as 0.
    Platform::FsmInt ExtraThreat;

    // Resolves, performs and finishes by itself, in place of the base hook.
    void OnEnter() override;
    void PerformAction() override;
    std::string Validate() override;
    static auto Fields() {
        return std::tuple_cat(EnemyGroupBaseAction::Fields(), std::make_tuple(Platform::Field("ExtraThreat", &EnemyGroupAddExtraThreat::ExtraThreat)));
    }
};

// Counterpart of EnemyGroupAddExtraThreat: it clears the sum and does not undo one addition. Its
// missing-group message is borrowed from that class.
class EnemyGroupRemoveExtraThreat : public EnemyGroupBaseAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.EnemyGroupRemoveExtraThreat")
public:
    void OnEnter() override;
    void PerformAction() override;
    std::string Validate() override;
};

// Needs no fields beyond the inherited Group. PerformAction finishes even when the object in Group
// carries no enemy group.
class EnemyGroupAddToTracker : public EnemyGroupBaseAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.EnemyGroupAddToTracker")
public:
    void PerformAction() override;
};

// Kills the group's activation, if it has one, and then defeats the group. Group has precedence
// over SpawnPoint, and with neither the action just finishes.
class EnemyGroupDefeat : public EnemyGroupBaseAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.EnemyGroupDefeat")
public:
    // EnemyGroupRemove::Validate returns this same text, so a change here shows in both actions.
    static constexpr const char* kTargetRequired = "A valid EnemyGroup or SpawnPoint is required.";
    // Used when Group carries no group: the spawn point's drawn group.
    Platform::FsmObject SpawnPoint;
    // Passed on to DefeatGroup; none is passed as false.
    Platform::FsmBool ForceDelete;

    void OnReset() override;
    void OnEnter() override;
    void PerformAction() override;
    std::string Validate() override;
    static auto Fields() {
        return std::tuple_cat(EnemyGroupBaseAction::Fields(), std::make_tuple(Platform::Field("SpawnPoint", &EnemyGroupDefeat::SpawnPoint),
                                                                              Platform::Field("ForceDelete", &EnemyGroupDefeat::ForceDelete)));
    }
};

// Takes a group out of play without calling DefeatGroup on it. How much is cleaned up depends on
// whether the group came from Group or from SpawnPoint.
class EnemyGroupRemove : public EnemyGroupBaseAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.EnemyGroupRemove")
public:
    // Used when Group yields no group. On this path activations and tracker views are left alone.
    Platform::FsmObject SpawnPoint;

    void OnReset() override;
    void OnEnter() override;
    void PerformAction() override;
    std::string Validate() override;
    static auto Fields() {
        return std::tuple_cat(EnemyGroupBaseAction::Fields(), std::make_tuple(Platform::Field("SpawnPoint", &EnemyGroupRemove::SpawnPoint)));
    }

private:
    // Kept apart from _group so that PerformAction can tell which input supplied the target, since
    // the two paths do different work.
    Platform::Ref<KX_EnemySpawnPoint> _spawnPoint;
};

class EnemyGroupSetColor : public EnemyGroupBaseAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.EnemyGroupSetColor")
public:
    // The values are written out, so inserting a member does not shift the others. Gray has no
    // case in ColorOf and is reached through its default, so a new member without a case would
    // turn gray too.
    enum class ColorChoice : int { Red = 0, Black = 1, Gray = 2, Purple = 3, Blue = 4 };
    ColorChoice Color = ColorChoice::Red;

    void PerformAction() override;
    // Gray for any value that is no other member.
    static Platform::Color ColorOf(ColorChoice choice);
    static auto Fields() {
        return std::tuple_cat(EnemyGroupBaseAction::Fields(), std::make_tuple(Platform::Field("Color", &EnemyGroupSetColor::Color)));
    }
};
// The names are listed by hand, so a new member of ColorChoice needs an entry here as well.
PLATFORM_ENUM_NAMES(EnemyGroupSetColor::ColorChoice, {EnemyGroupSetColor::ColorChoice::Red, "Red"},
                    {EnemyGroupSetColor::ColorChoice::Black, "Black"}, {EnemyGroupSetColor::ColorChoice::Gray, "Gray"},
                    {EnemyGroupSetColor::ColorChoice::Purple, "Purple"}, {EnemyGroupSetColor::ColorChoice::Blue, "Blue"})

class EnemyGroupSetSurgePriority : public EnemyGroupBaseAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.EnemyGroupSetSurgePriority")
public:
    static constexpr const char* kGroupRequired = "A valid EnemyGroup is required.";
    static constexpr const char* kKeyRequired = "SurgePriorityKey cannot be null";
    // When true, the group draws its own priority and SurgePriorityKey is neither used nor
    // validated.
    Platform::FsmBool Random;
    // The group receives just the Key string of this packet. An empty Key is a setup error unless
    // Random is true, and at run time it changes nothing.
    Common::LocalizationPacket SurgePriorityKey;

    void PerformAction() override;
    std::string Validate() override;
    static auto Fields() {
        return std::tuple_cat(EnemyGroupBaseAction::Fields(), std::make_tuple(Platform::Field("Random", &EnemyGroupSetSurgePriority::Random),
                                                                              Platform::Field("SurgePriorityKey", &EnemyGroupSetSurgePriority::SurgePriorityKey)));
    }
};

// Writes the override straight into the group's field, replacing whatever was there.
class SetEnemyActionOverride : public EnemyGroupBaseAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.SetEnemyActionOverride")
public:
    // Not checked for null: a null here is written to the group like any other value. The action
    // does not delete the model.
    KX_EnemyActionModel* ActionOverride = nullptr;

    void PerformAction() override;
    static auto Fields() {
        return std::tuple_cat(EnemyGroupBaseAction::Fields(), std::make_tuple(Platform::Field("ActionOverride", &SetEnemyActionOverride::ActionOverride)));
    }
};

// Works like SetEnemyActionOverride, on the group's bonus field.
class SetEnemyBonusOverride : public EnemyGroupBaseAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.SetEnemyBonusOverride")
public:
    // Null is written through as well, replacing an earlier override.
    KX_EnemyBonusModel* BonusOverride = nullptr;

    void PerformAction() override;
    static auto Fields() {
        return std::tuple_cat(EnemyGroupBaseAction::Fields(), std::make_tuple(Platform::Field("BonusOverride", &SetEnemyBonusOverride::BonusOverride)));
    }
};

// ---- questions and the activation engine ----

// Is a group of the same model as enemyGroup in play? Sends the answer by name, then finishes.
class EnemyGroupCheck : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.EnemyGroupCheck")
public:
    // Supplies the model to look for; the group itself need not be in play. When it is null the
    // answer is EnemyNotOnTracker.
    Platform::Ref<KX_EnemyGroup> enemyGroup;
    Platform::FsmEvent* EnemyOnTracker = nullptr;
    Platform::FsmEvent* EnemyNotOnTracker = nullptr;

    void OnEnter() override;
    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("enemyGroup", &EnemyGroupCheck::enemyGroup), Field("EnemyOnTracker", &EnemyGroupCheck::EnemyOnTracker),
                               Field("EnemyNotOnTracker", &EnemyGroupCheck::EnemyNotOnTracker));
    }
};

// Asks whether the mission has at least one group in play. The event objects are passed to
// SendEvent as they are, unlike in the two neighbouring checks, which send by name and skip null.
class IsEnemyTrackerEmpty : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.IsEnemyTrackerEmpty")
public:
    Platform::FsmEvent* IsEmpty = nullptr;
    Platform::FsmEvent* NotEmpty = nullptr;

    void OnEnter() override;
    static auto Fields() {
        return std::make_tuple(Platform::Field("IsEmpty", &IsEnemyTrackerEmpty::IsEmpty), Platform::Field("NotEmpty", &IsEnemyTrackerEmpty::NotEmpty));
    }
};

// Asks the mission for the number of groups of one type and reports whether it is above zero.
class IsEnemyTypeOnTracker : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.IsEnemyTypeOnTracker")
public:
    KX_EnemyTypeModel* EnemyType = nullptr;
    Platform::FsmEvent* OnTracker = nullptr;
    Platform::FsmEvent* NotOnTracker = nullptr;

    void OnEnter() override;
    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("EnemyType", &IsEnemyTypeOnTracker::EnemyType), Field("OnTracker", &IsEnemyTypeOnTracker::OnTracker),
                               Field("NotOnTracker", &IsEnemyTypeOnTracker::NotOnTracker));
    }
};

// Applies to every group in play what EnemyGroupRemove does to one. DefeatGroup is not called, and
// without a mission nothing happens.
class EnemyGroupRemoveAll : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.EnemyGroupRemoveAll")
public:
    void OnEnter() override;
};

// Sets the secondary priority override of a single group, given as a direct reference and not
// through an object's component.
class EnemyOverrideSecondaryPriority : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.EnemyOverrideSecondaryPriority")
public:
    static constexpr const char* kGroupRequired = "A valid enemy group is required.";
    Platform::Ref<KX_EnemyGroup> EnemyGroup;
    // Passed on even when empty; Validate checks the group and not the key.
    std::string OverrideKey;

    void OnReset() override;
    void OnEnter() override;
    std::string Validate() override;
    static auto Fields() {
        return std::make_tuple(Platform::Field("EnemyGroup", &EnemyOverrideSecondaryPriority::EnemyGroup),
                               Platform::Field("OverrideKey", &EnemyOverrideSecondaryPriority::OverrideKey));
    }
};

// Sets the override once for the mission, where EnemyOverrideSecondaryPriority sets it on one
// group.
class EnemyOverrideAllSecondaryPriority : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.EnemyOverrideAllSecondaryPriority")
public:
    std::string OverrideKey;

    void OnReset() override { OverrideKey.clear(); }
    void OnEnter() override;
    static auto Fields() { return std::make_tuple(Platform::Field("OverrideKey", &EnemyOverrideAllSecondaryPriority::OverrideKey)); }
};

// Gives the mission a target override and its percentage. OnEnter repeats the checks of Validate,
// so values that fail them never reach the mission.
class AddMissionTargetOverride : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.AddMissionTargetOverride")
public:
    static constexpr const char* kTargetRequired = "A valid Target Asset is required.";
    static constexpr const char* kPercentageRange = "Percentage must be between 0 and 100.";
    KX_EnemyTargetModel* TargetOverride = nullptr;
    // From 0 to 100 with both ends allowed: 100 is accepted and 100.5 is refused.
    float Percentage = 0.0f;

    void OnReset() override { Percentage = 0.0f; }
    void OnEnter() override;
    std::string Validate() override;
    static auto Fields() {
        return std::make_tuple(Platform::Field("TargetOverride", &AddMissionTargetOverride::TargetOverride),
                               Platform::Field("Percentage", &AddMissionTargetOverride::Percentage));
    }
};

// Acts on a running, unpaused engine and is otherwise a no-op that finishes.
class PauseEnemyActivation : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.PauseEnemyActivation")
public:
    void OnEnter() override;
};

// Reverse of PauseEnemyActivation: it needs an engine that is running and paused.
class ResumeEnemyActivation : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.ResumeEnemyActivation")
public:
    void OnEnter() override;
};

// Shows or hides the surge priority window of the activation popup. The request is dropped, not
// remembered, when no activation is running or the engine is paused.
class SetSurgePriorityVisibility : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.SetSurgePriorityVisibility")
public:
    // None counts as false and therefore hides the window.
    Platform::FsmBool IsVisible;

    void OnEnter() override;
    static auto Fields() { return std::make_tuple(Platform::Field("IsVisible", &SetSurgePriorityVisibility::IsVisible)); }
};

// Adds up the threat costs of the chosen allies in the mission and leaves the sum in a script
// variable.
class GetAllyThreatCost : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.GetAllyThreatCost")
public:
    // BothAllies is compared as a value of its own; the members are not tested as bit flags,
    // although 3 equals 1 plus 2.
    enum class AllySelection : int { None = 0, FirstAlly = 1, SecondAlly = 2, BothAllies = 3 };
    // Written on every entry, so an earlier result is replaced by 0 when no ally matches or
    // Selection is None.
    Platform::FsmFloat ResultThreat;
    AllySelection Selection = AllySelection::None;

    void OnEnter() override;
    static auto Fields() {
        return std::make_tuple(Platform::Field("ResultThreat", &GetAllyThreatCost::ResultThreat),
                               Platform::Field("Selection", &GetAllyThreatCost::Selection));
    }
};
PLATFORM_ENUM_NAMES(GetAllyThreatCost::AllySelection, {GetAllyThreatCost::AllySelection::None, "None"},
                    {GetAllyThreatCost::AllySelection::FirstAlly, "FirstAlly"}, {GetAllyThreatCost::AllySelection::SecondAlly, "SecondAlly"},
                    {GetAllyThreatCost::AllySelection::BothAllies, "BothAllies"})

} // namespace QRN::KX::Actions
