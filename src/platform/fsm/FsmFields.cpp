// The readers and writers of the action field kinds: variable references, events, owners and
// event targets.

#include "platform/fsm/FsmFields.h"
#include "platform/system/NearestName.h"

#include "platform/fsm/Fsm.h"
#include "platform/system/JsonRecord.h"

namespace Platform {
namespace {
// The machine whose content this thread is reading, null outside a load scope. Being per thread, a
// load on one thread does not redirect the look-ups of another.
thread_local Fsm* t_loading = nullptr;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Supplies the candidates for the "did you mean" part of the unknown-variable errors.
std::vector<std::string> NamesOf(const FsmVariables& variables) {
    std::vector<std::string> names;
    for (const auto& v : variables.All()) names.push_back(v->Name());
    return names;
}
} // namespace

// Remembers the machine that was current, so scopes can nest: a load of B inside a load of A puts
// A back when it ends. This relies on scopes ending in reverse order, as local objects do.
FsmLoadScope::FsmLoadScope(Fsm* fsm) : _previous(t_loading) { t_loading = fsm; }
FsmLoadScope::~FsmLoadScope() { t_loading = _previous; }
Fsm* FsmLoadScope::Current() { return t_loading; }

// The entry must be an object with "var" or "global"; "global" wins when both are there. isGlobal
// is set before any check, so it is meaningful even when the answer is null, and a null answer has
// its error reported already.
std::shared_ptr<FsmVariable> ResolveFsmVariableRef(const Json& j, FsmVarKind kind, bool& isGlobal, FieldContext& ctx) {
    isGlobal = j.contains("global");
    const Json& nameJson = isGlobal ? j["global"] : j["var"];
    if (!nameJson.is_string() || nameJson.get<std::string>().empty()) {
        ctx.Error("a variable reference needs a name: " + j.dump());
        return nullptr;
    }
    const std::string name = nameJson.get<std::string>();
    std::shared_ptr<FsmVariable> var;
    if (isGlobal) {
        var = FsmVariables::Globals().FindShared(name);
        if (!var) return ctx.Error("unknown global variable " + Quoted(name) + DidYouMean(name, NamesOf(FsmVariables::Globals()))), nullptr;
    } else {
        Fsm* fsm = FsmLoadScope::Current();
        if (!fsm) return ctx.Error("machine variable " + Quoted(name) + " named outside a machine"), nullptr;
        var = fsm->Variables().FindShared(name);
        if (!var) return ctx.Error("unknown variable " + Quoted(name) + DidYouMean(name, NamesOf(fsm->Variables()))), nullptr;
    }
    // Kinds must match exactly, without conversion: a float field that names an int variable is
    // refused. The field codec casts the result to its own variable type and relies on this.
    if (var->Kind() != kind) {
        ctx.Error("wrong kind: variable " + Quoted(name) + " is " + FsmVarKindName(var->Kind()) + ", the field needs " +
                  FsmVarKindName(kind));
        return nullptr;
    }
    return var;
}

// Null and the empty string are valid and mean "no event"; another non-string value is an error
// and leaves v as it was.
bool FieldCodec<FsmEvent*>::Read(const Json& j, FsmEvent*& v, FieldContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v = nullptr;
        return true;
    }
    if (!j.is_string()) return ctx.Error("expected an event name"), false;
    // An unknown name is no error: it is registered for the whole run. Inside a load scope the
    // machine being read learns the event too; outside one only the registry does.
    v = FsmEvent::GetOrAdd(j.get<std::string>());
    if (Fsm* fsm = FsmLoadScope::Current()) fsm->AddEvent(v);
    return true;
}

// Null or "owner" picks the owner, and the object field is emptied so that a reused value keeps no
// earlier reference.
bool FieldCodec<FsmOwnerDefault>::Read(const Json& j, FsmOwnerDefault& v, FieldContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>() == "owner")) {
        v.useOwner = true;
        v.gameObject.SetNone();
        return true;
    }
    // Set before the object is read, so a reference that fails to read does not make Resolve fall
    // back to the owner.
    v.useOwner = false;
    if (j.is_string() && j.get<std::string>() == "none") {
        v.gameObject.SetNone();
        return true;
    }
    return FieldCodec<FsmObject>::Read(j, v.gameObject, ctx);
}

