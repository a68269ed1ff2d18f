// Scene templates: a list of roots, each a tree of objects with components, fields and references
// (ids span the scene). A scene either builds, and every root writes a template that reads back to
// the same tree, or is refused with a message. The roots are built inactive, so that no creation
// hook of a game component runs on fuzzed fields.

#include <memory>

#include "TemplateSupport.h"
#include "platform/world/Runtime.h"
#include "platform/world/Scene.h"

namespace {
std::unique_ptr<Fuzz::TemplateBench> s_bench;
Platform::Scene* s_scene = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    s_bench = std::make_unique<Fuzz::TemplateBench>();
    s_scene = s_bench->Runtime().Scenes().CreateScene("FuzzScene");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto json = Platform::ParseJson(Fuzz::Text(data, size));
    if (!json) return 0;
    Platform::TemplateAsset asset;
    asset.SetPath("fuzz");
    asset.tree = std::move(*json);
    auto objects = asset.tree.find("objects"); // end() for a tree that is no object
    if (objects != asset.tree.end() && objects->is_array())
        for (Platform::Json& root : *objects)
            if (root.is_object()) root["active"] = false;
    std::vector<std::string> errors;
    if (!Platform::Templates::InstantiateScene(asset, *s_scene, &errors))
        Fuzz::Check(!errors.empty(), "a refused scene says why");
    for (Platform::SceneObject* root : s_scene->RootObjects()) {
        s_bench->CheckRoundTrip(*root);
        Platform::DestroyImmediate(root);
    }
    s_bench->Clear();
    return 0;
}
