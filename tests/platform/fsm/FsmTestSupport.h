#pragma once
// Shared pieces of the machine tests: a runtime with the package registered, probe actions that
// record their hooks, and helpers that build a machine from inline JSON.

#include <string>
#include <vector>

#include "support/TestRuntime.h"
#include "platform/fsm/FsmGlobals.h"
#include "platform/fsm/FsmRegistration.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/object/Reflection.h"
#include "platform/object/SceneObject.h"

namespace FsmTest {

// What the probes did, in order ("enter:a", "exit:a", "update:b", "event:b:GO").
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// Records its hooks; can send an event and finish on entry in either order, or finish on its n-th
// frame update.
class Probe : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("Test.Probe")
public:
    std::string label;
    Platform::FsmEvent* sendOnEnter = nullptr;
    bool finishOnEnter = false;
    bool finishBeforeSend = false;
    int finishOnUpdate = 0; // 0: never
    Platform::FsmEvent* sendOnFinishUpdate = nullptr;

    void OnEnter() override {
        Trace().push_back("enter:" + label);
        _updates = 0;
        if (finishOnEnter && finishBeforeSend) Finish();
        SendEvent(sendOnEnter);
        if (finishOnEnter && !finishBeforeSend) Finish();
    }
    void OnUpdate() override {
        Trace().push_back("update:" + label);
        if (finishOnUpdate > 0 && ++_updates == finishOnUpdate) {
            Finish();
            SendEvent(sendOnFinishUpdate);
        }
    }
    void OnExit() override { Trace().push_back("exit:" + label); }

    // A finish from outside any hook (a dialog callback), followed by an event.
    void FinishThenSendFromCallback(const std::string& eventName) {
        Finish();
        SendEvent(eventName);
    }

private:
    int _updates = 0;
};

// Waits until a bool is true (checked on entry, then every frame); then sends its event and
// finishes, in that order.
class FlagWait : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("Test.FlagWait")
public:
    Platform::FsmBool flag;
    Platform::FsmEvent* eventToFire = nullptr;

    void OnEnter() override { Check(); }
    void OnUpdate() override { Check(); }

private:
    void Check() {
        if (!flag.Value()) return;
        SendEvent(eventToFire);
        Finish();
    }
};

// Runs a sub-machine from a template: made at wake, started on entry, global and system events
// relayed, stopped on exit; finishes when the sub-machine has finished.
class RunSub : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("Test.RunSub")
public:
    Platform::FsmTemplateControl control;
    Platform::Fsm* sub = nullptr;

    void OnWake() override {
        if (IsApplicationPlaying()) sub = control.CreateSubFsm(Machine());
    }
    void OnEnter() override {
        if (!sub) return Finish();
        control.ApplyOverrides(*sub);
        sub->Start();
    }
    void OnUpdate() override {
        if (!sub) return;
        sub->Update();
        if (sub->Finished()) Finish();
    }
    bool OnEvent(Platform::FsmEvent& event) override {
        if (sub && (event.IsGlobal() || event.IsSystem())) sub->Event(&event);
        return false;
    }
    void OnExit() override {
        if (sub) sub->Stop();
    }
};

inline void RegisterTestActions() {
    Platform::RegisterFsmTypes();
    Platform::RegisterType<Probe>(Platform::Field("label", &Probe::label), Platform::Field("sendOnEnter", &Probe::sendOnEnter),
                                  Platform::Field("finishOnEnter", &Probe::finishOnEnter),
                                  Platform::Field("finishBeforeSend", &Probe::finishBeforeSend),
                                  Platform::Field("finishOnUpdate", &Probe::finishOnUpdate),
                                  Platform::Field("sendOnFinishUpdate", &Probe::sendOnFinishUpdate));
    Platform::RegisterType<FlagWait>(Platform::Field("flag", &FlagWait::flag), Platform::Field("eventToFire", &FlagWait::eventToFire));
    Platform::RegisterType<RunSub>(Platform::Field("control", &RunSub::control));
}

class FsmRuntimeTest : public TestSupport::RuntimeTest {
protected:
    std::filesystem::path AssetsRoot() const override { return TestSupport::FixturePath("fsm"); }

    void SetUp() override {
        RuntimeTest::SetUp();
        RegisterTestActions();
        Platform::FsmGlobals::Clear();
        Trace().clear();
    }

    // A machine on a new object, started by the component's start hook (one frame).
    Platform::StateMachineComponent* Make(const std::string& json, const std::string& objectName = "Holder") {
        Platform::SceneObject* o = Platform::SceneObject::Create(objectName);
        auto* c = o->AddComponent<Platform::StateMachineComponent>();
        c->SetDefinition(Platform::Json::parse(json), objectName);
        Step();
        return c;
    }
    static Platform::Fsm& M(Platform::StateMachineComponent* c) { return *c->Machine(); }
};

} // namespace FsmTest
