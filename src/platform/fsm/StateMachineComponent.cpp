/*
 * Builds a machine from inline content, a template or a given definition and drives it from the
 * component's hooks. A machine loaded from the "machine" field or made in Awake follows the usual
 * order: name, bind, then start. One supplied later goes through Adopt, which repeats whichever of
 * those steps the component has already passed. Update and LateUpdate then forward each frame, and
 * the disable and enable hooks share _stoppedByDisable to restart the machine.
 */
#include "platform/fsm/StateMachineComponent.h"

#include "platform/object/SceneObject.h"

namespace Platform {

bool FieldCodec<std::unique_ptr<Fsm>>::Read(const Json& j, std::unique_ptr<Fsm>& v, FieldContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return true;
    }
    // The new machine replaces the old one even when Load reports failure, so a caller can see
    // false together with a non-null `v`.
    auto fsm = std::make_unique<Fsm>();
    const bool ok = fsm->Load(j, ctx);
    v = std::move(fsm);
    return ok;
}

Json FieldCodec<std::unique_ptr<Fsm>>::Write(const std::unique_ptr<Fsm>& v, FieldContext& ctx) {
    return v ? v->ToJson(ctx) : Json(nullptr);
}

const std::string& StateMachineComponent::MachineName() const {
    if (_fsm) return _fsm->Name();
    return _name;
}

void StateMachineComponent::SetMachineName(std::string name) {
    _name = std::move(name);
    if (_fsm) _fsm->SetName(_name);
}

void StateMachineComponent::Adopt(std::unique_ptr<Fsm> fsm) {
    // The old machine is stopped while it still exists, since the next assignment destroys it.
    if (_fsm) _fsm->Stop();
    _fsm = std::move(fsm);
    // A name set on the component overrides the one in the definition. `fsm` must not be null
    // here; the callers pass a freshly made machine.
    if (!_name.empty()) _fsm->SetName(_name);
    if (HasAwoken()) _fsm->Bind(this);
    if (HasStarted() && IsActiveAndEnabled()) _fsm->Start();
}

bool StateMachineComponent::SetTemplate(std::shared_ptr<FsmTemplate> fsmTemplate) {
    if (!fsmTemplate) return false;
    auto fsm = std::make_unique<Fsm>();
    FieldContext ctx;
    // Path and definition are read before the pointer is moved into _template.
    ctx.where = fsmTemplate->Path();
    fsm->Load(fsmTemplate->definition, ctx);
    _template = std::move(fsmTemplate);
    Adopt(std::move(fsm));
    return true;
}

bool StateMachineComponent::SetTemplate(const std::string& resourcePath) { return SetTemplate(FsmTemplate::Load(resourcePath)); }

bool StateMachineComponent::SetDefinition(const Json& definition, const std::string& source) {
    auto fsm = std::make_unique<Fsm>();
    FieldContext ctx;
    ctx.where = source;
    fsm->Load(definition, ctx);
    Adopt(std::move(fsm));
    return true;
}

StateMachineComponent* StateMachineComponent::Find(const SceneObject& object, const std::string& name) {
    return name.empty() ? object.GetComponent<StateMachineComponent>() : FindByName(object, name);
}

StateMachineComponent* StateMachineComponent::FindByNameOrFirst(const SceneObject& object, const std::string& name) {
    if (auto* exact = FindByName(object, name)) return exact;
    return object.GetComponent<StateMachineComponent>();
}

StateMachineComponent* StateMachineComponent::FindByName(const SceneObject& object, const std::string& name) {
    if (name.empty()) return nullptr;
    for (auto* c : object.GetComponents<StateMachineComponent>())
        if (c->MachineName() == name) return c;
    return nullptr;
}

void StateMachineComponent::Awake() {
    // A machine that is already present wins, so the template is only a fallback here.
    if (!_fsm && _template) {
        auto fsm = std::make_unique<Fsm>();
        FieldContext ctx;
        ctx.where = _template->Path();
        fsm->Load(_template->definition, ctx);
        _fsm = std::move(fsm);
    }
    if (!_fsm) return;
    if (!_name.empty()) _fsm->SetName(_name);
    _fsm->Bind(this);
}

void StateMachineComponent::Start() {
    if (_fsm) _fsm->Start();
}

void StateMachineComponent::OnEnable() {
    // Only a machine stopped by OnDisable is started, so the first enable does not run it ahead of
    // Start.
    if (_stoppedByDisable && _fsm) {
        _stoppedByDisable = false;
        _fsm->Start();
    }
}

void StateMachineComponent::OnDisable() {
    // With RestartOnEnable off the machine is left as it stands, and the flag stays clear so that
    // enabling does not start it again.
    if (RestartOnEnable && _fsm && _fsm->Started()) {
        _fsm->Stop();
        _stoppedByDisable = true;
    }
}

void StateMachineComponent::Update() {
    if (!_fsm) return;
    // There is no separate physics step; fixed updates run once per frame, before the frame update.
    _fsm->FixedUpdate();
    _fsm->Update();
}

void StateMachineComponent::LateUpdate() {
    if (_fsm) _fsm->LateUpdate();
}

} // namespace Platform
