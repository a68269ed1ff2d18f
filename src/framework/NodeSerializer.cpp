/*
 * Keeps one record for its node, shared by three steps. Awake fills it from the node, Save
 * refreshes it and hands out that same object, and Load copies a given record into it before
 * driving the node through its own reveal, hide and move calls.
 */
#include "framework/NodeSerializer.h"

#include "framework/Node.h"
#include "platform/object/Reflection.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Renderer.h"

namespace QRN::Common {

namespace {
// The node's shown state, sprite colour (kept without a sprite renderer) and world position.
void Fill(Node& node, SavedNode& record) {
    // Renderer() also initializes the node, so the record can be filled before the node itself has
    // woken.
    if (auto* renderer = node.Renderer()) record.RendererColor = renderer->GetColor();
    record.Visible = node.IsVisible();
    const glm::vec3 position = node.GetTransform().Position();
    record.WorldX = position.x;
    record.WorldY = position.y;
    record.WorldZ = position.z;
}
} // namespace

void NodeSerializer::Awake() {
    Node* node = GetComponent<Node>();
    if (!node) return;
    _node.Reset(node);
    _serializedNode = std::make_shared<SavedNode>();
    Fill(*node, *_serializedNode);
    _initialized = true;
}

std::shared_ptr<SavedNode> NodeSerializer::Save() {
    Node* node = _node.Get();
    if (!node) {
        PrintSaveError("Unable to save null node");
        return nullptr;
    }
    if (!_serializedNode) {
        PrintSaveError("No node save data");
        return nullptr;
    }
    _serializedNode->SceneObjectPath = FullObjectName();
    Fill(*node, *_serializedNode);
    return _serializedNode;
}

void NodeSerializer::Load(const SavedNode* saved) {
    if (!saved) {
        PrintLoadError("Trying to load null SavedNode");
        return;
    }
    Node* node = _node.Get();
    if (!node) {
        PrintLoadError("Cannot load data into a null node");
        return;
    }
    if (!_serializedNode) _serializedNode = std::make_shared<SavedNode>();
    // The caller may pass back the very object Save returned, which needs no copying.
    if (_serializedNode.get() != saved) *_serializedNode = *saved;
    // A local copy, because a reveal hook may call Save and refill the shared record with the
    // node's current position before MoveTo uses the saved one.
    const SavedNode record = *_serializedNode;

    node->SetTweenColor(record.RendererColor);
    if (record.Visible)
        node->Reveal(true, true, false);
    else
        node->Hide(false, true);
    // Reveal hooks may have destroyed the node.
    if (!_node) return;
    node->MoveTo(glm::vec3(record.WorldX, record.WorldY, record.WorldZ), false, nullptr);
}

} // namespace QRN::Common
