/*
 * Branches on, writes or waits for a bool script variable; the test and the write finish within
 * entry, while the wait polls on each update.
 */
#include "actions/flow/FlagActions.h"

namespace QRN::Common::Actions {

void GetFlag::OnReset() {
    boolVariable.SetNone();
    isTrue = nullptr;
    isFalse = nullptr;
}

void GetFlag::OnEnter() {
    SendEvent(boolVariable.Value() ? isTrue : isFalse);
    Finish();
}

void SetFlag::OnReset() {
    boolVariable.SetNone();
    // A value already configured here survives the reset; only boolVariable is dropped
    // unconditionally.
    if (boolValue.IsNone()) boolValue.SetConstant(true);
}

void SetFlag::OnEnter() {
    boolVariable.SetValue(boolValue.Value());
    Finish();
}

void WaitForFlag::OnReset() { boolVariable.SetNone(); }

void WaitForFlag::OnEnter() {
    if (boolVariable.IsNone()) return Finish();
    Check();
}

void WaitForFlag::OnUpdate() { Check(); }

void WaitForFlag::Check() {
    if (boolVariable.Value() != Value) return;
    SendEvent(EventToFire);
    Finish();
}

} // namespace QRN::Common::Actions
