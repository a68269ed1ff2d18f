#pragma once
// Runs a sub-machine made from a machine template inside its state: built once with the owning
// machine, started on each entry with the template's overrides, fed the frame updates, the global
// and system events and the contacts, stopped on exit. Sends finishEvent and finishes once the
// sub-machine has finished (at once without a template).

#include "platform/fsm/Fsm.h"
#include "platform/fsm/FsmTemplate.h"

namespace QRN::Common::Actions {

class RunFSM : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.RunFSM")
public:
    Platform::FsmTemplateControl fsmTemplateControl;
    Platform::FsmInt storeID;
    Platform::FsmEvent* finishEvent = nullptr;
    // The running sub-machine, owned by the owning machine; not configured by content.
    Platform::Fsm* runFsm = nullptr;

    void OnReset() override;
    void OnWake() override;
    bool OnEvent(Platform::FsmEvent& event) override;
    void OnEnter() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnExit() override;
    void OnTriggerEnter(Platform::SceneObject* other) override;
    void OnTriggerStay(Platform::SceneObject* other) override;
    void OnTriggerExit(Platform::SceneObject* other) override;
    void OnCollisionEnter(Platform::SceneObject* other) override;
    void OnCollisionStay(Platform::SceneObject* other) override;
    void OnCollisionExit(Platform::SceneObject* other) override;
    void OnControllerHit(Platform::SceneObject* other) override;

    virtual void CheckIfFinished();

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("fsmTemplateControl", &RunFSM::fsmTemplateControl), Field("storeID", &RunFSM::storeID),
                               Field("finishEvent", &RunFSM::finishEvent));
    }

private:
    template <class Tick>
    void Run(Tick tick);
};

} // namespace QRN::Common::Actions
