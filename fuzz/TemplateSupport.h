#pragma once
// Shared by the template targets: every registered type on the bundled runtime, and an inactive
// holder under which fuzzed trees are built, so that no creation hook of a game component runs
// on nonsense fields (the targets check the reader, not the components).

#include "FuzzSupport.h"
#include "app/AppSetup.h"
#include "platform/object/Lifecycle.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Template.h"
#include "platform/system/Json.h"

namespace Fuzz {

class TemplateBench {
public:
    TemplateBench() : _runtime(BundledRuntime()) {
        App::RegisterAllTypes();
        _holder = Platform::SceneObject::Create("FuzzHolder");
        _holder->SetActive(false);
    }

    Platform::Runtime& Runtime() { return *_runtime; }
    Platform::SceneObject& Holder() { return *_holder; }

    // A built tree writes a template that reads back, without an error, to a tree that writes the same.
    void CheckRoundTrip(Platform::SceneObject& root) {
        std::vector<std::string> errors;
        const Platform::Json written = Platform::Templates::Serialize(root, &errors);
        Platform::InstantiateOptions options;
        options.parent = _holder;
        options.appendCloneSuffix = false;
        options.source = "written";
        errors.clear();
        Platform::SceneObject* again = Platform::Templates::Instantiate(written, options, &errors);
        Check(again != nullptr, [&] { return "a written template reads back: " + Platform::DumpJson(written, false); });
        Check(errors.empty(), [&] { return "a written template reads without errors: " + errors.front() + " in " +
                                           Platform::DumpJson(written, false); });
        const Platform::Json rewritten = Platform::Templates::Serialize(*again);
        Check(rewritten == written, [&] {
            return "a written template reads back equal: " + Platform::DumpJson(written, false) + " then " +
                   Platform::DumpJson(rewritten, false);
        });
        Platform::DestroyImmediate(again);
    }

    // Ends an input: what it built is gone, and a frame drops the runtime's entries for it.
    void Clear() {
        for (Platform::SceneObject* child : _holder->Children()) Platform::DestroyImmediate(child);
        _runtime->Step();
    }

private:
    std::unique_ptr<Platform::Runtime> _runtime;
    Platform::SceneObject* _holder = nullptr;
};

} // namespace Fuzz
