/*
 * Implements typed machine variables and the named sets that hold them, with conversion to and
 * from JSON. Read checks an entry's name and kind through ReadEntryKind, has MakeFsmVariable build
 * an empty variable, fills in its value and adds it; Write produces the same list shape. Names are
 * unique within a set because additions go through Add, and lookups walk the list in declaration
 * order. Arrays hold variant values whose type follows from the element kind, which is fixed at
 * construction.
 */
#include "platform/fsm/FsmVariables.h"

namespace Platform {
namespace {
// Used in both directions, for writing and for reading. A kind without a row here would be written
// as "?", which does not read back.
constexpr std::pair<FsmVarKind, const char*> kKindNames[] = {
    {FsmVarKind::Bool, "bool"},       {FsmVarKind::Int, "int"},     {FsmVarKind::Float, "float"},
    {FsmVarKind::String, "string"},   {FsmVarKind::Object, "object"}, {FsmVarKind::Vector3, "vector3"},
    {FsmVarKind::Color, "color"},     {FsmVarKind::Array, "array"},
};

// T decides which alternative of the variant is set. The value is read into a local first, so
// `out` is untouched on failure.
template <class T>
bool ReadElement(const Json& j, FsmValue& out, FieldContext& ctx) {
    T v{};
    if (!FieldCodec<T>::Read(j, v, ctx)) return false;
    out = std::move(v);
    return true;
}

// Turns a kind known only at run time into the matching typed read. Array has no alternative in
// FsmValue, so it falls through to the error.
bool ReadValue(FsmVarKind kind, const Json& j, FsmValue& out, FieldContext& ctx) {
    switch (kind) {
    case FsmVarKind::Bool: return ReadElement<bool>(j, out, ctx);
    case FsmVarKind::Int: return ReadElement<int>(j, out, ctx);
    case FsmVarKind::Float: return ReadElement<float>(j, out, ctx);
    case FsmVarKind::String: return ReadElement<std::string>(j, out, ctx);
    case FsmVarKind::Object: return ReadElement<Ref<SceneObject>>(j, out, ctx);
    case FsmVarKind::Vector3: return ReadElement<glm::vec3>(j, out, ctx);
    case FsmVarKind::Color: return ReadElement<Color>(j, out, ctx);
    case FsmVarKind::Array: break;
    }
    ctx.Error("arrays cannot hold arrays");
    return false;
}
} // namespace

const char* FsmVarKindName(FsmVarKind kind) {
    for (auto& [k, n] : kKindNames)
        if (k == kind) return n;
    return "?";
}

std::optional<FsmVarKind> FsmVarKindFromName(const std::string& name) {
    for (auto& [k, n] : kKindNames)
        if (name == n) return k;
    return std::nullopt;
}

// The variant has no list alternative, so the elements travel as text: an int array of 1 and 2
// gives "[1,2]". Errors while writing go to a local context and are dropped.
FsmValue FsmVarArray::Boxed() const {
    FieldContext ctx;
    return FsmValue(ToJson(ctx).dump());
}

Json FsmVarArray::ToJson(FieldContext& ctx) const {
    Json a = Json::array();
    // The visitor picks the codec from the type each element holds, not from the element kind.
    for (auto& v : Values)
        a.push_back(std::visit([&ctx](const auto& x) { return FieldCodec<std::decay_t<decltype(x)>>::Write(x, ctx); }, v));
    return a;
}

// Null empties the array and anything else that is not a list leaves it unchanged. Refused
// elements are skipped: if the second of three fails, the other two are stored, the third moves to
// index 1, and the result is false.
bool FsmVarArray::SetFromJson(const Json& value, FieldContext& ctx) {
    if (value.is_null()) {
        Values.clear();
        return true;
    }
    if (!value.is_array()) return ctx.Error("expected a list"), false;
    std::vector<FsmValue> out;
    bool ok = true;
    for (auto& e : value) {
        FsmValue v;
        if (ReadValue(_elementKind, e, v, ctx)) {
            out.push_back(std::move(v));
        } else {
            ok = false;
        }
    }
    Values = std::move(out);
    return ok;
}

// Two arrays match only when their element kinds agree; otherwise the values stay as they were.
bool FsmVarArray::CopyFrom(const FsmVariable& other) {
    auto* o = dynamic_cast<const FsmVarArray*>(&other);
    if (!o || o->_elementKind != _elementKind) return false;
    Values = o->Values;
    return true;
}

std::shared_ptr<FsmVariable> FsmVarArray::Clone() const {
    auto c = std::make_shared<FsmVarArray>(Name(), _elementKind);
    c->Values = Values;
    // DisplayName falls back to the name, so it is copied only when it differs and the clone keeps
    // using the fallback otherwise.
    if (DisplayName() != Name()) c->SetDisplayName(DisplayName());
    return c;
}

// `elementKind` matters for arrays alone. Values start out as the type's default, or as an empty
// list.
std::shared_ptr<FsmVariable> MakeFsmVariable(const std::string& name, FsmVarKind kind, FsmVarKind elementKind) {
    switch (kind) {
    case FsmVarKind::Bool: return std::make_shared<FsmVarBool>(name);
    case FsmVarKind::Int: return std::make_shared<FsmVarInt>(name);
    case FsmVarKind::Float: return std::make_shared<FsmVarFloat>(name);
    case FsmVarKind::String: return std::make_shared<FsmVarString>(name);
    case FsmVarKind::Object: return std::make_shared<FsmVarObject>(name);
    case FsmVarKind::Vector3: return std::make_shared<FsmVarVector3>(name);
    case FsmVarKind::Color: return std::make_shared<FsmVarColor>(name);
    case FsmVarKind::Array: return std::make_shared<FsmVarArray>(name, elementKind);
    }
    return nullptr;
}

FsmVariables& FsmVariables::Globals() {
    static FsmVariables globals;
    return globals;
}

FsmVariable* FsmVariables::Find(const std::string& name) const {
    for (auto& v : _all)
        if (v->Name() == name) return v.get();
    return nullptr;
}

// Unlike Find, this shares ownership, so the result outlives a Clear or CopyFrom of the set.
std::shared_ptr<FsmVariable> FsmVariables::FindShared(const std::string& name) const {
    for (auto& v : _all)
        if (v->Name() == name) return v;
    return nullptr;
}

// A null variable or a taken name gives null and leaves the set unchanged; the name counts as
// taken whatever the kind.
FsmVariable* FsmVariables::Add(std::shared_ptr<FsmVariable> variable) {
    if (!variable || Find(variable->Name())) return nullptr;
    _all.push_back(std::move(variable));
    return _all.back().get();
}

// The clear comes first, so `other` has to be a different set. Pointers held to the old variables
// stay with those and do not follow the new clones.
void FsmVariables::CopyFrom(const FsmVariables& other) {
    _all.clear();
    for (auto& v : other._all) _all.push_back(v->Clone());
}

bool FsmVariables::EntryKind::Matches(const FsmVariable& v) const {
    if (v.Kind() != kind) return false;
    auto* a = dynamic_cast<const FsmVarArray*>(&v);
    // For non-array kinds the element kind is ignored, since it then holds only its default.
    return !a || a->ElementKind() == elementKind;
}

std::optional<FsmVariables::EntryKind> FsmVariables::ReadEntryKind(const Json& entry, FieldContext& ctx) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("type") ||
        !entry["type"].is_string()) {
        ctx.Error("a variable needs a \"name\" and a \"type\": " + entry.dump());
        return std::nullopt;
    }
    EntryKind out;
    out.name = entry["name"].get<std::string>();
    // Set once the name is known, so the errors below name the variable. The scope ends on return
    // and puts the caller's place back.
    WhereScope w(ctx, ctx.where + " variable \"" + out.name + "\"");
    auto kind = FsmVarKindFromName(entry["type"].get<std::string>());
    if (!kind) {
        ctx.Error("unknown variable type \"" + entry["type"].get<std::string>() + "\"");
        return std::nullopt;
    }
    out.kind = *kind;
    if (*kind == FsmVarKind::Array) {
        auto e = entry.contains("elementType") && entry["elementType"].is_string()
                     ? FsmVarKindFromName(entry["elementType"].get<std::string>())
                     : std::nullopt;
        // A missing, unknown or nested array element type is refused here, before a variable is
        // made from it.
        if (!e || *e == FsmVarKind::Array) {
            ctx.Error("an array variable needs an \"elementType\" of a plain kind");
            return std::nullopt;
        }
        out.elementKind = *e;
    }
    return out;
}

