// State machines: a definition either loads, and what the machine writes loads again and writes
// the same, or is refused with a message.

#include <memory>

#include "FuzzSupport.h"
#include "app/AppSetup.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/object/SceneObject.h"
#include "platform/system/Json.h"
#include "platform/world/Runtime.h"

namespace {

std::unique_ptr<Platform::Runtime> s_runtime;
int s_errors = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    s_runtime = Fuzz::BundledRuntime();
    App::RegisterAllTypes();
    Fuzz::CountErrors(s_errors);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto json = Platform::ParseJson(Fuzz::Text(data, size));
    if (!json) return 0;
    Platform::SceneObject* holder = Platform::SceneObject::Create("Fuzz");
    auto* first = holder->AddComponent<Platform::StateMachineComponent>();
    s_errors = 0;
    const bool loaded = first->SetDefinition(*json, "fuzz");
    if (!loaded) Fuzz::Check(s_errors > 0, "a refused machine says why");
    if (loaded && first->Machine()) {
        Platform::FieldContext ctx;
        const Platform::Json written = first->Machine()->ToJson(ctx);
        auto* second = holder->AddComponent<Platform::StateMachineComponent>();
        Fuzz::Check(second->SetDefinition(written, "written"),
                    [&] { return "a written machine loads: " + Platform::DumpJson(written, false); });
        const Platform::Json rewritten = second->Machine()->ToJson(ctx);
        Fuzz::Check(rewritten == written, [&] {
            return "a written machine loads back equal: " + Platform::DumpJson(written, false) + " then " +
                   Platform::DumpJson(rewritten, false);
        });
    }
    Platform::DestroyImmediate(holder);
    // A frame drops the runtime's entries for the components just destroyed; without it they pile
    // up over the run and every input looks like a leak to the fuzzer.
    s_runtime->Step();
    return 0;
}
