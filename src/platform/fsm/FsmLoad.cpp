// Reading and writing machine definitions.

#include <functional>
#include "platform/system/NearestName.h"

#include "platform/fsm/Fsm.h"
#include "platform/fsm/FsmGlobals.h"

namespace Platform {
namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// A value of another type reads as empty, just like an absent key, so callers need only one test
// for a missing name.
std::string StringAt(const Json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A present, non-null list of the definition, or null; anything else is reported.
const Json* ListAt(const Json& o, const char* key, const std::function<void(const std::string&)>& report) {
    // The pointer leads into the definition itself and is valid only as long as that is. An empty
    // list is still returned, not treated as absent.
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return nullptr;
    if (it->is_array()) return &*it;
    report("\"" + std::string(key) + "\" must be a list");
    return nullptr;
}

// One machine definition, read in named steps. Every problem is reported and the rest still read;
// the answer is false when anything was wrong.
class FsmDefinitionReader {
public:
    FsmDefinitionReader(Fsm& fsm, const Json& definition, FieldContext& ctx)
        : _fsm(fsm), _definition(definition), _ctx(ctx), _base(ctx.where) {}

    // The order matters. The name comes first because it becomes part of later error locations,
    // and the variables precede the actions because fields resolve {"var": ...} against them at
    // once. Global transitions and the start state look states up by name, so they follow the
    // states.
    bool Run() {
        ReadName();
        ReadVariables();
        ReadEvents();
        // States first, so transitions can name states further down the list.
        DeclareStates();
        for (auto& [state, json] : _states) {
            const std::string where = _base + " state " + Quoted(state->Name());
            ReadActions(*state, *json, where);
            ReadTransitions(*state, *json, where);
        }
        ReadGlobalTransitions();
        ReadStartState();
        return _ok;
    }

private:
    // Clears the overall result along with reporting. Faults reported by the variable and field
    // readers do not pass through here; their answers are folded into _ok where they are called.
    void Error(const std::string& where, const std::string& message) {
        WhereScope w(_ctx, where);
        _ctx.Error(message);
        _ok = false;
    }
    // The location is captured by value, so the callback does not depend on the caller's string,
    // but it must not outlive this reader.
    std::function<void(const std::string&)> ErrorAt(const std::string& where) {
        return [this, where](const std::string& message) { Error(where, message); };
    }

    // Without a "name" the machine keeps the name it has. With one, the location grows: "Doors"
    // and a machine called Lift give: Doors machine "Lift".
    void ReadName() {
        auto it = _definition.find("name");
        if (it == _definition.end()) return;
        if (!it->is_string()) return Error(_base, "\"name\" must be a string");
        _fsm.SetName(it->get<std::string>());
        // Several machines share a file or object: errors name the machine too.
        if (!_fsm.Name().empty()) _base += " machine " + Quoted(_fsm.Name());
    }

    // The globals a machine names are checked against the declared ones; its own are made.
    void ReadVariables() {
        {
            // The inner block ends this location before the machine's own variables are read. An
            // absent list arrives as null, which Check accepts.
            WhereScope w(_ctx, _base + " globals");
            _ok = FsmGlobals::Check(_definition.value("globals", Json()), _ctx) && _ok;
        }
        WhereScope w(_ctx, _base);
        _ok = _fsm.Variables().Read(_definition.value("variables", Json()), _ctx) && _ok;
    }

    void ReadEvents() {
        auto it = _definition.find("events");
        if (it == _definition.end()) return;
        if (!it->is_array()) return Error(_base, "\"events\" must be a list");
        for (auto& e : *it) {
            // An entry is either a plain name or an object with "name" and an optional "global";
            // anything else yields an empty name and is reported below.
            std::string name = e.is_string() ? e.get<std::string>() : (e.is_object() ? StringAt(e, "name") : std::string());
            if (name.empty()) {
                Error(_base, "an event needs a name: " + e.dump());
                continue;
            }
            FsmEvent* ev = FsmEvent::GetOrAdd(name);
            if (auto g = e.is_object() ? e.find("global") : e.end(); e.is_object() && g != e.end()) {
                if (g->is_boolean()) {
                    // The flag is only ever raised. The event is shared by all machines through
                    // the registry, so a false here must not undo what another machine declared.
                    if (g->get<bool>()) ev->SetGlobal(true);
                } else {
                    Error(_base, "event " + Quoted(name) + ": \"global\" must be true or false");
                }
            }
            _fsm.AddEvent(ev);
        }
    }

    void DeclareStates() {
        auto it = _definition.find("states");
        if (it == _definition.end()) return;
        if (!it->is_array()) return Error(_base, "\"states\" must be a list");
        // Refused entries count too, so the number in an error is the position in the list: a
        // nameless third entry is reported as state 2.
        int index = 0;
        for (auto& s : *it) {
            const std::string name = s.is_object() ? StringAt(s, "name") : std::string();
            if (name.empty()) {
                Error(_base + " state " + std::to_string(index), "a state needs a name");
            } else if (_fsm.GetState(name)) {
                // The first definition wins. The duplicate is not put in _states, so its actions
                // and transitions are not read.
                Error(_base + " state " + Quoted(name), "state defined twice");
            } else {
                // Keeps the state with a pointer to its JSON for the second pass in Run; the
                // definition must stay unchanged until then.
                _states.emplace_back(_fsm.AddState(name), &s);
            }
            ++index;
        }
    }

    // Goes over the list twice: first to look up the types and add up their room, then to make the
    // actions and fill their fields. A faulty action is reported and left out, and the others keep
    // their order.
    void ReadActions(FsmState& state, const Json& json, const std::string& where) {
        const Json* actions = ListAt(json, "actions", ErrorAt(where));
        if (!actions) return;
        TypeRegistry& registry = TypeRegistry::Instance();
        // The types first, so that the state's actions can be made side by side.
        std::vector<std::pair<std::string, const TypeInfo*>> types;
        types.reserve(actions->size());
        size_t bytes = 0;
        for (auto& a : *actions) {
            std::string type = a.is_object() ? StringAt(a, "type") : std::string();
            const TypeInfo* info = type.empty() ? nullptr : registry.Find(type);
            // An unknown type adds no bytes but still counts as an entry: with three actions, one
            // of them unknown, room is asked for three entries and two slots.
            if (info) bytes += FsmActionStore::SlotSize(info->size);
            types.emplace_back(std::move(type), info);
        }
        // Has to come before the first MakeAction, because the store makes its block once and
        // places actions only where they fit.
        state.ReserveActions(types.size(), bytes);
        int index = 0;
        for (auto& a : *actions) {
            // Entry i of types belongs to action i. The index moves on in the next statement,
            // ahead of every "continue", so a skipped action does not shift the pairing.
            const auto& [type, info] = types[static_cast<size_t>(index)];
            const std::string at = where + " action " + std::to_string(index++) + (type.empty() ? "" : " (" + type + ")");
            if (type.empty()) {
                Error(at, "an action needs a \"type\"");
                continue;
            }
            if (!info) {
                Error(at, "unknown action type " + Quoted(type) + DidYouMean(type, registry.Names()));
                continue;
            }
            FsmStateAction* added = state.MakeAction(*info);
            // The registry also holds types that are not actions, such as the machine component,
            // so a known name is not enough.
            if (!added) {
                Error(at, Quoted(type) + " is not a machine action");
                continue;
            }
            // Absent or null fields leave the action as it was constructed. If a field fails to
            // read, the action still stays in the state and only the result turns false.
            if (auto f = a.find("fields"); f != a.end() && !f->is_null()) {
                WhereScope w(_ctx, at);
                _ok = registry.ReadFields(*added, *f, _ctx) && _ok;
            }
        }
    }

    // One {"event", "to"} entry; false (reported) when either is missing or the state is unknown.
    bool ReadTransition(const Json& t, const std::string& where, FsmEvent*& event, FsmState*& target) {
        // Both outputs are cleared first, since the callers pass uninitialised pointers.
        event = nullptr;
        target = nullptr;
        const std::string en = t.is_object() ? StringAt(t, "event") : std::string();
        const std::string to = t.is_object() ? StringAt(t, "to") : std::string();
        if (en.empty() || to.empty()) {
            Error(where, "a transition needs an \"event\" and a \"to\" state: " + t.dump());
            return false;
        }
        // The target is checked before the event is touched, so a refused transition does not
        // register its event name for the run.
        target = _fsm.GetState(to);
        if (!target) {
            std::vector<std::string> states;
            for (const auto& s : _fsm.States()) states.push_back(s->Name());
            Error(where, "transition on " + Quoted(en) + " to a missing state " + Quoted(to) + DidYouMean(to, states));
            return false;
        }
        event = FsmEvent::GetOrAdd(en);
        return true;
    }

    void ReadTransitions(FsmState& state, const Json& json, const std::string& where) {
        const Json* transitions = ListAt(json, "transitions", ErrorAt(where));
        if (!transitions) return;
        for (auto& t : *transitions) {
            FsmEvent* e;
            FsmState* target;
            if (ReadTransition(t, where, e, target)) state.AddTransition(e, target);
        }
    }

    void ReadGlobalTransitions() {
        const Json* transitions = ListAt(_definition, "globalTransitions", ErrorAt(_base));
        if (!transitions) return;
        for (auto& t : *transitions) {
            FsmEvent* e;
            FsmState* target;
            if (ReadTransition(t, _base + " global transition", e, target)) _fsm.AddGlobalTransition(e, target);
        }
    }

    // An absent "startState" leaves the machine's setting alone. A value that is not a string is
    // passed on as an empty name, and SetStartState decides whether it is accepted.
    void ReadStartState() {
        auto it = _definition.find("startState");
        if (it == _definition.end()) return;
        const std::string start = it->is_string() ? it->get<std::string>() : std::string();
        if (!_fsm.SetStartState(start)) Error(_base, "start state " + Quoted(start) + " is missing");
    }

    Fsm& _fsm;
    const Json& _definition;
    FieldContext& _ctx;
    // The location prefix of all errors: the caller's location, plus the machine's name once that
    // is read.
    std::string _base;
    bool _ok = true;
    std::vector<std::pair<FsmState*, const Json*>> _states;
};

} // namespace

// The scope must be open for the whole run, because the field codecs find the machine through
// FsmLoadScope::Current. A false answer does not roll anything back: the machine keeps all that
// was read without error.
bool Fsm::Load(const Json& definition, FieldContext& ctx) {
    if (!definition.is_object()) {
        ctx.Error("a machine definition must be a JSON object");
        return false;
    }
    FsmLoadScope scope(this);
    return FsmDefinitionReader(*this, definition, ctx).Run();
}

// Writes the keys that the reader above takes, so a key changed in one has to change in the other.
// States, actions and transitions keep their list order.
Json Fsm::ToJson(FieldContext& ctx) const {
    Json o = Json::object();
    o["name"] = _name;
    // A machine without states has no start state; the loader refuses a named one that is missing.
    if (!_startState.empty()) o["startState"] = _startState;
    Json events = Json::array();
    for (FsmEvent* e : _events) {
        // A system event such as "FINISHED" is not listed, though a transition on it still writes
        // its name.
        if (e->IsSystem()) continue;
        // Only a global event needs the object form; a plain string reads back without touching
        // the flag.
        if (e->IsGlobal()) {
            events.push_back(Json{{"name", e->Name()}, {"global", true}});
        } else {
            events.push_back(e->Name());
        }
    }
    o["events"] = std::move(events);
    o["variables"] = _variables.Write(ctx);
    // Serves both the states' lists and the global one. Targets are written as state names, which
    // the reader looks up again once all states exist.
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
