/*
 * Keeps one sorted list of action type names and fills it through the family registration
 * functions. The list is a static inside a function, so it exists from its first use, whatever the
 * order of static initialisation.
 */
#include "actions/ScriptActions.h"

#include <algorithm>

#include "actions/common/CommonActionsRegistration.h"
#include "actions/common/FinishProcessingEvent.h"

namespace QRN::KX::Actions {
namespace {
std::vector<std::string>& Catalogue() {
    static std::vector<std::string> names;
    return names;
}
} // namespace

void detail::AddCatalogueName(const std::string& fullName) {
    auto& names = Catalogue();
    // The search gives the first name not less than the new one: inserting there keeps the order,
    // and an equal name there means it is already listed. With "A" and "C" held, "B" goes in at
    // index 1.
    auto at = std::lower_bound(names.begin(), names.end(), fullName);
    if (at == names.end() || *at != fullName) names.insert(at, fullName);
}

const std::vector<std::string>& ScriptActionTypeNames() { return Catalogue(); }

void RegisterScriptActionTypes() {
    Common::Actions::RegisterCommonActionTypes();
    RegisterActions<Common::Actions::FinishProcessingEvent>();
    RegisterGroupActions();
    RegisterBoardActions();
    RegisterCameraActions();
    RegisterFlowActions();
    RegisterRewardActions();
    RegisterVariableActions();
    RegisterCampaignActions();
    RegisterDeploymentActions();
    RegisterStoryActions();
    RegisterPartyActions();
    RegisterTutorialActions();
}

} // namespace QRN::KX::Actions
