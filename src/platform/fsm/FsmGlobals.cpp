/*
 * Keeps the declared globals twice: the live set that machines read and write, and a snapshot of
 * their start values. Load fetches the resource and passes its list to Declare, which empties and
 * refills the live set and then copies it into the snapshot. Resetting copies values from the
 * snapshot into the live variables, and Check compares a machine's list with the live set, so the
 * declaration has to come before machines that list globals.
 */
#include "platform/fsm/FsmGlobals.h"

#include "platform/assets/resources/Resources.h"
#include "platform/system/Log.h"

namespace Platform {
namespace {
struct Declaration {
    bool declared = false;
    FsmVariables startValues;
};

Declaration& State() {
    static Declaration state;
    return state;
}
} // namespace

// A resource that cannot be read or has no "globals" key returns before Declare, so an earlier
// declaration stays in force.
bool FsmGlobals::Load(Resources& resources, const std::string& path) {
    std::string error;
    auto json = resources.ReadJsonObject(path, "the global variables declaration", error);
    if (!json) {
        Log::Error(error);
        return false;
    }
    FieldContext ctx;
    ctx.where = path;
    if (!json->contains("globals")) {
        ctx.Error("no \"globals\" list");
        return false;
    }
    return Declare((*json)["globals"], ctx);
}

bool FsmGlobals::Declare(const Json& list, FieldContext& ctx) {
    FsmVariables& globals = FsmVariables::Globals();
    globals.Clear();
    const bool ok = globals.Read(list, ctx);
    Declaration& state = State();
    // Taken even when some entries were refused, so that those accepted still have a start value
    // to return to.
    state.startValues.CopyFrom(globals);
    state.declared = true;
    return ok;
}

bool FsmGlobals::IsDeclared() { return State().declared; }

void FsmGlobals::Clear() {
    FsmVariables::Globals().Clear();
    State().startValues.Clear();
    State().declared = false;
}

const FsmVariables& FsmGlobals::StartValues() { return State().startValues; }

const FsmVariable* FsmGlobals::StartValue(const std::string& name) { return State().startValues.Find(name); }

void FsmGlobals::ResetToStartValues() {
    for (auto& start : State().startValues.All())
        if (FsmVariable* live = FsmVariables::Globals().Find(start->Name())) live->CopyFrom(*start);
}

bool FsmGlobals::Check(const Json& list, FieldContext& ctx) {
    if (list.is_null()) return true;
    if (!list.is_array()) return ctx.Error("globals must be a list"), false;
    bool ok = true;
    for (auto& entry : list) {
        // A malformed entry is skipped, not fatal, so the entries after it are checked too.
        auto decl = FsmVariables::ReadEntryKind(entry, ctx);
        if (!decl) {
            ok = false;
            continue;
        }
        WhereScope w(ctx, ctx.where + " variable \"" + decl->name + "\"");
        const FsmVariable* declared = FsmVariables::Globals().Find(decl->name);
        if (!declared) {
            ctx.Error("not a declared global variable");
            ok = false;
        } else if (!decl->Matches(*declared)) {
            const auto* array = dynamic_cast<const FsmVarArray*>(declared);
            ctx.Error(std::string("declared as ") + FsmVarKindName(declared->Kind()) +
                      (array ? std::string(" of ") + FsmVarKindName(array->ElementKind()) : std::string()));
            ok = false;
        }
    }
    return ok;
}

} // namespace Platform
