#pragma once
// Board actions that address more than one node or no node field: hiding the whole board, the
// node the machine sits on, highlight zones, an item found on the board, and a forced
// interaction drawn among several nodes.

#include <string>
#include <vector>

#include "actions/ActionSupport.h"
#include "content/ContentCodecs.h"
#include "content/KX_InventoryItemModel.h"
#include "engine/KX_NodeHighlightZone.h"
#include "platform/base/Ref.h"
#include "platform/fsm/FsmStateAction.h"
#include "platform/object/RefCodec.h"
#include "platform/system/Color.h"
#include "ui/KX_LocalizationPacket.h"

namespace QRN::KX::Actions {

// Hides every visible tile (first) and node under the current mission, each when its flag is true.
class HideAll : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.HideAll")
public:
    Platform::FsmBool Nodes = true;
    Platform::FsmBool Tiles = true;

    void OnReset() override;
    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("Nodes", &HideAll::Nodes), Field("Tiles", &HideAll::Tiles));
    }
};

// Hides the node the machine's own object carries (tweened, with its pre-hide animation).
class HideThisNode : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.HideThisNode")
public:
    void OnEnter() override;
};

// Shows (Highlight true) or hides every zone of a highlight area.
class RevealHighlightZone : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.RevealHighlightZone")
public:
    Platform::Ref<KX_HighlightZone> HighlightZone;
    Platform::FsmBool Highlight;
    Platform::FsmBool Animate = true;

    void OnReset() override;
    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("HighlightZone", &RevealHighlightZone::HighlightZone), Field("Highlight", &RevealHighlightZone::Highlight),
                               Field("Animate", &RevealHighlightZone::Animate));
    }
};

class EditHighlightZoneColor : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.EditHighlightZoneColor")
public:
    Platform::Color NewColor;
    Platform::Ref<KX_HighlightZone> HighlightZone;

    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("NewColor", &EditHighlightZoneColor::NewColor), Field("HighlightZone", &EditHighlightZoneColor::HighlightZone));
    }
};

// Gives the party the item and tells them in the hub's message dialog (anchored at SpawnPoint with
// the item's picture when one is given); finishes once the dialog has faded out.
class SpawnItem : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.SpawnItem")
public:
    static constexpr const char* kModelRequired = "Model cannot be null.";

    KX_InventoryItemModel* Model = nullptr;
    KX_LocalizationPacket Message;
    Platform::FsmObject SpawnPoint;

    void OnReset() override;
    void OnEnter() override;
    std::string Validate() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("Model", &SpawnItem::Model), Field("Message", &SpawnItem::Message), Field("SpawnPoint", &SpawnItem::SpawnPoint));
    }

private:
    EntryGuard _guard{*this};
};

// Forces the interaction of one node drawn at random among the listed ones that carry a node.
class ForceInteractMultiple : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.ForceInteractMultiple")
public:
    static constexpr const char* kNodeRequired = "At least one node is required.";

    std::vector<Platform::FsmObject> Nodes;

    // Every entry emptied, the list's length kept.
    void OnReset() override;
    void OnEnter() override;
    std::string Validate() override;

    static auto Fields() { return std::make_tuple(Platform::Field("Nodes", &ForceInteractMultiple::Nodes)); }
};

} // namespace QRN::KX::Actions
