#pragma once
// Saves and restores one board node: its visibility, sprite colour and world position.

#include <memory>

#include "framework/SerializedScene.h"
#include "framework/SerializerBase.h"
#include "platform/base/Ref.h"

namespace QRN::Common {

class Node;

class NodeSerializer : public SerializerBase {
    PLATFORM_TYPE_NAME("QRN.Common.NodeSerializer")
public:

    // The record, refreshed (the same object every time); null without a node.
    virtual std::shared_ptr<SavedNode> Save();
    // Shows or hides the node as saved, tints it and puts it at the saved position at once.
    virtual void Load(const SavedNode* saved);

protected:
    void Awake() override;

private:
    Platform::Ref<Node> _node;
    std::shared_ptr<SavedNode> _serializedNode;
    bool _initialized = false;
};

} // namespace QRN::Common
