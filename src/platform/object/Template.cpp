/*
 * Builds live object trees from JSON and writes live trees back to JSON. Building has two phases,
 * so that references may point anywhere in the tree: the first creates the objects with their
 * settings and components, noting ids and queuing component fields in a BuildContext; the second,
 * ResolvePending, reads the queued fields once the ids are known. Creation hooks wait for
 * Lifecycle::ActivateTree, called last. A nested template either gets a context of its own or
 * shares the outer one. Clone joins both directions, with a side list for references that leave
 * the tree.
 */
#include "platform/object/Template.h"
#include "platform/system/NearestName.h"

#include <algorithm>
#include <map>

#include "platform/assets/resources/Resources.h"
#include "platform/object/Lifecycle.h"
#include "platform/object/SceneObject.h"
#include "platform/system/JsonRecord.h"
#include "platform/system/Log.h"
#include "platform/world/Runtime.h"
#include "platform/world/Scene.h"

namespace Platform {
namespace {
// Declared ahead because the builder's signatures name them.
struct BuildContext;
struct NodeKeys;
}

// Builds objects from template JSON; the object model lets it set up trees before their hooks run.
class TemplateBuilder {
public:
    static SceneObject* Build(const Json& node, SceneObject* parent, Scene* scene, BuildContext& ctx, const std::string& where);
    // Takes keys already read, so a caller that needed the entry's name for its error path does
    // not make a second pass over the members.
    static SceneObject* Build(const Json& node, const NodeKeys& keys, SceneObject* parent, Scene* scene, BuildContext& ctx,
                              const std::string& where);
    static void BuildComponents(SceneObject& o, const NodeKeys& node, BuildContext& ctx, const std::string& where);
    static void BuildChildren(SceneObject& o, const NodeKeys& node, Scene* scene, BuildContext& ctx, const std::string& where);
};

namespace {

// One component's fields, held back until the objects they may refer to exist. ResolvePending
// skips the entry if the Ref yields null by then.
struct PendingFields {
    Ref<Component> component;
    const Json* fields = nullptr; // in a tree the build keeps alive until they are read
    std::string where;
};

// State of one id scope: entries built with the same context see each other's ids, and one
// ResolvePending call reads their queued fields. A nested template without shared ids gets a fresh
// context, so both files may use the id "door" without a clash.
struct BuildContext {
    std::map<std::string, SceneObject*> ids;
    // Start of "path" references. Build sets it only while it is null.
    SceneObject* root = nullptr;
    std::vector<PendingFields> pending;
    std::vector<std::string>* errors = nullptr;
    std::string source;
    // Objects outside a cloned tree, looked up by the index in an {"external": n} reference; null
    // for plain templates.
    const std::vector<Ref<SceneObject>>* externals = nullptr;
    // Templates entered on the way down, checked by BuildNested to stop endless inclusion.
    int depth = 0;
    // Nested templates whose trees pending fields point into.
    std::vector<std::shared_ptr<TemplateAsset>> held;

    void Error(const std::string& message) const {
        if (errors) errors->push_back(source + ": " + message);
    }
};

// False covers both a missing member, which is normal and silent, and a malformed one, which is
// reported. The numbers go into a local first, so [1, 2, "x"] leaves `out` untouched rather than
// half written.
bool ReadVec3(const Json* member, const char* key, glm::vec3& out, BuildContext& ctx, const std::string& where) {
    if (!member) return false;
    const Json& v = *member;
    glm::vec3 read;
    if (!v.is_array() || v.size() != 3 || !ReadJsonNumber(v[0], read.x) || !ReadJsonNumber(v[1], read.y) ||
        !ReadJsonNumber(v[2], read.z)) {
        ctx.Error(where + ": \"" + key + "\" must be [x, y, z] (numbers in the float range)");
        return false;
    }
    out = read;
    return true;
}

// A member of the wrong type counts as missing: a name of 5 gives the fallback, with no message.
std::string StringOr(const Json& node, const char* key, const std::string& fallback) {
    auto it = node.find(key);
    return (it != node.end() && it->is_string()) ? it->get<std::string>() : fallback;
}

// The members of one object entry that the build reads, found in one pass over it rather than
// by a search of the entry for each (names are unique in a tree; the first one counts).
struct NodeKeys {
    const Json* name = nullptr;
    const Json* tag = nullptr;
    const Json* layer = nullptr;
    const Json* active = nullptr;
    const Json* position = nullptr;
    const Json* rotation = nullptr;
    const Json* rotationQuat = nullptr;
    const Json* scale = nullptr;
    const Json* id = nullptr;
    const Json* components = nullptr;
    const Json* children = nullptr;
    const Json* templatePath = nullptr;
    const Json* sharedIds = nullptr;

