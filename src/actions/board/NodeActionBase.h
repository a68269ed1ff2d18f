#pragma once
// Base of the actions that work on one board node. The node found on the first entry that finds
// one is kept for every later entry, whatever Node holds then.

#include <tuple>

#include "engine/KX_NodeBase.h"
#include "platform/base/Ref.h"
#include "platform/fsm/FsmFields.h"
#include "platform/fsm/FsmStateAction.h"
#include "platform/object/Reflection.h"

namespace QRN::KX::Actions {

class NodeActionBase : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.NodeActionBase")
public:
    // An object carrying a KX_NodeBase.
    Platform::FsmObject Node;

    void OnReset() override;
    void OnEnter() override;

    virtual void PerformAction() = 0;
    // Finishes; an action that finishes later (from a callback) overrides it with nothing.
    virtual void OnPerformActionFinished() { Finish(); }

    static auto Fields() { return std::make_tuple(Platform::Field("Node", &NodeActionBase::Node)); }

protected:
    Platform::Ref<KX_NodeBase> _node;
};

} // namespace QRN::KX::Actions
