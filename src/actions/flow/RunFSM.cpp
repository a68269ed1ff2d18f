/*
 * Waking builds the sub-machine, entry starts it, the callbacks drive it and exit stops it. They
 * share runFsm, which stays null without a template or when the application is not playing, so
 * they test it before use. Entry and the three frame ticks also check for the end; contacts and
 * events are only passed on, so an end they cause is noticed at the next tick.
 */
#include "actions/flow/RunFSM.h"

namespace QRN::Common::Actions {

void RunFSM::OnReset() {
    fsmTemplateControl = Platform::FsmTemplateControl();
    storeID.SetNone();
    runFsm = nullptr;
}

void RunFSM::OnWake() {
    if (fsmTemplateControl.fsmTemplate && IsApplicationPlaying()) runFsm = fsmTemplateControl.CreateSubFsm(Machine());
}

bool RunFSM::OnEvent(Platform::FsmEvent& event) {
    if (runFsm && (event.IsGlobal() || event.IsSystem())) runFsm->Event(&event);
    // The result is false even when the event was forwarded.
    return false;
}

void RunFSM::OnEnter() {
    if (runFsm) {
        // Overrides are applied before Start, so the sub-machine already runs its first state with
        // them.
        fsmTemplateControl.ApplyOverrides(*runFsm);
        runFsm->Start();
        storeID.SetValue(fsmTemplateControl.ID);
    }
    CheckIfFinished();
}

template <class Tick>
void RunFSM::Run(Tick tick) {
    // Finishes without finishEvent, unlike CheckIfFinished, which sends it for a null runFsm too.
    if (!runFsm) return Finish();
    (runFsm->*tick)();
    CheckIfFinished();
}

void RunFSM::OnFixedUpdate() { Run(&Platform::Fsm::FixedUpdate); }
void RunFSM::OnUpdate() { Run(&Platform::Fsm::Update); }
void RunFSM::OnLateUpdate() { Run(&Platform::Fsm::LateUpdate); }

void RunFSM::OnExit() {
    if (runFsm) runFsm->Stop();
}

// The package's sub-machines handle every kind of contact, so each is passed on.
void RunFSM::OnTriggerEnter(Platform::SceneObject* other) {
    if (runFsm) runFsm->TriggerEnter(other);
}
void RunFSM::OnTriggerStay(Platform::SceneObject* other) {
    if (runFsm) runFsm->TriggerStay(other);
}
void RunFSM::OnTriggerExit(Platform::SceneObject* other) {
    if (runFsm) runFsm->TriggerExit(other);
}
void RunFSM::OnCollisionEnter(Platform::SceneObject* other) {
    if (runFsm) runFsm->CollisionEnter(other);
}
void RunFSM::OnCollisionStay(Platform::SceneObject* other) {
    if (runFsm) runFsm->CollisionStay(other);
}
void RunFSM::OnCollisionExit(Platform::SceneObject* other) {
    if (runFsm) runFsm->CollisionExit(other);
}
void RunFSM::OnControllerHit(Platform::SceneObject* other) {
    if (runFsm) runFsm->ControllerHit(other);
}

void RunFSM::CheckIfFinished() {
    if (runFsm && !runFsm->Finished()) return;
    SendEvent(finishEvent);
    Finish();
}

} // namespace QRN::Common::Actions
