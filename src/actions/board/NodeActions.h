#pragma once
// The actions on one board node: force its interaction, hide, reveal or move it, ask whether it
// shows, and fade its 3D token.

#include <memory>

#include "actions/ActionSupport.h"
#include "actions/board/NodeActionBase.h"
#include "platform/render/Material.h"
#include "platform/routine/Routine.h"

namespace QRN::KX::Actions {

// The node's machine hears "QMV/FORCE_INTERACT".
class ForceInteract : public NodeActionBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.ForceInteract")
public:
    void PerformAction() override;
};

class HideNode : public NodeActionBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.HideNode")
public:
    Platform::FsmBool PerformPreHideAnim = true;
    void PerformAction() override;
    static auto Fields() {
        return std::tuple_cat(NodeActionBase::Fields(), std::make_tuple(Platform::Field("PerformPreHideAnim", &HideNode::PerformPreHideAnim)));
    }
};

// Sends TrueEvent when the node shows, else FalseEvent; then finishes.
class IsNodeVisible : public NodeActionBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.IsNodeVisible")
public:
    Platform::FsmEvent* TrueEvent = nullptr;
    Platform::FsmEvent* FalseEvent = nullptr;
    void PerformAction() override;
    static auto Fields() {
        using Platform::Field;
        return std::tuple_cat(NodeActionBase::Fields(),
                              std::make_tuple(Field("TrueEvent", &IsNodeVisible::TrueEvent), Field("FalseEvent", &IsNodeVisible::FalseEvent)));
    }
};

// Moves the node onto the Position object and finishes when the move ends. Without a Position
// object, or on an object that is no node, nothing moves and the action finishes at once, so the
// script goes on.
class MoveNode : public NodeActionBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.MoveNode")
public:
    Platform::FsmObject Position;
    Platform::FsmBool Tween;
    void OnReset() override;
    void PerformAction() override;
    void OnPerformActionFinished() override;
    void OnMoveFinished() { Finish(); }
    static auto Fields() {
        using Platform::Field;
        return std::tuple_cat(NodeActionBase::Fields(), std::make_tuple(Field("Position", &MoveNode::Position), Field("Tween", &MoveNode::Tween)));
    }

private:
    bool _moving = false;
    EntryGuard _guard{*this};
};

// Reveals a node used at this player count that does not show yet; the node's highlight is
// cleared when the state is left.
class RevealNode : public NodeActionBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.RevealNode")
public:
    Platform::FsmBool Highlight;
    Platform::FsmBool Animate = true;
    // Leaves Node as it is.
    void OnReset() override;
    void PerformAction() override;
    void OnExit() override;
    static auto Fields() {
        using Platform::Field;
        return std::tuple_cat(NodeActionBase::Fields(), std::make_tuple(Field("Highlight", &RevealNode::Highlight), Field("Animate", &RevealNode::Animate)));
    }
};

// Fades the node's 3D token to 0.1 alpha (IsTransparent) or back to full over half a second. Only
// white tokens have a transparent material, and it is shared: every white token fades with it.
class SetNodeTransparency : public NodeActionBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.SetNodeTransparency")
public:
    static constexpr float kTweenDuration = 0.5f;
    static constexpr const char* kPropName = "_AlphaSlider";
    static constexpr float kTransparentAlpha = 0.1f;

    Platform::FsmBool IsTransparent;
    void PerformAction() override;
    static auto Fields() {
        return std::tuple_cat(NodeActionBase::Fields(), std::make_tuple(Platform::Field("IsTransparent", &SetNodeTransparency::IsTransparent)));
    }

private:
    static Platform::Routine CoroutineFade(Platform::Ref<Platform::SceneObject> nodeObject, std::shared_ptr<Platform::Material> transparent,
                                           std::shared_ptr<Platform::Material> opaque, bool fadeIn);
};

} // namespace QRN::KX::Actions
