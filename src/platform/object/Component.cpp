/*
 * Connects a component to its object, the lifecycle walks and the current runtime's routine
 * scheduler, which it looks up on each call.
 */
#include "platform/object/Component.h"

#include "platform/object/Lifecycle.h"
#include "platform/object/SceneObject.h"
#include "platform/routine/RoutineScheduler.h"

namespace Platform {

Component::~Component() {
    SceneObject::HierarchyChanged();
    Revoke();
}

// Needs an attached component, as does Name: `_object` is followed without a check.
Transform& Component::GetTransform() const { return _object->GetTransform(); }

const std::string& Component::Name() const { return _object->Name(); }

void Component::SetEnabled(bool enabled) { Lifecycle::SetComponentEnabled(*this, enabled); }

bool Component::IsActiveAndEnabled() const { return ActiveAndEnabled(*this); }

// With no scheduler the routine is dropped and the caller gets a default handle. Otherwise this
// component goes along as host, the key by which StopAllCoroutines ends its sequences.
RoutineHandle Component::StartCoroutine(Routine routine) {
    RoutineScheduler* scheduler = RoutineScheduler::Current();
    if (!scheduler) {
        Log::Error("No runtime to start a timed sequence on", this);
        return {};
    }
    return scheduler->Start(std::move(routine), this);
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    if (RoutineScheduler* scheduler = RoutineScheduler::Current()) scheduler->Stop(handle);
}

void Component::StopAllCoroutines() {
    if (RoutineScheduler* scheduler = RoutineScheduler::Current()) scheduler->StopAll(this);
}

std::string Component::LogContextName() const {
    // Checked here, so a component can still be named in a log before it is attached.
    return (_object ? _object->FullPath() : std::string("<detached>")) + " (" + TypeName() + ")";
}

} // namespace Platform