    // Keeps pointers into `node`, so the JSON must outlive this object. A node that is not an
    // object leaves them null, and Build reports it; unknown keys are passed over without an
    // error.
    explicit NodeKeys(const Json& node) {
        if (!node.is_object()) return;
        for (const auto& [key, value] : node.items()) {
            if (const Json** slot = Slot(key); slot && !*slot) *slot = &value;
        }
    }

    std::string NameOr(const char* fallback) const {
        return name && name->is_string() ? name->get<std::string>() : std::string(fallback);
    }

private:
    // Switches on the length first, so a key is compared only with names of that length: "scale"
    // has 5 characters and is tried against "layer" and "scale" alone. A new key must go under the
    // case for its own length, or it is never found.
    const Json** Slot(const std::string& key) {
        switch (key.size()) {
        case 2: return key == "id" ? &id : nullptr;
        case 3: return key == "tag" ? &tag : nullptr;
        case 4: return key == "name" ? &name : nullptr;
        case 5: return key == "layer" ? &layer : key == "scale" ? &scale : nullptr;
        case 6: return key == "active" ? &active : nullptr;
        case 8:
            return key == "position" ? &position : key == "rotation" ? &rotation : key == "children" ? &children
                   : key == "template" ? &templatePath : nullptr;
        case 9: return key == "sharedIds" ? &sharedIds : nullptr;
        case 10: return key == "components" ? &components : nullptr;
        case 12: return key == "rotationQuat" ? &rotationQuat : nullptr;
        default: return nullptr;
        }
    }
};

// Needed by BuildNested, which comes before the definition.
void ApplyNodeSettings(SceneObject& o, const NodeKeys& node, BuildContext& ctx, const std::string& where);


// The second phase. Call it once the whole tree is built, since an id looked up sooner could
// belong to an entry not yet reached, and while the JSON trees that the queue points into are
// still alive.
void ResolvePending(BuildContext& ctx) {
    FieldContext fctx;
    fctx.errors = ctx.errors;
    fctx.resolveObject = [&ctx](const Json& ref) -> SceneObject* {
        // The first form present with a usable type decides: a string "ref" with an unknown id
        // gives null and does not go on to "path".
        if (ref.is_object()) {
            if (auto it = ref.find("ref"); it != ref.end() && it->is_string()) {
                auto found = ctx.ids.find(it->get<std::string>());
                return found == ctx.ids.end() ? nullptr : found->second;
            }
            if (auto it = ref.find("path"); it != ref.end() && it->is_string()) {
                const std::string p = it->get<std::string>();
                return p.empty() ? ctx.root : (ctx.root ? ctx.root->FindChild(p) : nullptr);
            }
            if (auto it = ref.find("external"); it != ref.end() && ctx.externals) {
                size_t index = 0;
                // With two externals, indexes 0 and 1 resolve and 2 falls through to null.
                if (ReadJsonNumber(*it, index) && index < ctx.externals->size()) return (*ctx.externals)[index].Get();
            }
            return nullptr;
        }
        // A bare string is looked up as an id, just like the {"ref": ...} form.
        if (ref.is_string()) {
            auto found = ctx.ids.find(ref.get<std::string>());
            return found == ctx.ids.end() ? nullptr : found->second;
        }
        return nullptr;
    };
    for (auto& p : ctx.pending) {
        Component* c = p.component.Get();
        if (!c) continue;
        fctx.where.assign(ctx.source).append(": ").append(p.where);
        TypeRegistry::Instance().ReadFields(*c, *p.fields, fctx);
    }
    ctx.pending.clear();
}

// Places another template at this node and returns its root, or null after a failure has been
// reported. The node's settings come after the template's own, so a template root named "Door"
// placed by a node named "Gate" ends up as "Gate"; members the node lacks keep the template's
// values.
SceneObject* BuildNested(const NodeKeys& node, SceneObject* parent, Scene* scene, BuildContext& outer, const std::string& where) {
    const std::string path = node.templatePath->get<std::string>();
    Resources* res = Resources::Current();
    auto asset = res ? res->Load<TemplateAsset>(path) : nullptr;
    if (!asset) {
        outer.Error(where + ": template not found: " + path);
        return nullptr;
    }
    // The top template runs at depth 0 and each nesting adds one, so a chain of 17 nested
    // templates builds and the 18th is refused. Without the limit, a template that includes itself
    // would recurse until the stack ran out.
    if (outer.depth > 16) {
        outer.Error(where + ": templates nested too deep (a template that includes itself?)");
        return nullptr;
    }
    const std::string rootName = StringOr(asset->tree, "name", "root");
    SceneObject* o = nullptr;
    const Json* shared = node.sharedIds;
    if (shared && shared->is_boolean() && shared->get<bool>()) {
        // A part of the outer file kept in a file of its own: its ids and references are the
        // outer's, so it reaches objects outside it and they reach it, as if written in place.
        const std::string outerSource = outer.source;
        // Messages name the nested file while it is being built. Source and depth are put back
        // afterwards because the outer build goes on with the same context.
        outer.source = path;
        ++outer.depth;
        o = TemplateBuilder::Build(asset->tree, parent, scene, outer, rootName);
        --outer.depth;
        outer.source = outerSource;
        // The outer queue may now point into this asset's tree and is read only after this
        // function has returned, when the local `asset` is gone.
        outer.held.push_back(asset);
    } else {
        BuildContext inner;
        inner.errors = outer.errors;
        inner.source = path;
        inner.depth = outer.depth + 1;
        o = TemplateBuilder::Build(asset->tree, parent, scene, inner, rootName);
        // Resolved here because `inner` and its ids end with this block, while `asset` still holds
        // the JSON.
        if (o) ResolvePending(inner);
    }
    if (!o) return nullptr;
    // This node's own settings override the template's root; its components and children are added.
    ApplyNodeSettings(*o, node, outer, where);
    // Built with the outer context, so a reference in these additions is looked up among the outer
    // file's ids.
    TemplateBuilder::BuildComponents(*o, node, outer, where);
    TemplateBuilder::BuildChildren(*o, node, scene, outer, where);
    return o;
}

// Applies the members that are present and leaves the rest alone, which lets it run twice on one
// object: for a template's root entry, then for the node that placed it. A malformed member is
// skipped and the others still apply.
void ApplyNodeSettings(SceneObject& o, const NodeKeys& node, BuildContext& ctx, const std::string& where) {
    if (const Json* it = node.name) {
        if (it->is_string()) {
            o.SetName(it->get<std::string>());
        } else {
            ctx.Error(where + ": \"name\" must be a string");
        }
    }
    if (node.tag) o.SetTag(node.tag->is_string() ? node.tag->get<std::string>() : o.Tag());
    if (const Json* it = node.layer) {
        int layer = 0;
        if (it->is_number_integer() && ReadJsonNumber(*it, layer)) {
            o.SetLayer(layer);
        } else {
            ctx.Error(where + ": \"layer\" must be a 32-bit integer");
        }
    }
    if (const Json* it = node.active) {
        if (it->is_boolean()) {
            o.SetActive(it->get<bool>()); // no hooks: the object is still being built
        } else {
            ctx.Error(where + ": \"active\" must be a bool");
        }
    }
    glm::vec3 v;
    if (ReadVec3(node.position, "position", v, ctx, where)) o.GetTransform().SetLocalPosition(v);
    if (ReadVec3(node.rotation, "rotation", v, ctx, where)) o.GetTransform().SetLocalEulerAngles(v);
    // Comes after "rotation", so it wins when both are given. The JSON order is x, y, z, w, while
    // the glm::quat constructor takes w first: [0, 0, 0.7071, 0.7071] becomes quat(0.7071, 0, 0,
    // 0.7071), a quarter turn about z.
    if (const Json* it = node.rotationQuat) {
        const Json& q = *it;
        float x = 0, y = 0, z = 0, w = 1;
        if (q.is_array() && q.size() == 4 && ReadJsonNumber(q[0], x) && ReadJsonNumber(q[1], y) && ReadJsonNumber(q[2], z) &&
            ReadJsonNumber(q[3], w)) {
            o.GetTransform().SetLocalRotation(glm::quat(w, x, y, z));
        } else {
            ctx.Error(where + ": \"rotationQuat\" must be [x, y, z, w]");
        }
    }
    if (ReadVec3(node.scale, "scale", v, ctx, where)) o.GetTransform().SetLocalScale(v);
    if (node.id) {
        std::string id = node.id->is_string() ? node.id->get<std::string>() : std::string();
        if (!id.empty()) {
            // A duplicate is reported but not refused: the later object takes the id over, and
            // references resolve to that one. An empty or non-string id is not recorded.
            if (ctx.ids.count(id)) ctx.Error(where + ": duplicate id \"" + id + "\"");
            ctx.ids[id] = &o;
        }
    }
}

} // namespace

SceneObject* TemplateBuilder::Build(const Json& node, SceneObject* parent, Scene* scene, BuildContext& ctx, const std::string& where) {
    return Build(node, NodeKeys(node), parent, scene, ctx, where);
}

// Creates one object and, through BuildChildren, what lies below it. Null means that this entry
// gave no object and that the reason was reported. An entry with a string "template" goes to
// BuildNested, which adds the entry's own components and children itself, hence the early return.
SceneObject* TemplateBuilder::Build(const Json& entry, const NodeKeys& node, SceneObject* parent, Scene* scene, BuildContext& ctx,
                                    const std::string& where) {
    if (!entry.is_object()) {
        ctx.Error(where + ": an object entry must be a JSON object");
        return nullptr;
    }
    if (node.templatePath && node.templatePath->is_string()) {
        SceneObject* nested = BuildNested(node, parent, scene, ctx, where);
        if (nested && !ctx.root) ctx.root = nested;
        return nested;
    }
    auto owned = std::make_unique<SceneObject>(node.NameOr("GameObject"));
    // Stays valid after the moves below: the parent's child list or the scene's root list takes
    // ownership, and the object keeps its address.
    SceneObject* o = owned.get();
    SceneObject::HierarchyChanged();
    o->_inBatch = true;
    // With a parent, the parent's scene is used and the `scene` argument is not stored in the
    // object.
    if (parent) {
        o->_parent = parent;
        o->_scene = parent->_scene;
        parent->_children.push_back(std::move(owned));
    } else {
        o->_scene = scene;
        scene->_roots.push_back(std::move(owned));
    }
    if (!ctx.root) ctx.root = o;
    ApplyNodeSettings(*o, node, ctx, where);

    BuildComponents(*o, node, ctx, where);
    BuildChildren(*o, node, scene, ctx, where);
    return o;
}

// Attaches components in list order but only queues their "fields", since a field may refer to an
// object that comes later in the tree. An entry without a usable type is reported and skipped, and
// the rest go on.
void TemplateBuilder::BuildComponents(SceneObject& o, const NodeKeys& node, BuildContext& ctx, const std::string& where) {
    const Json* it = node.components;
    if (!it) return;
    if (!it->is_array()) {
        ctx.Error(where + ": \"components\" must be a list");
        return;
    }
    // Counts rejected entries too, so the number in a message is the position in the JSON list,
    // from 0.
    int index = 0;
    for (const Json& entry : *it) {
        std::string at = where + " component " + std::to_string(index++);
        // Its members in one pass, as for objects.
        const Json *typeName = nullptr, *enabled = nullptr, *fields = nullptr;
        if (entry.is_object()) {
            for (const auto& [key, value] : entry.items()) {
                const Json** slot = key == "type" ? &typeName : key == "enabled" ? &enabled : key == "fields" ? &fields : nullptr;
                if (slot && !*slot) *slot = &value;
            }
        }
        if (!typeName || !typeName->is_string()) {
            ctx.Error(at + ": a component needs a \"type\"");
            continue;
        }
        const std::string type = typeName->get<std::string>();
        const TypeInfo* info = TypeRegistry::Instance().Find(type);
        std::unique_ptr<Component> component = info ? info->CreateAs<Component>() : nullptr;
        if (!component) {
            ctx.Error(at + ": unknown component type \"" + type + "\"" + DidYouMean(type, TypeRegistry::Instance().Names()));
            continue;
        }
        Component* c = o.AddComponentInstance(std::move(component));
        if (enabled && enabled->is_boolean()) c->SetEnabled(enabled->get<bool>());
        if (const Json* f = fields) {
            if (f->is_object()) {
                // Queues a pointer to the JSON, not a copy, so the tree must stay alive and
                // unchanged until ResolvePending. The stored place reads like "Door component 0
                // (Light)".
                ctx.pending.push_back({Ref<Component>(c), f, at.append(" (").append(type).append(")")});
            } else {
                ctx.Error(at + ": \"fields\" must be an object");
            }
        }
    }
}

// The path passed down grows by one name a level, as in "Door/Handle", and serves messages. The
// result for a child is ignored, so one that fails is left out and its siblings are still built.
void TemplateBuilder::BuildChildren(SceneObject& o, const NodeKeys& node, Scene* scene, BuildContext& ctx, const std::string& where) {
    const Json* it = node.children;
    if (!it) return;
    if (!it->is_array()) {
        ctx.Error(where + ": \"children\" must be a list");
        return;
    }
    for (const Json& child : *it) {
        const NodeKeys keys(child);
        Build(child, keys, &o, scene, ctx, where + "/" + keys.NameOr("GameObject"));
    }
}

namespace {

// A parent decides even if a scene is given too, because a child lives in its parent's scene. With
// no parent, scene or active scene, a new one is created, so a root has somewhere to go.
Scene* TargetScene(const InstantiateOptions& options) {
    if (options.parent) return options.parent->OwnerScene();
    if (options.scene) return options.scene;
    Runtime& rt = Runtime::Get();
    Scene* s = rt.Scenes().ActiveScene();
    return s ? s : rt.Scenes().CreateScene("Untitled");
}

void ReportErrors(const std::vector<std::string>& errors) {
    for (auto& e : errors) Log::Error(e);
}

// Common path of Instantiate and Clone. The order counts: fields are resolved first, then the
// overrides are set, then the hooks run and find a finished object. `externals` is only borrowed
// and must last through the call. Without an `errors` list the messages go to the log.
SceneObject* InstantiateWith(const Json& tree, const InstantiateOptions& options, std::vector<std::string>* errors,
                             const std::vector<Ref<SceneObject>>* externals) {
    std::vector<std::string> local;
    BuildContext ctx;
    ctx.errors = errors ? errors : &local;
    ctx.source = options.source.empty() ? std::string("template") : options.source;
    ctx.externals = externals;
    Scene* scene = TargetScene(options);
    SceneObject* root = TemplateBuilder::Build(tree, options.parent, scene, ctx, StringOr(tree, "name", "root"));
    if (!root) {
        if (!errors) ReportErrors(local);
        return nullptr;
    }
    ResolvePending(ctx);
    // World values, so they are set now that the root has its parent, through which they are
    // converted to local ones.
    if (options.position) root->GetTransform().SetPosition(*options.position);
    if (options.rotation) root->GetTransform().SetRotation(*options.rotation);
    if (options.localScale) root->GetTransform().SetLocalScale(*options.localScale);
    if (options.layer) root->SetLayer(*options.layer);
    if (!options.name.empty()) root->SetName(options.name);
    else if (options.appendCloneSuffix) root->SetName(root->Name() + Templates::kCloneSuffix);
    if (!errors) ReportErrors(local);
    // A creation hook may destroy the copy at once.
    const auto exists = root->Link();
    Lifecycle::ActivateTree(*root);
    // The link was taken before activation, so it can be asked here without touching `root`, which
    // a hook may have destroyed.
    return exists->Exists() ? root : nullptr;
}

} // namespace

// Works on a copy of the options, to fill in the asset's path as the source of messages.
SceneObject* Templates::Instantiate(const TemplateAsset& asset, const InstantiateOptions& options) {
    InstantiateOptions o = options;
    if (o.source.empty()) o.source = asset.Path();
    return InstantiateWith(asset.tree, o, nullptr, nullptr);
}

SceneObject* Templates::Instantiate(const Json& tree, const InstantiateOptions& options, std::vector<std::string>* errors) {
    return InstantiateWith(tree, options, errors, nullptr);
}

namespace {

// Writes one object and its children in the shape that Build reads. `ids` must hold every object
// visited, as `at` throws for a missing key. Rotation is written as the stored quaternion, since
// going through Euler angles could change its last bits.
Json SerializeNode(SceneObject& o, const std::map<const SceneObject*, std::string>& ids, FieldContext& fctx,
                   std::vector<std::string>* errors) {
    Json node = Json::object();
    node["name"] = o.Name();
    node["id"] = ids.at(&o);
    node["active"] = o.ActiveSelf();
    node["tag"] = o.Tag();
    node["layer"] = o.Layer();
    const Transform& t = o.GetTransform();
    glm::vec3 p = t.LocalPosition(), s = t.LocalScale();
    glm::quat q = t.LocalRotation();
    node["position"] = Json::array({p.x, p.y, p.z});
    node["rotationQuat"] = Json::array({q.x, q.y, q.z, q.w});
    node["scale"] = Json::array({s.x, s.y, s.z});
    Json components = Json::array();
    for (auto& c : o.Components()) {
        if (!c->IsAlive()) continue;
        const Component& component = *c;
        // typeid on the reference gives the component's actual class rather than Component, so the
        // entry found is that of the derived type.
        const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(typeid(component)));
        if (!info) {
            if (errors) errors->push_back(o.FullPath() + ": component type " + c->TypeName() + " is not registered; not copied");
            continue;
        }
        // One context serves the whole walk, so the place named in messages must be set anew for
        // each component.
        fctx.where = o.FullPath() + " (" + info->name + ")";
        Json entry = Json::object();
        entry["type"] = info->name;
        entry["enabled"] = c->Enabled();
        entry["fields"] = TypeRegistry::Instance().WriteFields(*c, fctx);
        components.push_back(std::move(entry));
    }
    node["components"] = std::move(components);
    Json children = Json::array();
    for (SceneObject* child : o.Children()) children.push_back(SerializeNode(*child, ids, fctx, errors));
    node["children"] = std::move(children);
    return node;
}

// Numbers the whole tree before writing any of it, so a field can name an object that is written
// later. The first object visited gets "#0", the next "#1".
Json SerializeWithExternals(SceneObject& root, std::vector<std::string>* errors, std::vector<Ref<SceneObject>>* externals) {
    std::map<const SceneObject*, std::string> ids;
    int next = 0;
    root.Walk([&](SceneObject& o) {
        if (o.IsAlive()) ids[&o] = "#" + std::to_string(next++);
    });
    FieldContext fctx;
    fctx.errors = errors;
    fctx.nameObject = [&](const SceneObject* o) -> Json {
        auto it = ids.find(o);
        if (it != ids.end()) return Json{{"ref", it->second}};
        // Without a list, as in Serialize, a reference out of the tree is written as null. With
        // one, the object is appended and its index written: the first gives {"external": 0}. An
        // object referred to twice is listed twice.
        if (!externals) return nullptr;
        externals->push_back(Ref<SceneObject>(const_cast<SceneObject*>(o)));
        return Json{{"external", static_cast<int>(externals->size() - 1)}};
    };
    return SerializeNode(root, ids, fctx, errors);
}

} // namespace