// Adds to what the set already holds rather than replacing it, so a name present before the call
// also counts as defined twice. Bad entries are reported and skipped while the rest are still
// read.
bool FsmVariables::Read(const Json& list, FieldContext& ctx) {
    if (list.is_null()) return true;
    if (!list.is_array()) return ctx.Error("variables must be a list"), false;
    bool ok = true;
    for (auto& entry : list) {
        auto decl = ReadEntryKind(entry, ctx);
        if (!decl) {
            ok = false;
            continue;
        }
        WhereScope w(ctx, ctx.where + " variable \"" + decl->name + "\"");
        if (Find(decl->name)) {
            ctx.Error("defined twice");
            ok = false;
            continue;
        }
        auto v = MakeFsmVariable(decl->name, decl->kind, decl->elementKind);
        // A value that fails to read makes the result false, but the variable is still added, so
        // later lookups by name find it.
        if (entry.contains("value") && !v->SetFromJson(entry["value"], ctx)) ok = false;
        if (entry.contains("display") && entry["display"].is_string()) v->SetDisplayName(entry["display"].get<std::string>());
        Add(std::move(v));
    }
    return ok;
}

// Keeps declaration order. "elementType" appears for arrays only and "display" only when it
// differs from the name, so reading the list back gives the same fallback.
Json FsmVariables::Write(FieldContext& ctx) const {
    Json list = Json::array();
    for (auto& v : _all) {
        Json e = Json::object();
        e["name"] = v->Name();
        e["type"] = FsmVarKindName(v->Kind());
        if (auto* a = dynamic_cast<const FsmVarArray*>(v.get())) e["elementType"] = FsmVarKindName(a->ElementKind());
        e["value"] = v->ToJson(ctx);
        if (v->DisplayName() != v->Name()) e["display"] = v->DisplayName();
        list.push_back(std::move(e));
    }
    return list;
}

} // namespace Platform
