#pragma once
// A task on the world map: a node whose child machine is the task's script, tied to one location.

#include "content/KX_CampaignTaskModel.h"
#include "content/ContentCodecs.h"
#include "framework/Node.h"

namespace QRN::KX {

class KX_CampaignTask : public Common::Node {
    PLATFORM_TYPE_NAME("QRN.KX.KX_CampaignTask")
public:
    KX_CampaignTaskModel* Model = nullptr;
    // A template value the task engine does not read.
    bool IsEligible = false;

    // The processing state of the first yieldable on the object carrying the task's machine; 0
    // (and writes ignored) without a machine or a yieldable there.
    int ProcessingState() const override;
    void SetProcessingState(int state) override;
    // False without a machine or when it has finished; on the task's own object, a non-zero state;
    // elsewhere, what the yieldable there says.
    bool IsProcessing() const override;

    // The players begin the task from its location: its machine is told and processed.
    void Begin();
    // After a mission the task launched: its machine is processed again without its begin event.
    void Resume();
    // The int variable "Priority" of the task's machine: 0, and writes ignored, without one.
    int Priority() const;
    void SetPriority(int priority);

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("Model", &KX_CampaignTask::Model), Field("IsEligible", &KX_CampaignTask::IsEligible));
    }

private:
    Common::IYieldable* MachineYieldable() const;
    // Activates the machine's object and starts the processing on the campaign's task manager.
    void Process(bool isResuming);
};

} // namespace QRN::KX