Json FieldCodec<FsmOwnerDefault>::Write(const FsmOwnerDefault& v, FieldContext& ctx) {
    if (v.useOwner) return "owner";
    // A given object that holds none (a reference that did not resolve) must not read back as the
    // owner, which null means here.
    Json object = FieldCodec<FsmObject>::Write(v.gameObject, ctx);
    return object.is_null() ? Json("none") : object;
}

namespace {
// Shared by Read and Write, so a written name reads back as the same kind. Read also takes the
// enum's number: 2 gives Object, just as "object" does.
constexpr std::pair<FsmEventTarget::Target, const char*> kTargets[] = {
    {FsmEventTarget::Target::Self, "self"},       {FsmEventTarget::Target::Machine, "machine"},
    {FsmEventTarget::Target::Object, "object"},   {FsmEventTarget::Target::Host, "host"},
    {FsmEventTarget::Target::Broadcast, "broadcast"},
};
} // namespace

// Starts from a default target, so keys that are absent do not keep values from an earlier read.
// Null stays unset and sends nothing, while an empty object {} is a set target that goes to Self.
bool FieldCodec<FsmEventTarget>::Read(const Json& j, FsmEventTarget& v, FieldContext& ctx) {
    v = FsmEventTarget{};
    if (j.is_null()) return true;
    if (!j.is_object()) return ctx.Error("expected an event target {\"target\": ...}"), false;
    v.isSet = true;
    bool ok = true;
    if (j.contains("target")) {
        const Json& t = j["target"];
        bool found = false;
        // A number is compared on its wide value: one beyond int must not wrap onto a kind.
        int number = -1;
        const bool numbered = t.is_number_integer() && ReadJsonNumber(t, number);
        for (auto& [kind, name] : kTargets) {
            if ((t.is_string() && t.get<std::string>() == name) || (numbered && number == static_cast<int>(kind))) {
                v.target = kind;
                found = true;
            }
        }
        if (!found) {
            ctx.Error("unknown event target " + t.dump() + " (self, machine, object, host, broadcast)");
            ok = false;
        }
    }
    // The read stands left of the "&&" so that it runs even after an earlier error; one pass then
    // reports the faults of every key.
    if (j.contains("object")) ok = FieldCodec<FsmOwnerDefault>::Read(j["object"], v.gameObject, ctx) && ok;
    if (j.contains("fsmName")) ok = FieldCodec<FsmString>::Read(j["fsmName"], v.fsmName, ctx) && ok;
    if (j.contains("excludeSelf")) ok = FieldCodec<bool>::Read(j["excludeSelf"], v.excludeSelf, ctx) && ok;
    // A misspelt key such as "fsmname" is reported here instead of quietly leaving the default in
    // place.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "target" && it.key() != "object" && it.key() != "fsmName" && it.key() != "excludeSelf") {
            ctx.Error("unknown field " + Quoted(it.key()) + " of an event target");
            ok = false;
        }
    }
    return ok;
}

// An unset target becomes null, which Read turns back into unset. A set one writes all four keys,
// also those its kind does not use.
Json FieldCodec<FsmEventTarget>::Write(const FsmEventTarget& v, FieldContext& ctx) {
    if (v.IsNone()) return nullptr;
    Json o = Json::object();
    for (auto& [kind, name] : kTargets)
        if (kind == v.target) o["target"] = name;
    o["object"] = FieldCodec<FsmOwnerDefault>::Write(v.gameObject, ctx);
    o["fsmName"] = FieldCodec<FsmString>::Write(v.fsmName, ctx);
    o["excludeSelf"] = v.excludeSelf;
    return o;
}

} // namespace Platform
