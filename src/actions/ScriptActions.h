#pragma once
// The catalogue of script actions: every action type the content's machines may name, registered
// by its full type name with its fields.

#include <string>
#include <type_traits>
#include <vector>

#include "platform/fsm/FsmStateAction.h"
#include "platform/object/Reflection.h"

namespace QRN::KX::Actions {

// Registers every action of the catalogue, its abstract bases included (the package refuses to
// create those), and the framework types they use. Safe to call more than once.
void RegisterScriptActionTypes();

// The full type names of the catalogue, sorted. Filled by RegisterScriptActionTypes.
const std::vector<std::string>& ScriptActionTypeNames();

namespace detail {
void AddCatalogueName(const std::string& fullName);
}

// A family's registration: RegisterActions<A, B>() registers the types and lists them in the
// catalogue.
template <class... Ts>
void RegisterActions() {
    static_assert((std::is_base_of_v<Platform::FsmStateAction, Ts> && ...), "only machine actions belong in the catalogue");
    Platform::RegisterTypes<Ts...>();
    (detail::AddCatalogueName(Ts::StaticTypeName()), ...);
}

// One registration function per family folder.
void RegisterGroupActions();
void RegisterBoardActions();
void RegisterCameraActions();
void RegisterFlowActions();
void RegisterRewardActions();
void RegisterVariableActions();
void RegisterCampaignActions();
void RegisterDeploymentActions();
void RegisterStoryActions();
void RegisterPartyActions();
void RegisterTutorialActions();

} // namespace QRN::KX::Actions
