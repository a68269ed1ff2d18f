#pragma once
// Object templates: JSON trees of objects with their components and configured fields.
//
//   { "name": "Door", "id": "door", "active": true, "tag": "Untagged", "layer": 8,
//     "position": [0,0,0], "rotation": [0,0,90], "scale": [1,1,1],
//     "components": [ { "type": "QRN.KX.KX_NodeBase", "enabled": true, "fields": { ... } } ],
//     "children": [ ... ],
//     "template": "Prefabs/Other" }   // optional: place that template here, with this node's
//                                     // settings over its root and its components and children added
//     (with "sharedIds": true the placed template is a part of this file kept apart: it shares this
//     file's ids, and its paths are this file's, so references cross between them both ways)
//
// References in fields: {"ref": "<id>"} or {"path": "Child/Grandchild"} (relative to the root; "" is
// the root), with "component": "<full type name>" to pick a component ("index": n for the n-th of
// that type on the object, from 0). Instantiating creates every object and component, sets the
// fields, then runs the creation hooks.

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/assets/resources/Asset.h"
#include "platform/object/Reflection.h"

namespace Platform {

class SceneObject;
class Scene;

struct InstantiateOptions {
    SceneObject* parent = nullptr;
    Scene* scene = nullptr;                 // where a root goes (default: the active scene)
    std::optional<glm::vec3> position;      // world placement of the copy
    std::optional<glm::quat> rotation;
    std::optional<glm::vec3> localScale;    // set after the placement, before any creation hook
    std::optional<int> layer;               // the copy's root layer, before any creation hook
    bool appendCloneSuffix = true;          // "Name(Clone)"
    // The copy's name, given before any creation hook runs (so a path taken at creation is the
    // copy's final path); wins over the clone suffix. Empty: the template's name (and suffix).
    std::string name;
    std::string source;                     // file or template name for error messages
};

class Templates {
public:
    static constexpr const char* kCloneSuffix = "(Clone)";

    static SceneObject* Instantiate(const TemplateAsset& asset, const InstantiateOptions& options = {});
    static SceneObject* Instantiate(const Json& tree, const InstantiateOptions& options, std::vector<std::string>* errors = nullptr);
    // Copies a live object and its tree; references inside the tree point to the copies.
    static SceneObject* Clone(SceneObject& original, const InstantiateOptions& options = {});
    // Writes a live tree in template form (components that are not registered are left out).
    static Json Serialize(SceneObject& root, std::vector<std::string>* errors = nullptr);
    // Builds every root of a scene template ({"objects": [...]}) into `scene`.
    static bool InstantiateScene(const TemplateAsset& asset, Scene& scene, std::vector<std::string>* errors = nullptr);
};

} // namespace Platform
