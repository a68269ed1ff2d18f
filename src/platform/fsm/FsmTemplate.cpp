/*
 * Loads machine definitions from JSON resources and starts them as sub-machines of a host. Reading
 * a template control loads its template, ties overrides that name a variable to that host or
 * global variable, and adds the mapped events to the host. CreateSubFsm then builds the machine
 * from the stored definition, hands it the event mapping and writes the overrides into its
 * variables. Override sources are shared pointers found while reading, so the host's variables
 * must exist before its controls are read, while their values are taken only when ApplyOverrides
 * runs.
 */
#include "platform/fsm/FsmTemplate.h"

namespace Platform {
namespace {
// Shared path of Load and TryLoad. `quiet` drops the message about absent resources and picks
// TryLoad on the resources instance.
std::shared_ptr<FsmTemplate> LoadFrom(const std::string& path, bool quiet) {
    Resources* r = Resources::Current();
    if (!r) {
        if (!quiet) Log::Error("No resources to load the machine template " + path + " from");
        return nullptr;
    }
    // Registered before each load, because the current resources instance may be one that has not
    // met this type yet.
    FsmTemplate::RegisterLoader(*r);
    return quiet ? r->TryLoad<FsmTemplate>(path) : r->Load<FsmTemplate>(path);
}
} // namespace

void FsmTemplate::RegisterLoader(Resources& resources) {
    resources.RegisterLoader<FsmTemplate>({".json"}, [](const std::filesystem::path& file, std::string& error) {
        auto json = Resources::ReadFileJson(file, error, "a machine template");
        if (!json) return std::shared_ptr<Asset>();
        auto t = std::make_shared<FsmTemplate>();
        // The JSON is kept as parsed, with no look at its contents; it is first interpreted when a
        // sub-machine is built from it.
        t->definition = std::move(*json);
        return std::shared_ptr<Asset>(t);
    });
}

std::shared_ptr<FsmTemplate> FsmTemplate::Load(const std::string& path) { return LoadFrom(path, false); }
std::shared_ptr<FsmTemplate> FsmTemplate::TryLoad(const std::string& path) { return LoadFrom(path, true); }

// Returns null without a template or when the host makes no machine; in both cases ID keeps its
// earlier value.
Fsm* FsmTemplateControl::CreateSubFsm(Fsm& host) {
    static int s_nextId = 0;
    if (!fsmTemplate) return nullptr;
    Fsm* sub = host.CreateSubFsm(fsmTemplate->definition, fsmTemplate->Path());
    if (!sub) return nullptr;
    // Counts up across all controls, so the first machine made gets 1 and 0 means none was made
    // yet. A second call on the same control replaces its ID.
    ID = ++s_nextId;
    // The list becomes a map keyed by the sub-machine's event name, so a name listed twice ends up
    // with one target.
    std::map<std::string, std::string> mapping(eventMappings.begin(), eventMappings.end());
    sub->SetHostEventMapping(std::move(mapping));
    ApplyOverrides(*sub);
    return sub;
}

// Each override stands alone: one that fails is logged and the rest are still applied. Calling
// this again takes the sources' values as they are at that moment.
void FsmTemplateControl::ApplyOverrides(Fsm& subFsm) const {
    for (auto& o : overrides) {
        FsmVariable* target = subFsm.Variables().Find(o.name);
        if (!target) {
            Log::Error("Machine template " + (fsmTemplate ? fsmTemplate->Path() : std::string()) + " has no variable \"" + o.name +
                           "\" to override",
                       &subFsm);
            continue;
        }
        if (o.source) {
            // Kinds must match exactly, with no conversion: an int source for a float target is
            // refused and the target keeps its value.
            if (!target->CopyFrom(*o.source))
                Log::Error("Override of \"" + o.name + "\": variable \"" + o.source->Name() + "\" is of another kind", &subFsm);
            continue;
        }
        FieldContext ctx;
        ctx.where = "override of \"" + o.name + "\"";
        target->SetFromJson(o.constant, ctx);
    }
}

// Null and the empty string both mean no template and count as success. A path that fails to load
// leaves `v` null and returns false.
bool FieldCodec<std::shared_ptr<FsmTemplate>>::Read(const Json& j, std::shared_ptr<FsmTemplate>& v, FieldContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v.reset();
        return true;
    }
    if (!j.is_string()) return ctx.Error("expected a machine template path"), false;
    v = FsmTemplate::Load(j.get<std::string>());
    if (!v) return ctx.Error("machine template cannot be loaded: " + j.get<std::string>()), false;
    return true;
}

