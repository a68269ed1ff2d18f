// Object templates: a tree of objects with their components, fields and references either builds,
// and then writes a template that reads back to the same tree, or is refused with a message.

#include <memory>

#include "TemplateSupport.h"

namespace {
std::unique_ptr<Fuzz::TemplateBench> s_bench;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    s_bench = std::make_unique<Fuzz::TemplateBench>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto json = Platform::ParseJson(Fuzz::Text(data, size));
    if (!json) return 0;
    Platform::InstantiateOptions options;
    options.parent = &s_bench->Holder();
    options.appendCloneSuffix = false;
    options.source = "fuzz";
    std::vector<std::string> errors;
    Platform::SceneObject* root = Platform::Templates::Instantiate(*json, options, &errors);
    if (root) s_bench->CheckRoundTrip(*root);
    else Fuzz::Check(!errors.empty(), "a refused template says why");
    s_bench->Clear();
    return 0;
}
