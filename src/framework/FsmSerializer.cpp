/*
 * Saves and restores the state machines of one object: active state and variables, matched by
 * machine name. The machines are gathered once, and a parallel list of cached records holds one
 * entry for each at the same index. Loading also updates those records, so they stay in step with
 * the machines. A load leaves each machine it restores stopped with its start state set; StartFSMs
 * then sets them running.
 */
#include "framework/FsmSerializer.h"

#include "framework/QRNDebug.h"
#include "framework/SavedFsmVariables.h"
#include "platform/object/Reflection.h"
#include "platform/object/SceneObject.h"

namespace QRN::Common {

namespace {

// The bool text says "Save" where the others say "Saved".
std::string CountMismatchFormat(const std::string& kindName) {
    if (kindName == "bool") return "Bool Variable counts do not match. Current: {0}, Save: {1}";
    if (kindName == "int") return "Int Variable counts do not match. Current: {0}, Saved: {1}";
    if (kindName == "float") return "Float Variable counts do not match. Current: {0}, Saved: {1}";
    return "String Variable counts do not match. Current: {0}, Saved: {1}";
}

} // namespace

void FsmSerializer::Awake() { Initialize(); }

// Repeated calls are harmless, so Save may come before Awake. Without an object the flag stays
// clear and a later call tries again.
void FsmSerializer::Initialize() {
    if (_initialized) return;
    const Platform::SceneObject* object = ObjectPtr();
    if (!object) return;
    _initialized = true;
    // Created even when the object has no machines. Save then returns an empty set of records; its
    // error is for the case where no list exists.
    auto& all = _allFsms.emplace();
    for (auto* fsm : object->GetComponents<Platform::StateMachineComponent>()) all.emplace_back(fsm);
}

// The result points into this serializer's own cache: it is valid only as long as the serializer,
// and later saves and loads change its contents.
const FsmSerializer::Records* FsmSerializer::Save() {
    Initialize();
    if (!_allFsms) {
        PrintSaveError("No FSMs detected");
        return nullptr;
    }
    // Sized once from the machine list, which keeps record i paired with machine i.
    if (!_cachedFsms) _cachedFsms.emplace(_allFsms->size());
    for (size_t i = 0; i < _cachedFsms->size(); ++i) {
        const auto* fsm = (*_allFsms)[i].Get();
        if (!fsm) continue; // a machine gone since keeps its last record
        auto& entry = (*_cachedFsms)[i];
        // The existing record is updated in place, so anyone holding the shared pointer sees the
        // new values.
        entry = SerializeFsm(fsm, entry);
        if (entry) entry->SceneObjectPath = FullObjectName();
    }
    return &*_cachedFsms;
}

// Fills the given record or makes a new one. Without a running machine behind the component, the
// state name is cleared and the variables already in the record stay.
std::shared_ptr<SavedFsm> FsmSerializer::SerializeFsm(const Platform::StateMachineComponent* fsm, std::shared_ptr<SavedFsm> toUpdate) {
    if (!fsm) return nullptr;
    if (!toUpdate) toUpdate = std::make_shared<SavedFsm>();
    toUpdate->Name = fsm->MachineName();
    const Platform::Fsm* machine = fsm->Machine();
    toUpdate->ActiveStateName = machine ? machine->ActiveStateName() : std::string();
    if (machine)
        SavedFsmVariables::ForEachKind(
            [&](const auto& kind) { SavedFsmVariables::Save(kind, *toUpdate, machine->Variables()); });
    return toUpdate;
}

void FsmSerializer::Load(const std::shared_ptr<SavedFsm>& savedFsm) { Load(savedFsm.get()); }

void FsmSerializer::Load(const SavedFsm* savedFsm) {
    if (!savedFsm) return;
    // The record may be one of our cached ones, which this load rewrites.
    const SavedFsm saved = *savedFsm;
    // The state before anything is loaded; it also gives every machine a record to keep current.
    if (!_cachedFsms) Save();

    Platform::StateMachineComponent* fsm = GetStateMachine(saved.Name);
    if (!fsm) {
        PrintLoadError("Unable to find FSM: " + saved.Name);
        return;
    }
    // Looked up by name after the machine is found, because this record receives the loaded values
    // as well.
    const std::shared_ptr<SavedFsm> cached = GetCachedFsm(saved.Name);
    if (!cached) {
        PrintLoadError("Unable to find cached FSM: " + saved.Name);
        return;
    }
    cached->Name = saved.Name;
    cached->ActiveStateName = saved.ActiveStateName;
    // Comes before the variables so that the machine is already stopped when their values change.
    LoadActiveState(fsm, saved.ActiveStateName);

    // Stands in for a component without a machine, so the counts below read as zero and nothing is
    // loaded.
    static Platform::FsmVariables s_noVariables;
    const Platform::Fsm* machine = fsm->Machine();
    const Platform::FsmVariables& vars = machine ? machine->Variables() : s_noVariables;
    SavedFsmVariables::ForEachKind([&](const auto& kind) {
        const size_t savedCount = SavedFsmVariables::Count(kind, saved);
        const size_t current = (vars.*kind.list)().size();
        // A mismatch only warns. With 3 current and 2 saved variables, loading still goes ahead.
        if (savedCount != current)
            PrintLoadWarning(QRNDebug::Format(CountMismatchFormat(kind.name), current, savedCount));
        // Placed after the warning, so 0 against 2 is still reported although there is nothing to
        // load.
        if (current == 0 || savedCount == 0) return;
        SavedFsmVariables::Load(kind, saved, vars, *cached, [&](const std::string& name) {
            PrintLoadWarning(std::string("Unable to find ") + kind.name + " variable: " + name);
        });
    });
}

// Even a null argument makes sure the cache exists. Null entries are skipped, and a record that
// fails to load does not stop those after it.
void FsmSerializer::Load(const Records* serializedFsms) {
    if (!_cachedFsms) Save();
    if (!serializedFsms) return;
    // Copied: loading rewrites our cached records, which may be the very array given.
    const Records records = *serializedFsms;
    for (const auto& record : records)
        if (record) Load(record.get());
}

// The second half of a restore: call it after loading, so that variables are in place before a
// state begins to run. Machines that are gone are skipped.
void FsmSerializer::StartFSMs() {
    if (!_allFsms) return;
    for (const auto& ref : *_allFsms) {
        auto* fsm = ref.Get();
        if (fsm && fsm->Machine()) fsm->Machine()->Start();
    }
}

// The first match wins, so machines on one object need distinct names to be restored separately.
// An empty name matches nothing.
Platform::StateMachineComponent* FsmSerializer::GetStateMachine(const std::string& name) const {
    if (!_allFsms || name.empty()) return nullptr;
    for (const auto& ref : *_allFsms) {
        auto* fsm = ref.Get();
        if (fsm && fsm->MachineName() == name) return fsm;
    }
    return nullptr;
}

std::shared_ptr<SavedFsm> FsmSerializer::GetCachedFsm(const std::string& name) const {
    if (!_cachedFsms) return nullptr;
    for (const auto& record : *_cachedFsms)
        if (record && record->Name == name) return record;
    return nullptr;
}

// Stops the machine in every case. An empty state name leaves it without a new start state, and an
// unknown one does the same but reports an error.
void FsmSerializer::LoadActiveState(Platform::StateMachineComponent* fsmComponent, const std::string& activeStateName) {
    Platform::Fsm* machine = fsmComponent ? fsmComponent->Machine() : nullptr;
    if (!machine) return;
    machine->Stop();
    if (activeStateName.empty()) return;
    for (const auto& state : machine->States()) {
        if (state->Name() == activeStateName) {
            // Only sets where the machine will begin; it does not run until StartFSMs.
            machine->SetStartState(activeStateName);
            return;
        }
    }
    PrintLoadError("Unable to find state: " + activeStateName);
}

// The index also addresses the machine's cached record. A null or foreign component gives -1.
int FsmSerializer::IndexOfFSM(const Platform::StateMachineComponent* fsmComponent) const {
    if (!fsmComponent || !_allFsms) return -1;
    for (size_t i = 0; i < _allFsms->size(); ++i)
        if ((*_allFsms)[i].Get() == fsmComponent) return static_cast<int>(i);
    return -1;
}

} // namespace QRN::Common
