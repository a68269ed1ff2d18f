// Reading and writing machine content, and the readers of the action field kinds.

#include "platform/fsm/Fsm.h"
#include "platform/fsm/FsmGlobals.h"
#include "platform/system/JsonRecord.h"

namespace Platform {
namespace {
thread_local Fsm* t_loading = nullptr;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
} // namespace

FsmLoadScope::FsmLoadScope(Fsm* fsm) : _previous(t_loading) { t_loading = fsm; }
FsmLoadScope::~FsmLoadScope() { t_loading = _previous; }
Fsm* FsmLoadScope::Current() { return t_loading; }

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
        if (!var) return ctx.Error("unknown global variable " + Quoted(name)), nullptr;
    } else {
        Fsm* fsm = FsmLoadScope::Current();
        if (!fsm) return ctx.Error("machine variable " + Quoted(name) + " named outside a machine"), nullptr;
        var = fsm->Variables().FindShared(name);
        if (!var) return ctx.Error("unknown variable " + Quoted(name)), nullptr;
    }
    if (var->Kind() != kind) {
        ctx.Error("wrong kind: variable " + Quoted(name) + " is " + FsmVarKindName(var->Kind()) + ", the field needs " +
                  FsmVarKindName(kind));
        return nullptr;
    }
    return var;
}

bool FieldCodec<FsmEvent*>::Read(const Json& j, FsmEvent*& v, FieldContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v = nullptr;
        return true;
    }
    if (!j.is_string()) return ctx.Error("expected an event name"), false;
    v = FsmEvent::GetOrAdd(j.get<std::string>());
    if (Fsm* fsm = FsmLoadScope::Current()) fsm->AddEvent(v);
    return true;
}

bool FieldCodec<FsmOwnerDefault>::Read(const Json& j, FsmOwnerDefault& v, FieldContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>() == "owner")) {
        v.useOwner = true;
        v.gameObject.SetNone();
        return true;
    }
    v.useOwner = false;
    return FieldCodec<FsmObject>::Read(j, v.gameObject, ctx);
}

Json FieldCodec<FsmOwnerDefault>::Write(const FsmOwnerDefault& v, FieldContext& ctx) {
    if (v.useOwner) return "owner";
    return FieldCodec<FsmObject>::Write(v.gameObject, ctx);
}

namespace {
constexpr std::pair<FsmEventTarget::Target, const char*> kTargets[] = {
    {FsmEventTarget::Target::Self, "self"},       {FsmEventTarget::Target::Machine, "machine"},
    {FsmEventTarget::Target::Object, "object"},   {FsmEventTarget::Target::Host, "host"},
    {FsmEventTarget::Target::Broadcast, "broadcast"},
};
} // namespace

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
    if (j.contains("object")) ok = FieldCodec<FsmOwnerDefault>::Read(j["object"], v.gameObject, ctx) && ok;
    if (j.contains("fsmName")) ok = FieldCodec<FsmString>::Read(j["fsmName"], v.fsmName, ctx) && ok;
    if (j.contains("excludeSelf")) ok = FieldCodec<bool>::Read(j["excludeSelf"], v.excludeSelf, ctx) && ok;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "target" && it.key() != "object" && it.key() != "fsmName" && it.key() != "excludeSelf") {
            ctx.Error("unknown field " + Quoted(it.key()) + " of an event target");
            ok = false;
        }
    }
    return ok;
}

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

// ---- machine definitions ----

