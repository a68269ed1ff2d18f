#pragma once
// Machine templates: machine definitions as resource files (Resources/<path>.json), and the
// template control a host machine uses to run one as a sub-machine.

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/resources/Resources.h"
#include "platform/fsm/Fsm.h"

namespace Platform {

class FsmTemplate : public Asset {
public:
    const char* Kind() const override { return "machine template"; }
    Json definition;

    // By resource path without extension; logs and gives null when missing or malformed.
    static std::shared_ptr<FsmTemplate> Load(const std::string& path);
    // The same without a line for a missing file (a malformed one is still reported).
    static std::shared_ptr<FsmTemplate> TryLoad(const std::string& path);
    // Teaches a resources instance to read machine templates (done by Load on first use).
    static void RegisterLoader(Resources& resources);
};

// A value given to a sub-machine's variable: a constant, or the current value of a variable of
// the host machine (or a global).
struct FsmVarOverride {
    std::string name;
    std::shared_ptr<FsmVariable> source;
    Json constant;
};

struct FsmTemplateControl {
    std::shared_ptr<FsmTemplate> fsmTemplate;
    std::vector<FsmVarOverride> overrides;
    // Sub-machine event name -> host event name, for events the sub-machine sends to its host.
    std::vector<std::pair<std::string, std::string>> eventMappings;
    // Set when a sub-machine is created: unique for the run.
    int ID = 0;

    // A sub-machine of `host` built from the template; null without a template.
    Fsm* CreateSubFsm(Fsm& host);
    // Writes the overrides' current values into the sub-machine's variables.
    void ApplyOverrides(Fsm& subFsm) const;
};

template <>
struct FieldCodec<std::shared_ptr<FsmTemplate>> {
    static std::string Kind() { return "machine template"; }
    static bool Read(const Json& j, std::shared_ptr<FsmTemplate>& v, FieldContext& ctx);
    static Json Write(const std::shared_ptr<FsmTemplate>& v, FieldContext&) { return v ? Json(v->Path()) : Json(nullptr); }
};

template <>
struct FieldCodec<FsmTemplateControl> {
    static std::string Kind() { return "template control"; }
    static bool Read(const Json& j, FsmTemplateControl& v, FieldContext& ctx);
    static Json Write(const FsmTemplateControl& v, FieldContext& ctx);
};

} // namespace Platform
