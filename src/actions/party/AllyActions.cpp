/*
 * Scripts change and query the party's allies here, each action doing its work in a single
 * OnEnter. A grant runs through MakeGrantedAlly, which builds the runtime ally, and GrantAlly,
 * which puts that one shared object wherever it was asked for. Withdrawal and lookup read the
 * mission's ally list instead, and a search by model stops at the first match. The ally menu is
 * reached through the UI hub and skipped when absent, so the game state changes with or without
 * it.
 */
#include "actions/party/AllyActions.h"

#include "actions/ActionSupport.h"
#include "content/KX_GameData.h"
#include "engine/KX_GameController.h"
#include "ingame/KX_UI_Game.h"

namespace QRN::KX::Actions {

namespace {

KX_AllyMenu* AllyTracker() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    return hub ? hub->AllyMenu.Get() : nullptr;
}

// Entries can be null, so a list of two nulls has a size of 2 and still counts as no ally.
bool AnyAllyInMission(const KX_GameData::AllyList* allies) {
    if (!allies) return false;
    for (const auto& a : *allies)
        if (a) return true;
    return false;
}

} // namespace

std::shared_ptr<KX_Ally> MakeGrantedAlly(KX_AllyModel* model, bool addToMission, bool infiniteUse, int useCount) {
    // The model is tested before IsElite is read, so a null model gives true for the last
    // argument.
    auto ally = std::make_shared<KX_Ally>(model, addToMission ? 1 : -1, addToMission ? 0 : -1, !(model && model->IsElite));
    ally->SetUseCount(infiniteUse ? -1 : useCount);
    ally->SetInMission(addToMission);
    return ally;
}

void GrantAlly(const std::shared_ptr<KX_Ally>& ally, bool addToAssets, bool addToMission) {
    if (addToAssets) KX_GameData::AddAllyToAssets(ally);
    if (!addToMission) return;
    KX_GameData::AddAllyToMission(ally);
    // Fetched after the add, so that the tracker is rebuilt from a list read in its new state.
    KX_GameData::AllyList* inMission = KX_GameData::AlliesInMission();
    if (KX_AllyMenu* tracker = AllyTracker(); tracker && inMission) tracker->RefreshAllies(*inMission);
}

std::string ValidateAllyGrant(bool addToAssets, bool addToMission, bool infiniteUse, int useCount) {
    if (!addToAssets && !addToMission) return kAllyNowhere;
    if (!infiniteUse && useCount < 0) return kAllyUseCountNegative;
    if (!infiniteUse && useCount == 0 && !addToMission) return kAllyUseCountZero;
    return {};
}

// ---- AddAlly ----

void AddAlly::OnReset() { AllyModel = nullptr; }

void AddAlly::OnEnter() {
    if (AllyModel) GrantAlly(MakeGrantedAlly(AllyModel, AddToMission, InfiniteUse, UseCount), AddToAssets, AddToMission);
    Finish();
}

std::string AddAlly::Validate() {
    if (!AllyModel) return kNoModel;
    return ValidateAllyGrant(AddToAssets, AddToMission, InfiniteUse, UseCount);
}

// ---- DefeatAlly ----

void DefeatAlly::OnReset() {
    SetIfSet(AllyIndex, -1);
    AllyModel = nullptr;
}

void DefeatAlly::OnEnter() {
    const KX_GameData::AllyList* inMission = KX_GameData::AlliesInMission();
    std::shared_ptr<KX_Ally> withdrawn;
    // With ModelOrIndex set but no model, nobody is withdrawn; AllyIndex is not used as a
    // fallback.
    if (inMission && ModelOrIndex) {
        if (AllyModel) {
            for (const auto& a : *inMission)
                if (a && a->Model() == AllyModel) {
                    // This copy shares ownership, so the raw pointer handed to RemoveAllyView
                    // stays valid even if the controller call drops the ally from the list.
                    withdrawn = a;
                    break;
                }
        }
    } else if (inMission && !AllyIndex.IsNone()) {
        const int index = AllyIndex.Value();
        if (index >= 0 && index < static_cast<int>(inMission->size())) withdrawn = (*inMission)[static_cast<size_t>(index)];
    }
    if (withdrawn) {
        if (KX_GameController* controller = KX_GameController::Existing()) controller->OnAllyWithdrawn(withdrawn);
        if (KX_AllyMenu* tracker = AllyTracker()) tracker->RemoveAllyView(withdrawn.get());
    }
    Finish();
}

// ---- CheckAlly ----

void CheckAlly::OnReset() { SetIfSet(ResultIndex, -1); }

void CheckAlly::OnEnter() {
    const KX_GameData::AllyList* inMission = KX_GameData::AlliesInMission();
    // Leaves ResultIndex as it was, whereas a failed search below writes -1. Past this point the
    // list is known to be non-null.
    if (!AnyAllyInMission(inMission)) {
        SendEvent(AllyNotInPlayEvent);
        return;
    }
    int index = -1;
    for (size_t i = 0; i < inMission->size(); ++i) {
        const auto& a = (*inMission)[i];
        if (a && ally && a->Model() == ally) {
            index = static_cast<int>(i);
            break;
        }
    }
    SetIfSet(ResultIndex, index);
    SendEvent(index >= 0 ? AllyInPlayEvent : AllyNotInPlayEvent);
}

} // namespace QRN::KX::Actions