bool Fsm::Load(const Json& definition, FieldContext& ctx) {
    const std::string base = ctx.where;
    if (!definition.is_object()) {
        ctx.Error("a machine definition must be a JSON object");
        return false;
    }
    FsmLoadScope scope(this);
    bool ok = true;
    auto error = [&](const std::string& where, const std::string& message) {
        WhereScope w(ctx, where);
        ctx.Error(message);
        ok = false;
    };
    auto stringAt = [](const Json& o, const char* key) -> std::string {
        auto it = o.find(key);
        return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
    };

    if (definition.contains("name")) {
        if (definition["name"].is_string()) {
            _name = definition["name"].get<std::string>();
        } else {
            error(base, "\"name\" must be a string");
        }
    }
    {
        WhereScope w(ctx, base + " globals");
        ok = FsmGlobals::Check(definition.value("globals", Json()), ctx) && ok;
    }
    {
        WhereScope w(ctx, base);
        ok = _variables.Read(definition.value("variables", Json()), ctx) && ok;
    }

    if (auto it = definition.find("events"); it != definition.end()) {
        if (!it->is_array()) {
            error(base, "\"events\" must be a list");
        } else {
            for (auto& e : *it) {
                std::string name = e.is_string() ? e.get<std::string>() : (e.is_object() ? stringAt(e, "name") : std::string());
                if (name.empty()) {
                    error(base, "an event needs a name: " + e.dump());
                    continue;
                }
                FsmEvent* ev = FsmEvent::GetOrAdd(name);
                if (auto g = e.is_object() ? e.find("global") : e.end(); e.is_object() && g != e.end()) {
                    if (g->is_boolean()) {
                        if (g->get<bool>()) ev->SetGlobal(true);
                    } else {
                        error(base, "event " + Quoted(name) + ": \"global\" must be true or false");
                    }
                }
                AddEvent(ev);
            }
        }
    }

    const Json* states = nullptr;
    if (auto it = definition.find("states"); it != definition.end()) {
        if (it->is_array()) {
            states = &*it;
        } else {
            error(base, "\"states\" must be a list");
        }
    }
    // States first, so transitions can name states further down the list.
    std::vector<std::pair<FsmState*, const Json*>> built;
    if (states) {
        int index = 0;
        for (auto& s : *states) {
            const std::string name = s.is_object() ? stringAt(s, "name") : std::string();
            if (name.empty()) {
                error(base + " state " + std::to_string(index), "a state needs a name");
            } else if (GetState(name)) {
                error(base + " state " + Quoted(name), "state defined twice");
            } else {
                built.emplace_back(AddState(name), &s);
            }
            ++index;
        }
    }

    auto readTransition = [&](const Json& t, const std::string& where, FsmEvent*& event, FsmState*& target) {
        event = nullptr;
        target = nullptr;
        const std::string en = t.is_object() ? stringAt(t, "event") : std::string();
        const std::string to = t.is_object() ? stringAt(t, "to") : std::string();
        if (en.empty() || to.empty()) {
            error(where, "a transition needs an \"event\" and a \"to\" state: " + t.dump());
            return false;
        }
        target = GetState(to);
        if (!target) {
            error(where, "transition on " + Quoted(en) + " to a missing state " + Quoted(to));
            return false;
        }
        event = FsmEvent::GetOrAdd(en);
        return true;
    };

    TypeRegistry& registry = TypeRegistry::Instance();
    for (auto& [state, json] : built) {
        const std::string where = base + " state " + Quoted(state->Name());
        if (auto it = json->find("actions"); it != json->end() && !it->is_null()) {
            if (!it->is_array()) {
                error(where, "\"actions\" must be a list");
            } else {
                int index = 0;
                for (auto& a : *it) {
                    const std::string type = a.is_object() ? stringAt(a, "type") : std::string();
                    const std::string at = where + " action " + std::to_string(index++) + (type.empty() ? "" : " (" + type + ")");
                    if (type.empty()) {
                        error(at, "an action needs a \"type\"");
                        continue;
                    }
                    const TypeInfo* info = registry.Find(type);
                    if (!info) {
                        error(at, "unknown action type " + Quoted(type));
                        continue;
                    }
                    std::unique_ptr<FsmStateAction> action = info->CreateAs<FsmStateAction>();
                    if (!action) {
                        error(at, Quoted(type) + " is not a machine action");
                        continue;
                    }
                    FsmStateAction* added = state->AddAction(std::move(action));
                    if (auto f = a.find("fields"); f != a.end() && !f->is_null()) {
                        WhereScope w(ctx, at);
                        ok = registry.ReadFields(*added, *f, ctx) && ok;
                    }
                }
            }
        }
        if (auto it = json->find("transitions"); it != json->end() && !it->is_null()) {
            if (!it->is_array()) {
                error(where, "\"transitions\" must be a list");
            } else {
                for (auto& t : *it) {
                    FsmEvent* e;
                    FsmState* target;
                    if (readTransition(t, where, e, target)) state->AddTransition(e, target);
                }
            }
        }
    }

    if (auto it = definition.find("globalTransitions"); it != definition.end() && !it->is_null()) {
        if (!it->is_array()) {
            error(base, "\"globalTransitions\" must be a list");
        } else {
            for (auto& t : *it) {
                FsmEvent* e;
                FsmState* target;
                if (readTransition(t, base + " global transition", e, target)) AddGlobalTransition(e, target);
            }
        }
    }

    if (auto it = definition.find("startState"); it != definition.end()) {
        const std::string start = it->is_string() ? it->get<std::string>() : std::string();
        if (!SetStartState(start)) error(base, "start state " + Quoted(start) + " is missing");
    }
    return ok;
}

Json Fsm::ToJson(FieldContext& ctx) const {
    Json o = Json::object();
    o["name"] = _name;
    // A machine without states has no start state; the loader refuses a named one that is missing.
    if (!_startState.empty()) o["startState"] = _startState;
    Json events = Json::array();
    for (FsmEvent* e : _events) {
        if (e->IsSystem()) continue;
        if (e->IsGlobal()) {
            events.push_back(Json{{"name", e->Name()}, {"global", true}});
        } else {
            events.push_back(e->Name());
        }
    }
    o["events"] = std::move(events);
    o["variables"] = _variables.Write(ctx);
    auto transitions = [](const std::vector<FsmTransition>& list) {
        Json a = Json::array();
        for (auto& t : list) a.push_back(Json{{"event", t.EventName()}, {"to", t.ToState()}});
        return a;
    };
    Json states = Json::array();
    for (auto& s : _states) {
        Json actions = Json::array();
        for (auto& a : s->Actions()) {
            actions.push_back(Json{{"type", a->TypeName()}, {"fields", TypeRegistry::Instance().WriteFields(*a, ctx)}});
        }
        states.push_back(Json{{"name", s->Name()}, {"actions", std::move(actions)}, {"transitions", transitions(s->Transitions())}});
    }
    o["states"] = std::move(states);
    o["globalTransitions"] = transitions(_globalTransitions);
    return o;
}

} // namespace Platform