// Reports each bad entry and carries on, so one pass shows all the mistakes and the good entries
// are kept. The result is false if any entry failed.
bool FieldCodec<FsmTemplateControl>::Read(const Json& j, FsmTemplateControl& v, FieldContext& ctx) {
    // Starting from an empty control keeps a repeated read from adding to old overrides and
    // mappings; it also sets ID back to 0.
    v = FsmTemplateControl{};
    if (j.is_null()) return true;
    if (!j.is_object()) return ctx.Error("expected a template control {\"template\": ...}"), false;
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "template") {
            // The read stands left of `&& ok` so that it runs even after an earlier entry has
            // failed.
            ok = FieldCodec<std::shared_ptr<FsmTemplate>>::Read(*it, v.fsmTemplate, ctx) && ok;
        } else if (key == "overrides" && it->is_array()) {
            for (auto& o : *it) {
                if (!o.is_object() || !o.contains("name") || !o["name"].is_string()) {
                    ctx.Error("an override needs a \"name\": " + o.dump());
                    ok = false;
                    continue;
                }
                FsmVarOverride entry;
                entry.name = o["name"].get<std::string>();
                // A missing "value" becomes a null constant, which the target variable gets to
                // interpret when the override is applied.
                const Json value = o.value("value", Json());
                // An object with "var" or "global" is a reference, anything else a constant.
                // "global" wins when both are present: {"var": "a", "global": "b"} looks up b
                // among the globals.
                if (value.is_object() && (value.contains("var") || value.contains("global"))) {
                    const bool global = value.contains("global");
                    const Json& n = global ? value["global"] : value["var"];
                    const std::string name = n.is_string() ? n.get<std::string>() : std::string();
                    // "var" names are looked up in the machine being loaded; outside a load scope
                    // there is no host, so such an override is reported as unknown.
                    Fsm* host = FsmLoadScope::Current();
                    entry.source = global ? FsmVariables::Globals().FindShared(name)
                                          : (host ? host->Variables().FindShared(name) : nullptr);
                    if (!entry.source) {
                        ctx.Error("override of \"" + entry.name + "\" names an unknown variable \"" + name + "\"");
                        ok = false;
                        continue;
                    }
                } else {
                    entry.constant = value;
                }
                v.overrides.push_back(std::move(entry));
            }
        } else if (key == "eventMappings" && it->is_array()) {
            for (auto& m : *it) {
                if (!m.is_object() || !m.contains("from") || !m.contains("to") || !m["from"].is_string() || !m["to"].is_string()) {
                    ctx.Error("an event mapping needs \"from\" and \"to\": " + m.dump());
                    ok = false;
                    continue;
                }
                v.eventMappings.emplace_back(m["from"].get<std::string>(), m["to"].get<std::string>());
                // The host must know the target event even if nothing else in it mentions that
                // name, so it is added while the host loads.
                if (Fsm* host = FsmLoadScope::Current()) host->AddEvent(FsmEvent::GetOrAdd(m["to"].get<std::string>()));
            }
        } else {
            ctx.Error("unknown or malformed entry \"" + key + "\" of a template control");
            ok = false;
        }
    }
    return ok;
}

// Writes the shape that Read takes, with empty lists included. ID is left out because it belongs
// to a running machine.
Json FieldCodec<FsmTemplateControl>::Write(const FsmTemplateControl& v, FieldContext& ctx) {
    Json o = Json::object();
    o["template"] = FieldCodec<std::shared_ptr<FsmTemplate>>::Write(v.fsmTemplate, ctx);
    Json overrides = Json::array();
    for (auto& e : v.overrides) {
        // The pointer is compared, not just the name: a host variable that shares its name with a
        // global is still written as "var".
        Json value = e.source ? Json{{FsmVariables::Globals().FindShared(e.source->Name()) == e.source ? "global" : "var", e.source->Name()}}
                              : e.constant;
        overrides.push_back(Json{{"name", e.name}, {"value", value}});
    }
    o["overrides"] = std::move(overrides);
    Json mappings = Json::array();
    for (auto& [from, to] : v.eventMappings) mappings.push_back(Json{{"from", from}, {"to", to}});
    o["eventMappings"] = std::move(mappings);
    return o;
}

} // namespace Platform
