/*
 * Checks a state machine definition by loading it into a temporary machine and gathering two
 * lists: errors met while loading, and complaints from the actions' own validation. The file
 * variant reads the definition from a resource path and hands it to the same check, with the path
 * as the source name. The validation pass can also be run alone on a machine that is already
 * loaded; it appends to the caller's list without clearing it.
 */
#include "actions/MachineCheck.h"

#include "platform/fsm/FsmTemplate.h"
#include "platform/object/Reflection.h"

namespace QRN::KX::Actions {
namespace {
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
} // namespace

MachineCheckResult CheckMachine(const Platform::Json& definition, const std::string& source,
                                std::function<Platform::SceneObject*(const Platform::Json&)> resolveObject) {
    MachineCheckResult result;
    Platform::FieldContext ctx;
    ctx.errors = &result.errors;
    ctx.where = source;
    ctx.resolveObject = std::move(resolveObject);
    Platform::Fsm fsm;
    // Load reports through ctx into result.errors; validation follows even when errors were added,
    // so one call can fill both lists.
    fsm.Load(definition, ctx);
    CollectValidation(fsm, source, result.validation);
    return result;
}

MachineCheckResult CheckMachineFile(const std::string& resourcePath) {
    auto file = Platform::FsmTemplate::TryLoad(resourcePath);
    if (!file) {
        MachineCheckResult result;
        result.errors.push_back(resourcePath + ": the machine cannot be read");
        return result;
    }
    return CheckMachine(file->definition, resourcePath);
}

void CollectValidation(const Platform::Fsm& fsm, const std::string& source, std::vector<std::string>& out) {
    const std::string machine = source + (fsm.Name().empty() ? "" : " machine " + Quoted(fsm.Name()));
    for (const auto& state : fsm.States()) {
        int index = 0;
        for (const auto& action : state->Actions()) {
            const std::string text = action->Validate();
            if (!text.empty()) {
                out.push_back(machine + " state " + Quoted(state->Name()) + " action " + std::to_string(index) + " (" +
                              action->TypeName() + "): " + text);
            }
            // Counts actions without complaints too, so the number is the position in the state:
            // if only the second action complains, the text says "action 1".
            ++index;
        }
    }
}

} // namespace QRN::KX::Actions
