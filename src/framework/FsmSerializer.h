#pragma once
// Saves the state machines of one scene object (active state and variables, one record per
// machine) and restores them: a restored machine is left stopped with its saved state as start
// state, so starting it again resumes where it stood.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/SavedFsm.h"
#include "framework/SerializerBase.h"
#include "platform/base/Ref.h"
#include "platform/fsm/StateMachineComponent.h"

namespace QRN::Common {

class SceneSerializer;

class FsmSerializer : public SerializerBase {
    PLATFORM_TYPE_NAME("QRN.Common.FsmSerializer")
public:
    using Records = std::vector<std::shared_ptr<SavedFsm>>;


    // Set by the scene serializer that registered this component.
    Platform::Ref<SceneSerializer> RegisteredSceneSerializer;

    // Takes the machines of this object, once.
    void Initialize();

    // One record per machine, the same array and records every time (rewritten in place); null
    // when there are no machines to save.
    const Records* Save();
    // Restores the machine the record names; the machine is left stopped. Null is ignored.
    void Load(const std::shared_ptr<SavedFsm>& savedFsm);
    void Load(const SavedFsm* savedFsm);
    // Restores every record in order; null loads nothing.
    void Load(const Records* serializedFsms);
    void StartFSMs();

    Platform::StateMachineComponent* GetStateMachine(const std::string& name) const;
    std::shared_ptr<SavedFsm> GetCachedFsm(const std::string& name) const;
    void LoadActiveState(Platform::StateMachineComponent* fsmComponent, const std::string& activeStateName);
    int IndexOfFSM(const Platform::StateMachineComponent* fsmComponent) const;

    // Fills toUpdate (or a new record) from the machine; null without a machine.
    static std::shared_ptr<SavedFsm> SerializeFsm(const Platform::StateMachineComponent* fsm,
                                                  std::shared_ptr<SavedFsm> toUpdate = nullptr);

protected:
    void Awake() override;

private:
    std::optional<std::vector<Platform::Ref<Platform::StateMachineComponent>>> _allFsms;
    std::optional<Records> _cachedFsms;
    bool _initialized = false;
};

} // namespace QRN::Common
