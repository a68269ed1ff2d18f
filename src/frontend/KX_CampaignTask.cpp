/*
 * Drives a task through the state machine that Fsm() returns. Begin and Resume both check for the
 * machine and then share Process, which wakes the machine's object and hands the task to the
 * campaign's task manager as a coroutine. The processing state is read and written through the
 * yieldable found on the machine's object, which can be this very task, so those methods must
 * avoid calling themselves.
 */
#include "frontend/KX_CampaignTask.h"

#include "engine/KX_Campaign.h"
#include "framework/QRNDebug.h"
#include "framework/QRNFsmExtensions.h"
#include "frontend/KX_CampaignTaskManager.h"
#include "ingame/KX_UI_Game.h"
#include "ui/UILocalizationPacket.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/object/SceneObject.h"

namespace QRN::KX {

Common::IYieldable* KX_CampaignTask::MachineYieldable() const {
    Platform::StateMachineComponent* fsm = Fsm();
    return fsm ? Common::QRNFsmExtensions::FindYieldable(fsm->ObjectPtr()) : nullptr;
}

int KX_CampaignTask::ProcessingState() const {
    Common::IYieldable* yieldable = MachineYieldable();
    if (!yieldable) return 0;
    // The task itself carries the machine: its own state, not a second look-up of itself.
    return yieldable == this ? Node::ProcessingState() : yieldable->ProcessingState();
}

void KX_CampaignTask::SetProcessingState(int state) {
    Common::IYieldable* yieldable = MachineYieldable();
    if (!yieldable) return;
    // Node:: picks the base version by name; a virtual call on the task itself would re-enter this
    // method without end.
    if (yieldable == this)
        Node::SetProcessingState(state);
    else
        yieldable->SetProcessingState(state);
}

bool KX_CampaignTask::IsProcessing() const {
    Platform::StateMachineComponent* fsm = Fsm();
    // A finished machine counts as idle whatever state was last stored, so a script that ends
    // without resetting its state cannot hold up the coroutine waiting for it.
    if (!fsm || !fsm->Machine() || fsm->Machine()->Finished()) return false;
    if (fsm->ObjectPtr() == ObjectPtr()) return ProcessingState() != 0;
    Common::IYieldable* yieldable = MachineYieldable();
    return yieldable && yieldable->IsProcessing();
}

void KX_CampaignTask::Begin() {
    if (!Fsm()) {
        Common::QRNDebug::LogError("Task does not have and FSM");
        return;
    }
    // Without a model the title gets an empty key. Resume leaves the title alone.
    if (KX_UI_Game::IsInitialized())
        if (Common::UILocalizationPacket* title = KX_UI_Game::Instance()->TaskDialogTitle.Get())
            title->UpdateLocalization(Model ? Model->NameKey : std::string());
    Process(false);
}

void KX_CampaignTask::Resume() {
    if (!Fsm()) {
        Common::QRNDebug::LogError("Task does not have and FSM");
        return;
    }
    Process(true);
}

void KX_CampaignTask::Process(bool isResuming) {
    // Both callers have already tested Fsm(), so it is used here without a check. The object is
    // activated even when no manager is found below.
    Fsm()->Object().SetActive(true);
    KX_Campaign* campaign = KX_Campaign::IsInitialized() ? KX_Campaign::Instance() : nullptr;
    KX_CampaignTaskManager* manager = campaign ? campaign->TaskManager.Get() : nullptr;
    if (!manager) {
        Common::QRNDebug::LogError("No task manager to process the task on");
        return;
    }
    manager->StartCoroutine(manager->CoroutineProcessTask(this, isResuming));
}

int KX_CampaignTask::Priority() const {
    Platform::StateMachineComponent* fsm = Fsm();
    Platform::Fsm* machine = fsm ? fsm->Machine() : nullptr;
    auto* var = machine ? machine->Variables().FindAs<Platform::FsmVarInt>("Priority") : nullptr;
    return var ? var->Value : 0;
}

void KX_CampaignTask::SetPriority(int priority) {
    Platform::StateMachineComponent* fsm = Fsm();
    Platform::Fsm* machine = fsm ? fsm->Machine() : nullptr;
    if (auto* var = machine ? machine->Variables().FindAs<Platform::FsmVarInt>("Priority") : nullptr) var->Value = priority;
}

} // namespace QRN::KX
