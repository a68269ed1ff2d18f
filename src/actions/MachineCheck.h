#pragma once
// The load-time check of a machine's content, the one the app's content check runs over every
// machine: loading reports each unknown action type, unknown field, field of the wrong kind and
// enum value outside its members, named by source, machine, state and action; the actions'
// validation texts (what an editor shows beside an action) are collected apart.

#include <functional>
#include <string>
#include <vector>

#include "platform/fsm/Fsm.h"
#include "platform/system/Json.h"

namespace QRN::KX::Actions {

struct MachineCheckResult {
    // Load errors, each "<source> machine "<name>": state "<state>" action <n> (<type>)...: <fault>".
    std::vector<std::string> errors;
    // Validation texts, each "<source> machine "<name>": state "<state>" action <n> (<type>): <text>".
    std::vector<std::string> validation;
    bool Ok() const { return errors.empty(); }
};

// Loads the definition into a machine of its own (nothing runs) and reports. Scene references
// resolve through resolveObject when given (a machine inside a template), else they are errors.
MachineCheckResult CheckMachine(const Platform::Json& definition, const std::string& source,
                                std::function<Platform::SceneObject*(const Platform::Json&)> resolveObject = {});

// A machine template file by resource path without extension ("Fsm/Mission01"); an unreadable
// file is one error.
MachineCheckResult CheckMachineFile(const std::string& resourcePath);

// Appends the validation text of every action of a loaded machine that has one.
void CollectValidation(const Platform::Fsm& fsm, const std::string& source, std::vector<std::string>& out);

} // namespace QRN::KX::Actions