Json Templates::Serialize(SceneObject& root, std::vector<std::string>* errors) {
    return SerializeWithExternals(root, errors, nullptr);
}

// Copies by writing the original as JSON and building it again. References that leave the tree
// have no id there, so they travel as indexes into `externals`, which both halves use. Problems of
// both halves are logged together at the end.
SceneObject* Templates::Clone(SceneObject& original, const InstantiateOptions& options) {
    if (!original.IsAlive()) {
        Log::Error("Cannot clone a destroyed object");
        return nullptr;
    }
    std::vector<std::string> errors;
    std::vector<Ref<SceneObject>> externals;
    Json tree = SerializeWithExternals(original, &errors, &externals);
    InstantiateOptions o = options;
    if (o.source.empty()) o.source = original.FullPath();
    // The tree holds local placement, which would act as world placement for a copy without a
    // parent. An original at local (1, 0, 0), under an unscaled and unrotated parent at (10, 0,
    // 0), gives a copy at (11, 0, 0). If a parent is given, the local values stand.
    if (!o.parent) {
        if (!o.position) o.position = original.GetTransform().Position();
        if (!o.rotation) o.rotation = original.GetTransform().Rotation();
        if (!o.scene) o.scene = nullptr;
    }
    SceneObject* copy = InstantiateWith(tree, o, &errors, &externals);
    ReportErrors(errors);
    return copy;
}

