#pragma once
// The component that carries one machine. An object may carry several; they are told apart by
// name. Content gives the machine inline ("machine") or as a template file ("template").

#include <memory>
#include <string>

#include "platform/fsm/Fsm.h"
#include "platform/fsm/FsmTemplate.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"

namespace Platform {

// An inline machine definition as a component field.
template <>
struct FieldCodec<std::unique_ptr<Fsm>> {
    static std::string Kind() { return "machine"; }
    static bool Read(const Json& j, std::unique_ptr<Fsm>& v, FieldContext& ctx);
    static Json Write(const std::unique_ptr<Fsm>& v, FieldContext& ctx);
};

class StateMachineComponent : public Component {
    PLATFORM_TYPE_NAME("Platform.StateMachineComponent")
public:
    static auto Fields() {
        return std::make_tuple(Field("name", &StateMachineComponent::_name),
                               Field("restartOnEnable", &StateMachineComponent::RestartOnEnable),
                               Field("template", &StateMachineComponent::_template),
                               Field("machine", &StateMachineComponent::_fsm));
    }

    // The machine; null until a definition or template was given.
    Fsm* Machine() const { return _fsm.get(); }
    // The machine's name (the component's "name" field when set).
    const std::string& MachineName() const;
    void SetMachineName(std::string name);

    // Builds the machine from a template (replacing any machine). It starts with the component's
    // start hook, or at once when that already ran. False (nothing changes) without a template.
    bool SetTemplate(std::shared_ptr<FsmTemplate> fsmTemplate);
    bool SetTemplate(const std::string& resourcePath);
    // The same from a definition; `source` names it in error lines.
    bool SetDefinition(const Json& definition, const std::string& source);
    const std::shared_ptr<FsmTemplate>& Template() const { return _template; }

    // Disabling stops the machine and enabling starts it again from its start state (default),
    // rather than resuming where it stood.
    bool RestartOnEnable = true;

    // The machine of that name on the object; with an empty name the object's first machine. Null
    // when no machine has the name: a wrong name misses rather than reaching another machine.
    static StateMachineComponent* Find(const SceneObject& object, const std::string& name);
    // Exactly the machine of that name; null when none has it (an empty name included).
    static StateMachineComponent* FindByName(const SceneObject& object, const std::string& name);
    // The machine of that name, else (a wrong or empty name) the object's first machine; null only
    // for an object without machines. For callers that fall back on purpose.
    static StateMachineComponent* FindByNameOrFirst(const SceneObject& object, const std::string& name);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Adopt(std::unique_ptr<Fsm> fsm);

    std::string _name;
    std::unique_ptr<Fsm> _fsm;
    std::shared_ptr<FsmTemplate> _template;
    bool _stoppedByDisable = false;
};

} // namespace Platform
