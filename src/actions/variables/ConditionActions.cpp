/*
 * Compares two script integers, or tests product ownership, and turns the answer into an event.
 * PerformCheck is the one comparison behind both CheckCondition, which answers once on entry, and
 * WaitFor, which asks on entry and again on each update until it can go on.
 */
#include "actions/variables/ConditionActions.h"

#include <algorithm>

#include "content/KX_ProductModel.h"
#include "content/KX_UserCollectionManager.h"

namespace QRN::KX::Actions {

bool CheckCondition::PerformCheck(ConditionOperator op, int value1, int value2) {
    switch (op) {
    case ConditionOperator::GreaterThan: return value1 > value2;
    case ConditionOperator::GreaterThanOrEqualTo: return value1 >= value2;
    case ConditionOperator::LesserThan: return value1 < value2;
    case ConditionOperator::LesserThanOrEqualTo: return value1 <= value2;
    case ConditionOperator::EqualTo: return value1 == value2;
    }
    return false;
}

void CheckCondition::OnReset() {
    LeftSide.SetNone();
    RightSide.SetNone();
    TrueEvent = nullptr;
    FalseEvent = nullptr;
}

void CheckCondition::OnEnter() {
    Finish();
    const bool holds = !LeftSide.IsNone() && !RightSide.IsNone() && PerformCheck(Operator, LeftSide.Value(), RightSide.Value());
    SendEvent(holds ? TrueEvent : FalseEvent);
}

void WaitFor::OnEnter() {
    // Tested on entry too, so a comparison that already holds passes without waiting for an
    // update.
    if (!LeftSide.IsNone() && !RightSide.IsNone() && !CheckCondition::PerformCheck(Operator, LeftSide.Value(), RightSide.Value())) return;
    Continue();
}

void WaitFor::OnUpdate() {
    // With GreaterThan, 5 against 5 keeps holding; a left side of 6 lets it go.
    if (LeftSide.IsNone() || RightSide.IsNone() || CheckCondition::PerformCheck(Operator, LeftSide.Value(), RightSide.Value())) Continue();
}

void WaitFor::Continue() {
    Finish();
    SendEvent(ContinueEvent);
}

} // namespace QRN::KX::Actions

namespace QRN::KX {

void OwnsProducts::OnReset() {
    // One empty entry makes a freshly reset action answer not owned; a list with no entries counts
    // as owning all, since all_of is true for an empty range.
    Products.assign(1, nullptr);
    EventOwnAll = nullptr;
    EventDoesntOwnAll = nullptr;
}

void OwnsProducts::OnEnter() {
    const bool ownsAll =
        std::all_of(Products.begin(), Products.end(), [](const KX_ProductModel* product) { return product && KX_UserCollectionManager::IsOwned(product); });
    SendEvent(ownsAll ? EventOwnAll : EventDoesntOwnAll);
}

} // namespace QRN::KX