// Uses one context for the whole list, so a field in the first root may name an object in the
// last. False means only that the list is missing; entries that fail are reported and left out,
// and the result is still true.
bool Templates::InstantiateScene(const TemplateAsset& asset, Scene& scene, std::vector<std::string>* errors) {
    std::vector<std::string> local;
    BuildContext ctx;
    ctx.errors = errors ? errors : &local;
    ctx.source = asset.Path();
    const Json& tree = asset.tree;
    auto it = tree.find("objects");
    if (it == tree.end() || !it->is_array()) {
        ctx.Error("a scene template needs an \"objects\" list");
        if (!errors) ReportErrors(local);
        return false;
    }
    // Refs rather than pointers, because a hook run for one root may destroy another; each is
    // looked up again just before its activation.
    std::vector<Ref<SceneObject>> roots;
    for (const Json& node : *it) {
        ctx.root = nullptr;
        SceneObject* r = TemplateBuilder::Build(node, nullptr, &scene, ctx, StringOr(node, "name", "GameObject"));
        if (r) roots.emplace_back(r);
    }
    // Paths in a scene are relative to the first root; ids span the whole scene.
    ctx.root = roots.empty() ? nullptr : roots.front().Get();
    ResolvePending(ctx);
    if (!errors) ReportErrors(local);
    // Every object of the scene exists before the first creation hook runs.
    for (auto& r : roots)
        if (SceneObject* o = r.Get()) Lifecycle::ActivateTree(*o);
    return true;
}

} // namespace Platform
