#pragma once
// Allies as scripts grant, withdraw and ask about them. The grant is shared with the random ally
// award: one runtime ally made the same way, then added to the assets, the mission or both.

#include <memory>
#include <string>

#include "content/ContentCodecs.h"
#include "content/KX_AllyModel.h"
#include "engine/KX_Ally.h"
#include "platform/fsm/FsmStateAction.h"

namespace QRN::KX::Actions {

// The runtime ally of a grant: one activation when it joins the mission, none counted outside it;
// the extension unless the model is elite; its uses (-1 unlimited) and its in-mission flag.
std::shared_ptr<KX_Ally> MakeGrantedAlly(KX_AllyModel* model, bool addToMission, bool infiniteUse, int useCount);
// Into the assets and the mission as asked (the game state refuses a duplicate asset or a third
// ally in the mission); the ally tracker is rebuilt after a mission grant.
void GrantAlly(const std::shared_ptr<KX_Ally>& ally, bool addToAssets, bool addToMission);
// The consistency of a grant's settings, in the order they are checked; empty when consistent.
std::string ValidateAllyGrant(bool addToAssets, bool addToMission, bool infiniteUse, int useCount);

inline constexpr const char* kAllyNowhere = "Ally must be added to the party assets, the mission or both";
inline constexpr const char* kAllyUseCountNegative = "Use Count must be equal or higher to 0.";
inline constexpr const char* kAllyUseCountZero = "If you set the use count to 0, you should also add it to the mission";

// Grants the model's ally; finishes (also without a model).
class AddAlly : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.AddAlly")
public:
    static constexpr const char* kNoModel = "A valid Ally Model is required.";
    KX_AllyModel* AllyModel = nullptr;
    bool AddToAssets = true;
    bool AddToMission = false;
    bool InfiniteUse = true;
    int UseCount = 0;

    void OnReset() override;
    void OnEnter() override;
    std::string Validate() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("AllyModel", &AddAlly::AllyModel), Field("AddToAssets", &AddAlly::AddToAssets),
                               Field("AddToMission", &AddAlly::AddToMission), Field("InfiniteUse", &AddAlly::InfiniteUse),
                               Field("UseCount", &AddAlly::UseCount));
    }
};

// Withdraws from the mission the ally of the model (ModelOrIndex) or the one at AllyIndex.
class DefeatAlly : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.DefeatAlly")
public:
    bool ModelOrIndex = true;
    Platform::FsmInt AllyIndex = -1;
    KX_AllyModel* AllyModel = nullptr;

    void OnReset() override;
    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("ModelOrIndex", &DefeatAlly::ModelOrIndex), Field("AllyIndex", &DefeatAlly::AllyIndex),
                               Field("AllyModel", &DefeatAlly::AllyModel));
    }
};

// The index of the model's ally in the mission and an event for in play or not; it leaves its
// state only by that event.
class CheckAlly : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.CheckAlly")
public:
    KX_AllyModel* ally = nullptr;
    Platform::FsmInt ResultIndex = -1;
    Platform::FsmEvent* AllyInPlayEvent = nullptr;
    Platform::FsmEvent* AllyNotInPlayEvent = nullptr;

    void OnReset() override;
    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("ally", &CheckAlly::ally), Field("ResultIndex", &CheckAlly::ResultIndex),
                               Field("AllyInPlayEvent", &CheckAlly::AllyInPlayEvent), Field("AllyNotInPlayEvent", &CheckAlly::AllyNotInPlayEvent));
    }
};

} // namespace QRN::KX::Actions
