/*
 * StoreKey and ExecuteEvent do their work on entry and finish there, even when a needed field is
 * empty. WaitForFSM and Delay set something going on entry and then poll it on each update until
 * they may finish. Both keep what they poll in members that entry fills again.
 */
#include "actions/flow/FlowActions.h"

#include "framework/PersistentSceneObject.h"
#include "framework/QRNDebug.h"
#include "framework/QRNFsmExtensions.h"

namespace QRN::Common::Actions {

void StoreKey::OnReset() {
    Key = LocalizationPacket();
    StoreResult.SetNone();
}

void StoreKey::OnEnter() {
    if (StoreResult.IsNone()) {
        QRNDebug::LogError(kResultRequired, MachinePtr());
    } else if (Key.Key.empty()) {
        QRNDebug::LogError(kKeyRequired, MachinePtr());
    } else {
        StoreResult.SetValue(Key.Key);
    }
    Finish();
}

void ExecuteEvent::OnReset() {
    Target = Platform::FsmEventTarget();
    EventName.SetNone();
}

void ExecuteEvent::OnEnter() {
    if (!Target.IsNone() && !EventName.IsNone()) SendEventTo(Target, EventName.Value());
    Finish();
}

void WaitForFSM::OnEnter() {
    // Clears what an earlier entry found, so the early return below leaves no old target behind.
    _fsm.Reset(nullptr);
    _yieldObject.Reset(nullptr);
    _yieldComponent = nullptr;
    if (!FsmToYieldOn.HoldsObject()) return Finish();
    Platform::SceneObject* target = FsmToYieldOn.Get();
    _fsm.Reset(target->GetComponent<Platform::StateMachineComponent>());
    _yieldComponent = QRNFsmExtensions::FindYieldable(target);
    if (_yieldComponent) {
        _yieldObject.Reset(target);
        _yieldComponent->SetProcessingState(1);
    }
}

bool WaitForFSM::IsWaiting() const {
    // A finished machine ends the wait even if its yieldable still reports processing.
    if (!FsmToYieldOn.HoldsObject() || !_fsm || !_fsm->Machine() || _fsm->Machine()->Finished()) return false;
    if (!_yieldComponent) return true;
    // _yieldObject must be tested first: _yieldComponent is a raw pointer and dangles once its
    // object is destroyed.
    return _yieldObject && _yieldComponent->IsProcessing();
}

void WaitForFSM::OnUpdate() {
    if (!IsWaiting()) Finish();
}

std::string WaitForFSM::Validate() {
    if (FsmToYieldOn.HoldsObject() && !QRNFsmExtensions::FindYieldable(FsmToYieldOn.Get())) return kMissingYieldable;
    return {};
}

void Delay::OnReset() { Seconds.SetNone(); }

void Delay::OnEnter() {
    const float seconds = Seconds.IsNone() ? 0.0f : Seconds.Value();
    if (PersistentSceneObject::IsInitialized()) {
        PersistentSceneObject* boot = PersistentSceneObject::Instance();
        // Adds to the delay already there instead of replacing it: 0.5 with Seconds at 2 becomes
        // 2.5.
        boot->SetInputDelay(boot->InputDelay() + seconds);
    }
    _delayedEvent = SendDelayedEvent(Platform::FsmEvent::Finished(), seconds);
}

void Delay::OnUpdate() {
    if (_delayedEvent && _delayedEvent->WasSent()) Finish();
}

} // namespace QRN::Common::Actions
