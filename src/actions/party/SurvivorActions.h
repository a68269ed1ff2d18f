#pragma once
// The survivors of a survivor campaign: one or several drawn under availability and
// hero-association criteria, a survivor's availability set, and a survivor's dialogue key. A
// survivor index is a position in the game's survivor list. Each finishes when entered.

#include <vector>

#include "platform/fsm/FsmStateAction.h"

namespace QRN::KX::Actions {

// One matching survivor drawn uniformly, or -1 when none matches; nothing without a survivor list.
class GetRandomSurvivor : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.GetRandomSurvivor")
public:
    Platform::FsmInt SurvivorIndex;
    Platform::FsmBool AvailabilityMatters;
    Platform::FsmBool Availability;
    Platform::FsmBool HeroAssociatedMatters;
    Platform::FsmBool HeroAssociated;

    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        using A = GetRandomSurvivor;
        return std::make_tuple(Field("SurvivorIndex", &A::SurvivorIndex), Field("AvailabilityMatters", &A::AvailabilityMatters),
                               Field("Availability", &A::Availability), Field("HeroAssociatedMatters", &A::HeroAssociatedMatters),
                               Field("HeroAssociated", &A::HeroAssociated));
    }
};

// A different survivor in every slot where one can be found: first among those matching every
// criterion, then, for the slots left, among those passing the required criteria only.
class GetMultipleSurvivors : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.GetMultipleSurvivors")
public:
    std::vector<Platform::FsmInt> SurvivorIndexes;
    Platform::FsmBool AvailabilityMatters;
    Platform::FsmBool Availability;
    Platform::FsmBool AvailabilityRequired;
    Platform::FsmBool HeroAssociatedMatters;
    Platform::FsmBool HeroAssociated;
    Platform::FsmBool HeroAssociatedRequired;

    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        using A = GetMultipleSurvivors;
        return std::make_tuple(Field("SurvivorIndexes", &A::SurvivorIndexes), Field("AvailabilityMatters", &A::AvailabilityMatters),
                               Field("Availability", &A::Availability), Field("AvailabilityRequired", &A::AvailabilityRequired),
                               Field("HeroAssociatedMatters", &A::HeroAssociatedMatters), Field("HeroAssociated", &A::HeroAssociated),
                               Field("HeroAssociatedRequired", &A::HeroAssociatedRequired));
    }
};

class SetSurvivorAvailability : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.SetSurvivorAvailability")
public:
    static constexpr const char* kInvalidIndex = "A valid Survivor Index is required.";
    Platform::FsmInt SurvivorIndex;
    Platform::FsmBool Availability;

    void OnEnter() override;
    std::string Validate() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("SurvivorIndex", &SetSurvivorAvailability::SurvivorIndex),
                               Field("Availability", &SetSurvivorAvailability::Availability));
    }
};

// Entry A of the survivor's dialogue when its hero is played, else entry B; nothing is written for
// an index outside the survivors or the entries.
class GetSurvivorDialogue : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.GetSurvivorDialogue")
public:
    Platform::FsmInt SurvivorIndex;
    Platform::FsmInt DialogueIndex;
    Platform::FsmString DialogueResultKey;

    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("SurvivorIndex", &GetSurvivorDialogue::SurvivorIndex), Field("DialogueIndex", &GetSurvivorDialogue::DialogueIndex),
                               Field("DialogueResultKey", &GetSurvivorDialogue::DialogueResultKey));
    }
};

} // namespace QRN::KX::Actions
